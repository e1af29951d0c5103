// `velorine autoplay`: the whole game played headless, title to the last level and back to
// the level map, a screenshot of every screen and a line per level.

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/globals.h"
#include "asset_probe.h"
#include "autoplay/Player.h"
#include "autoplay/Playthrough.h"
#include "commands.h"
#include "engine/engine.h"
#include "engine/printable.h"
#include "engine/trace.h"
#include "labels_on_screen.h"
#include "manifest/labels.h"
#include "manifest/manifest.h"
#include "options.h"
#include "paths.h"
#include "platform/install_paths.h"

namespace cli {

namespace {

// Every sound and particle file the game asked for, as the recording back ends report them.
class AskedFiles : public engine::Trace {
  public:
    // Particle events count whatever their other fields say; "sfx" and "music" events count only
    // with op "play", so one with another op adds nothing. A file field that does not hold a
    // string is passed over.
    void record(std::string_view ev, std::vector<engine::TraceField> fields) override {
        const bool particle = ev == "particle";
        const bool play = (ev == "sfx" || ev == "music") && has(fields, "op", "play");
        if (!particle && !play) return;
        for (const auto& f : fields)
            if (f.name == "file")
                if (const auto* name = std::get_if<std::string>(&f.value))
                    files.emplace(
                        *name, particle ? engine::AssetKind::Particles : engine::AssetKind::Sound);
    }
    // Keyed by name, so a file asked for many times is kept once, with the kind of its first
    // request.
    std::map<std::string, engine::AssetKind> files;

  private:
    // The first field of that name holding a string decides; later ones of the same name are not
    // looked at.
    static bool has(const std::vector<engine::TraceField>& fields, const char* key,
                    const char* value) {
        for (const auto& f : fields)
            if (f.name == key)
                if (const auto* v = std::get_if<std::string>(&f.value)) return *v == value;
        return false;
    }
};

// The pack must hold every file the run asked for, each usable as assets check reads it:
// pictures from the texture cache, sounds and particle files from the trace.
int reportAskedFiles(engine::Engine& engine, const AskedFiles& asked, const std::string& assets) {
    std::map<std::string, engine::AssetKind> all = asked.files;
    // emplace() leaves an existing entry alone: a name the trace already recorded keeps its sound
    // or particle kind.
    for (const std::string& name : engine.textures().requested())
        all.emplace(name, engine::AssetKind::Picture);
    std::vector<AskedFile> files;
    for (const auto& [name, kind] : all) files.push_back({name, kind});
    // The answers are matched to the files by index, so `files` must keep its order until the loop
    // below is done.
    const std::vector<std::optional<std::string>> problems = problemsOfAsked(assets, files);
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (problems[i])
            missing.push_back(engine::printable(files[i].name) + " (" + *problems[i] + ")");
    if (missing.empty()) {
        std::printf("assets: all %zu files the game asked for are in the pack\n", all.size());
        return 0;
    }
    std::printf("assets: %zu of %zu files the game asked for are missing or unusable:",
                missing.size(), all.size());
    for (const std::string& f : missing) std::printf(" %s", f.c_str());
    std::printf("\n");
    return 1;
}

// The placeholder pack's labels must not print over each other on any screen the run shows.
class LabelWatch {
  public:
    // Only for the pack the build generates: other packs carry no labels.
    LabelWatch(const std::string& assets) {
        // With an error code given, a folder that cannot be compared yields false instead of
        // throwing. The watch then stays inactive with no problems, and report() returns 0 without
        // printing.
        std::error_code ec;
        if (!std::filesystem::equivalent(assets, defaultAssetDir(), ec)) return;
        std::string error;
        pack_ = manifest::loadManifest(velorine::dataPath("manifest.txt"), &error);
        labels_ = manifest::loadLabels(velorine::dataPath("labels.txt"), &error);
        // A failed load is kept as a problem, so that report() fails the run instead of passing
        // over labels nobody checked.
        if (!pack_ || !labels_) problems_.push_back(error);
    }
    bool active() const { return pack_ && labels_; }
    void look(autoplay::Player& p, const std::string& shot) {
        if (!active() || !p.scene()) return;
        ++screens_;
        const auto on = labelsOnScreen(*p.scene(), *pack_, *labels_, p.director().designSize());
        for (const auto& [a, b] : overlappingLabels(on))
            problems_.push_back(shot + ": " + labelOf(a) + " over " + labelOf(b));
    }
    // One line; 1 when labels overlapped.
    int report() const {
        // Inactive alone is not enough to stay silent: a failed load leaves the watch inactive
        // too, but with a problem that must be reported.
        if (!active() && problems_.empty()) return 0;
        if (problems_.empty()) {
            std::printf("labels: none over another on the %d screens\n", screens_);
            return 0;
        }
        std::printf("labels: FAILED, %zu over another:", problems_.size());
        for (const std::string& s : problems_) std::printf(" [%s]", s.c_str());
        std::printf("\n");
        return 1;
    }

  private:
    std::string labelOf(const LabelOnScreen& l) const {
        // The result of find() is used unchecked, so `l` must come from labelsOnScreen() called
        // with this same labels_.
        return "\"" + labels_->find(l.picture)->text + "\" (" + l.picture + ")";
    }
    std::optional<manifest::Manifest> pack_;
    std::optional<manifest::Labels> labels_;
    std::vector<std::string> problems_;
    int screens_ = 0;
};

}  // namespace

int runAutoplay(const Args& args) {
    const Options opts(args, {"out", "assets", "picture-budget"}, 0);
    const std::string out = opts.get("out", "out/autoplay");
    const std::string assets = opts.get("assets", defaultAssetDir());
    SessionConfig config{assets, "", 1, true};
    config.pictureBudget = pictureBudget(opts);
    if (auto problem = assetDirProblem(assets)) {
        complain("autoplay", *problem);
        return 1;
    }
    std::error_code ec;
    // The error code is not looked at: is_directory() below decides, which covers both a folder
    // that already existed and one that could not be made.
    std::filesystem::create_directories(out, ec);
    if (!std::filesystem::is_directory(out)) {
        complain("autoplay", "cannot make the output folder " + engine::printablePath(out));
        return 1;
    }

    // Screenshots of an earlier run would mix with this one's.
    for (const auto& f : std::filesystem::directory_iterator(out, ec)) {
        const std::string name = f.path().filename().string();
        // The shortest name that fits is eight characters, such as "01-a.png", and the size test
        // also keeps the three index reads in range. "07-map.png" is removed, "notes.png" stays.
        // The cast matters because isdigit() must not be given a negative char.
        if (name.size() > 7 && std::isdigit(static_cast<unsigned char>(name[0])) &&
            std::isdigit(static_cast<unsigned char>(name[1])) && name[2] == '-' &&
            f.path().extension() == ".png")
            std::filesystem::remove(f.path(), ec);
    }

    // The store and `asked` are declared before the session, so they are destroyed after it; the
    // session is given the path of one and a pointer to the other.
    TempStore store;
    resetGlobalsForNewProcess();
    AskedFiles asked;
    std::unique_ptr<Session> session;
    config.storePath = store.path();
    try {
        // headlessView() throws a runtime_error when no GL context can be made. With render off it
        // makes no view, so the second attempt gets past that. An error from the second attempt is
        // not caught here and goes up to the caller.
        session = std::make_unique<Session>(config, &asked);
    } catch (const std::runtime_error& e) {
        complain("autoplay", std::string(e.what()) + "; playing on without screenshots");
        config.render = false;
        session = std::make_unique<Session>(config, &asked);
    }
    LabelWatch labels(assets);
    const autoplay::Playthrough played = autoplay::playThrough(
        *session, out,
        [](const std::string& line) {
            // Flushed line by line, so progress shows while the run goes on even when the output
            // is piped.
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        },
        [&](autoplay::Player& p, const std::string& shot) { labels.look(p, shot); });
    int failures = played.failures;
    // Counts as one failure however many pictures were lost; the exit code only asks whether there
    // was any.
    if (played.failedScreenshots > 0) {
        std::printf("screenshots: FAILED, %d of %d could not be written to %s\n",
                    played.failedScreenshots, played.screenshots,
                    engine::printablePath(out).c_str());
        ++failures;
    }
    // A stopped run is a failure already, and the two reports below would speak only for the
    // screens and files it got to.
    if (played.stopped) return 1;
    // Both reports run even when the first one fails, so one run shows label and asset problems
    // together.
    failures += labels.report();
    failures += reportAskedFiles(session->engine(), asked, assets);
    return failures == 0 ? 0 : 1;
}

}  // namespace cli
