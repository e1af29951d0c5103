// `velorine assets check [DIR]`: the asset folder against every file the game can ask for.

#include <cstdio>

#include "commands.h"
#include "manifest/manifest.h"
#include "options.h"
#include "paths.h"
#include "platform/install_paths.h"

namespace cli {

namespace {

std::string defaultManifest() {
    return velorine::installedOr("manifest.txt", manifest::defaultManifestPath());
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
    const std::optional<manifest::Manifest> m =
        manifest::loadManifest(opts.get("manifest", defaultManifest()), &error);
    if (!m) {
        complain("assets", error);
        return 1;
    }
    const std::vector<std::string> missing = manifest::missingFiles(*m, dir);
    for (const std::string& name : missing) std::printf("missing: %s\n", name.c_str());
    if (!missing.empty()) {
        std::printf("%zu of %zu files missing in %s\n", missing.size(), m->entries.size(),
                    dir.c_str());
        return 1;
    }
    std::printf("all %zu files present in %s\n", m->entries.size(), dir.c_str());
    return 0;
}

}  // namespace cli
