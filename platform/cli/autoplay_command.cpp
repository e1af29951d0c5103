// `velorine autoplay`: the whole game played headless, title to the last level and back to
// the level map, a screenshot of every screen and a line per level.

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/globals.h"
#include "autoplay/Playthrough.h"
#include "commands.h"
#include "engine/engine.h"
#include "engine/trace.h"
#include "options.h"
#include "paths.h"

namespace cli {

namespace {

// Every sound and particle file the game asked for, as the recording back ends report them.
class AskedFiles : public engine::Trace {
  public:
    void record(std::string_view ev, std::vector<engine::TraceField> fields) override {
        const bool play =
            ev == "particle" || ((ev == "sfx" || ev == "music") && has(fields, "op", "play"));
        if (!play) return;
        for (const auto& f : fields)
            if (f.name == "file")
                if (const auto* name = std::get_if<std::string>(&f.value)) files.insert(*name);
    }
    std::set<std::string> files;

  private:
    static bool has(const std::vector<engine::TraceField>& fields, const char* key,
                    const char* value) {
        for (const auto& f : fields)
            if (f.name == key)
                if (const auto* v = std::get_if<std::string>(&f.value)) return *v == value;
        return false;
    }
};

// The pack must hold every file the run asked for: pictures from the texture cache, sounds
// and particle files from the trace.
int reportAskedFiles(engine::Engine& engine, const AskedFiles& asked, const std::string& assets) {
    std::set<std::string> all = asked.files;
    all.insert(engine.textures().requested().begin(), engine.textures().requested().end());
    std::vector<std::string> missing;
    for (const std::string& f : all)
        if (!std::filesystem::is_regular_file(std::filesystem::path(assets) / f))
            missing.push_back(f);
    if (missing.empty()) {
        std::printf("assets: all %zu files the game asked for are in the pack\n", all.size());
        return 0;
    }
    std::printf("assets: %zu of %zu files the game asked for are missing:", missing.size(),
                all.size());
    for (const std::string& f : missing) std::printf(" %s", f.c_str());
    std::printf("\n");
    return 1;
}

}  // namespace

int runAutoplay(const Args& args) {
    const Options opts(args, {"out", "assets"}, 0);
    const std::string out = opts.get("out", "out/autoplay");
    const std::string assets = opts.get("assets", defaultAssetDir());
    if (auto problem = assetDirProblem(assets)) {
        complain("autoplay", *problem);
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (!std::filesystem::is_directory(out)) {
        complain("autoplay", "cannot make the output folder " + out);
        return 1;
    }

    // Screenshots of an earlier run would mix with this one's.
    for (const auto& f : std::filesystem::directory_iterator(out, ec)) {
        const std::string name = f.path().filename().string();
        if (name.size() > 7 && std::isdigit(static_cast<unsigned char>(name[0])) &&
            std::isdigit(static_cast<unsigned char>(name[1])) && name[2] == '-' &&
            f.path().extension() == ".png")
            std::filesystem::remove(f.path(), ec);
    }

    TempStore store;
    resetGlobalsForNewProcess();
    AskedFiles asked;
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(SessionConfig{assets, store.path(), 1, true}, &asked);
    } catch (const std::runtime_error& e) {
        complain("autoplay", std::string(e.what()) + "; playing on without screenshots");
        session = std::make_unique<Session>(SessionConfig{assets, store.path(), 1, false}, &asked);
    }
    const autoplay::Playthrough played =
        autoplay::playThrough(*session, out, [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
    if (played.stopped) return 1;
    int failures = played.failures;
    failures += reportAskedFiles(session->engine(), asked, assets);
    return failures == 0 ? 0 : 1;
}

}  // namespace cli
