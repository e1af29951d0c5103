// `velorine assets check [DIR]`: the asset folder against every file the game can ask for,
// each file read as the game would read it.

#include <cstdio>

#include "asset_probe.h"
#include "commands.h"
#include "engine/printable.h"
#include "manifest/manifest.h"
#include "options.h"
#include "paths.h"
#include "platform/install_paths.h"

namespace cli {

namespace {

// Checks the asset folder against the manifest: each entry becomes a name and a kind,
// problemsOfAsked probes them all, and the answers are printed and counted by cause. The exit code
// is 0 only when no entry has a problem; a bad folder, a manifest that does not load or a single
// bad file gives 1, while wrong usage is thrown as UsageError.
std::string defaultManifest() {
    return velorine::dataPath("manifest.txt");
}

// Whatever is neither a picture nor a sound is probed as a particle file, so a new kind of entry
// needs its own case here.
engine::AssetKind kindOf(const manifest::Entry& e) {
    if (e.picture()) return engine::AssetKind::Picture;
    if (e.sound()) return engine::AssetKind::Sound;
    return engine::AssetKind::Particles;
}

}  // namespace

int runAssets(const Args& args) {
    if (args.empty() || args[0] != "check") throw UsageError("expected \"assets check [DIR]\"");
    const Options opts(Args(args.begin() + 1, args.end()), {"manifest"}, 1);
    const std::string dir = opts.positional().empty() ? defaultAssetDir() : opts.positional()[0];
    if (auto problem = assetDirProblem(dir)) {
        complain("assets", *problem);
        return 1;
    }
    std::string error;
    bool unreadable = false;
    const std::optional<manifest::Manifest> m =
        manifest::loadManifest(opts.get("manifest", defaultManifest()), &error, &unreadable);
    if (!m) {
        // A file the user named with the manifest option counts as wrong usage when it can't be
        // read; the default one failing, or contents that don't load, is an ordinary failure with
        // code 1.
        if (unreadable && opts.get("manifest")) throw UsageError(error);
        complain("assets", error);
        return 1;
    }
    std::size_t missing = 0, unusable = 0;
    std::vector<AskedFile> files;
    for (const manifest::Entry& e : m->entries) files.push_back({e.name, kindOf(e)});
    // The answers keep the order of the files, which were filled in entry order, so one index
    // serves all three lists below.
    const std::vector<std::optional<std::string>> problems = problemsOfAsked(dir, files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const manifest::Entry& e = m->entries[i];
        const std::optional<std::string>& problem = problems[i];
        if (!problem) continue;
        // Only the exact word counts as missing. A particle file whose texture has a problem gets
        // a longer text starting with "its texture", so it is counted as unusable.
        if (*problem == "missing") {
            ++missing;
            std::printf("missing: %s\n", e.name.c_str());
        } else {
            ++unusable;
            std::printf("unusable: %s: %s\n", e.name.c_str(), problem->c_str());
        }
    }
    if (missing + unusable > 0) {
        std::printf("%zu missing and %zu unusable of %zu files in %s\n", missing, unusable,
                    m->entries.size(), engine::printablePath(dir).c_str());
        return 1;
    }
    std::printf("all %zu files present and usable in %s\n", m->entries.size(),
                engine::printablePath(dir).c_str());
    return 0;
}

}  // namespace cli
