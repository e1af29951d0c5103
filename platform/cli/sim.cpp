// `velorine sim`: a script run headless, its event log on standard output.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "app/globals.h"
#include "commands.h"
#include "dump.h"
#include "engine/asset_file.h"
#include "engine/layer.h"
#include "engine/printable.h"
#include "event_log.h"
#include "options.h"
#include "paths.h"
#include "platform/recorder.h"
#include "script.h"
#include "session.h"
#include "shortcuts.h"
#include "state.h"

namespace cli {

namespace {

// Far more than any script written or recorded by hand; beyond it the file is not a script.
constexpr std::size_t kMaxScriptBytes = 64u << 20;

// The script's text, or a UsageError naming the file and what is wrong with it.
std::string readScript(const std::string& path) {
    std::string text, why;
    std::error_code ec;
    // A dash means standard input and is not looked up as a folder. With the error code given, a
    // failed lookup does not throw but counts as "not a folder", and the read below then reports
    // the reason.
    if (path != "-" && std::filesystem::is_directory(path, ec)) why = "it is a folder";
    if (!why.empty() || !engine::readLocalText(path, kMaxScriptBytes, "a script", &text, &why))
        throw UsageError(
            "cannot read the script " +
            (path == "-" ? std::string("from standard input") : engine::printablePath(path)) +
            ": " + why);
    return text;
}

bool writeStoreFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the stream is tested, so that a write which fails only when the buffer goes
    // out is reported too.
    out.flush();
    return static_cast<bool>(out);
}

void writeDump(EventLog& log, engine::Director& director) {
    engine::Scene* scene = director.runningScene();
    log.event("dump", [&](JsonWriter& w) {
        // With no scene running both keys are still written, as nulls, so a dump event has the
        // same shape in either case.
        if (!scene) {
            w.key("scene").value(nullptr);
            w.key("tree").value(nullptr);
            return;
        }
        w.key("scene").value(scene->className());
        w.key("tree");
        writeNodeTree(w, *scene);
    });
}

// Screenshots taken, and those that could not be written: the run goes on without them, and
// ends in failure.
struct Shots {
    int taken = 0;
    int failed = 0;
};

// The first command that only the scripted ads can follow, if any.
const Command* firstAdCommand(const Script& script) {
    using K = Command::Kind;
    // JavaMissing is not in the list: it acts on the JNI table, which a session has with either
    // kind of ads.
    for (const Command& c : script.commands)
        if (c.kind == K::AdLoad || c.kind == K::AdFail || c.kind == K::AdCallback ||
            c.kind == K::AdReward || c.kind == K::AdDismiss)
            return &c;
    return nullptr;
}

// Runs one command; false when it failed (the error line is written).
bool run(const Command& c, Session& s, EventLog& log, const std::string& outDir, Shots& shots) {
    using K = Command::Kind;
    // Runs the frames still to go: `at 120` with 90 frames done runs 30. When that frame is
    // already reached or past, the count is zero or negative, no frame runs and the command
    // happens at once.
    if (c.at) s.frames(*c.at - s.frameCount());
    switch (c.kind) {
        case K::Frames:
            s.frames(c.frames);
            break;
        case K::Down:
            s.touchDown(c.a);
            break;
        case K::Move:
            s.touchMove(c.a);
            break;
        case K::Up:
            s.touchUp(c.a);
            break;
        // Tap and Drag run frames of their own, so a command after them without `at` happens later
        // than the frame they began on.
        case K::Tap:
            s.tap(c.a);
            break;
        case K::Drag:
            s.drag(c.a, c.b, c.steps, c.frames);
            break;
        case K::Key:
            s.key(c.key);
            break;
        case K::Background:
            s.background();
            break;
        case K::Foreground:
            s.foreground();
            break;
        case K::AdLoad:
            s.adLoad(c.source, c.adKind);
            break;
        case K::AdFail:
            s.adFail(c.source, c.adKind);
            break;
        case K::AdCallback:
            s.adCallback(c.text);
            break;
        case K::AdReward:
            s.adReward(c.source);
            break;
        case K::JavaMissing:
            s.javaMissing(c.text);
            break;
        case K::AdDismiss:
            s.admob().dismiss();
            break;
        case K::OpenLevel:
            // Here `key` holds the level number. One outside the game's range ends the run, and
            // the commands after it are not carried out.
            if (!openLevel(s.director(), c.key)) {
                complain("sim", "line " + std::to_string(c.line) + ": the game has no level " +
                                    std::to_string(c.key));
                return false;
            }
            break;
        case K::OpenRingGame:
            openRingGame(s.director());
            break;
        case K::Dump:
            writeDump(log, s.director());
            break;
        case K::State:
            log.event("state", writeGameState);
            break;
        case K::Screenshot: {
            std::filesystem::path file = c.text;
            // A relative name goes under the output folder, an absolute one stays as written: with
            // `--out shots`, a.png becomes shots/a.png.
            if (!outDir.empty() && file.is_relative()) file = std::filesystem::path(outDir) / file;
            // The events so far go out first, so a line on stderr about this picture comes after
            // them.
            log.flush();
            // Counts attempts, the failed ones included, which makes it the "of N" in the closing
            // message.
            ++shots.taken;
            if (!s.screenshot(file.string())) ++shots.failed;
            break;
        }
    }
    return true;
}

}  // namespace

// Checks options, script, assets, store and output folder in turn before a session is built, so a
// mistake in them leaves no half-finished run. Bad usage is thrown as UsageError, a script that
// cannot be accepted returns 2, and a failure in setting up or running returns 1.
int runSim(const Args& args) {
    const Options opts(
        args, {"script", "assets", "store", "seed", "ads", "out", "events", "picture-budget"}, 0,
        {"hints", "standin-ads"});
    const bool standInAds = opts.has("standin-ads");
    if (standInAds && opts.get("ads"))
        throw UsageError(
            "--ads preloads the scripted ads; --standin-ads runs them as the window "
            "does: give one or the other");
    const std::optional<std::string> scriptPath = opts.get("script");
    if (!scriptPath) throw UsageError("--script FILE is required (- for standard input)");
    // Remembered apart from the number, because the fallback of 1 looks the same as an explicit
    // `--seed 1`. For a recording with seed 7, no option gives 7 and `--seed 1` gives 1.
    const bool seedGiven = opts.get("seed").has_value();
    const auto givenSeed = static_cast<std::uint32_t>(opts.number("seed", 1, 0, 0xffffffffLL));
    const std::vector<AdPreload> preload = parseAdList(opts.get("ads", ""));
    EventFilter filter;
    if (auto kinds = opts.get("events")) {
        std::string why;
        std::optional<EventFilter> f = EventFilter::parse(*kinds, &why);
        if (!f) throw UsageError(why);
        filter = std::move(*f);
    }

    const std::string text = readScript(*scriptPath);
    ScriptError error;
    const std::optional<Script> script = parseScript(text, &error);
    if (!script) {
        complain("sim", (*scriptPath == "-" ? std::string("standard input")
                                            : engine::printablePath(*scriptPath)) +
                            ", line " + std::to_string(error.line) + ": " + error.message);
        return 2;
    }
    // Looked for ahead of the run, so the script is refused as a whole rather than partway
    // through.
    if (standInAds)
        if (const Command* c = firstAdCommand(*script)) {
            complain("sim", (*scriptPath == "-" ? std::string("standard input") : *scriptPath) +
                                ", line " + std::to_string(c->line) +
                                ": the ad commands drive the scripted ads; with --standin-ads "
                                "the ads run themselves");
            return 2;
        }

    const std::string assets = opts.get("assets", defaultAssetDir());
    if (auto problem = assetDirProblem(assets)) {
        complain("sim", *problem);
        return 1;
    }
    const Header& header = script->header;
    // A replay on another pack may go another way; it still runs, for what it shows.
    if (!header.pack.empty()) {
        const std::string pack = velorine::packHash(assets);
        if (pack != header.pack)
            complain("sim", "the recording was played on pack " + header.pack + ", this is pack " +
                                (pack.empty() ? "(unreadable)" : pack) +
                                ": the replay may differ from the play");
    }
    if (header.keptFrom > 0)
        complain("sim", "the recording keeps only the inputs from frame " +
                            std::to_string(header.keptFrom) +
                            " on: what came before is missing, so the replay may differ");
    std::unique_ptr<TempStore> temp;
    std::string store;
    // A store named on the command line wins: the recording's `store` lines are then not written
    // anywhere, and the run starts from what that file holds.
    if (auto given = opts.get("store")) {
        if (auto problem = storePathProblem(*given)) {
            complain("sim", *problem);
            return 1;
        }
        store = *given;
    } else {
        // `temp` is declared ahead of the session and lives until runSim returns, so the temporary
        // store outlasts the game that saves to it.
        temp = std::make_unique<TempStore>();
        store = temp->path();
        // The store the recorded session started with.
        if (!header.store.empty() && !writeStoreFile(store, script->storeText())) {
            complain("sim", "cannot write the temporary store " + engine::printablePath(store));
            return 1;
        }
    }
    const std::string outDir = opts.get("out", "");
    if (!outDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(outDir, ec);
        // The result of creating the folder is not looked at. This one test covers a folder that
        // was there already, one just made, and a failure.
        if (!std::filesystem::is_directory(outDir)) {
            complain("sim", "cannot make the output folder " + engine::printablePath(outDir));
            return 1;
        }
    }

    // The recording's seed, unless the command line names another.
    const std::uint32_t seed = seedGiven ? givenSeed : header.seed.value_or(1);

    // Declared before the log because the log's clock refers to it. Locals go in reverse order, so
    // the session has to be reset by hand below, while the log it writes to still exists.
    std::unique_ptr<Session> session;
    std::int64_t lastFrame = 0;  // what the game's shutdown is stamped with
    // While the session is being built the pointer is still null, so events are stamped 0. reset()
    // clears the pointer before it destroys the session, so shutdown events get the last frame the
    // clock handed out.
    EventLog log(stdout, [&session, &lastFrame] {
        return session ? (lastFrame = session->frameCount()) : lastFrame;
    });
    // Set before the session is built, so the events of its construction are filtered as well.
    log.setFilter(std::move(filter));
    resetGlobalsForNewProcess();
    try {
        // A view is asked for only when the script takes a screenshot, so a script without one
        // runs where no GL context can be made.
        SessionConfig config{assets,    store, seed, script->hasScreenshot(), opts.has("hints"),
                             standInAds};
        config.pictureBudget = pictureBudget(opts);
        session = std::make_unique<Session>(config, &log);
    } catch (const std::runtime_error& e) {
        complain("sim", e.what());
        return 1;
    }
    // The Java side's ads are simply there; AdMob's arrive through the listener, which the
    // launch registers, so they are delivered right after it, still at t = 0.
    for (const AdPreload& p : preload)
        if (p.source == AdSource::Java) session->adLoad(p.source, p.kind);
    Shots shots;
    for (const Command& c : script->launch) run(c, *session, log, outDir, shots);
    session->launch();
    for (const AdPreload& p : preload)
        if (p.source == AdSource::Admob) session->adLoad(p.source, p.kind);

    int code = 0;
    // The reader is checked before each command, so once nobody reads the log the rest of the
    // script is dropped and the run counts as failed.
    for (const Command& c : script->commands)
        if (log.readerGone() || !run(c, *session, log, outDir, shots)) {
            code = 1;
            break;
        }
    // A failed screenshot does not stop the script; the failures are added up and reported once
    // here.
    if (shots.failed > 0) {
        complain("sim", std::to_string(shots.failed) + " of " + std::to_string(shots.taken) +
                            " screenshots could not be written");
        code = 1;
    }
    // Plays out the time after the last command: with the end at 600 and 580 frames done, 20 more
    // run. Skipped after a failure, since the run no longer follows the script.
    if (code == 0 && header.end) session->frames(*header.end - session->frameCount());
    // Asked after those last frames, which may save too, and before the session that holds the
    // answer is gone.
    if (code == 0 && session->saveFailed()) code = 1;
    // Ends the game while the log is alive, and before the flush, so that its shutdown events are
    // part of what is written out.
    session.reset();
    if (!log.flush()) {
        // A reader that left (`| head`) has what it wanted: the run ends without a word.
        if (!log.readerGone()) complain("sim", "cannot write the event log");
        return 1;
    }
    return code;
}

}  // namespace cli
