// What the runner does with inputs it did not make: stores, scripts, manifests, packs, option
// values, a reader that leaves and a disk that fills. Nothing of the user's is lost, nothing
// is read without bound, and every complaint is one readable line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "run_velorine.h"

namespace fs = std::filesystem;
using namespace runner_test;

namespace {

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Sorted, because a directory is listed in no set order and the tests compare whole lists or pick
// a name by its index.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Line breaks are allowed, and so are bytes from 0x80 up. Without the cast, a signed char would
// make those bytes negative and count them as control bytes.
bool noControlBytes(const std::string& s) {
    return std::none_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < ' ' && c != '\n') || u == 0x7f;
    });
}

// The first-run check's reads of the two keys, as the event log has them.
std::string firstRunReads(const Outcome& r) {
    std::string out;
    // Only `get` events that carry a value count. Numbers are taken from `text`, as the log wrote
    // them, and each read ends in a space, which the expected strings keep: "FIRSTTIME=true
    // MULTILANGNO=3 ".
    for (const Json& e : r.events("store"))
        if (const Json* v = e.get("value"); v && e.str("op") == "get")
            out += e.str("key") + "=" +
                   (v->type == Json::Type::Bool ? (v->boolean ? "true" : "false") : v->text) + " ";
    return out;
}

// A copy of the pack to spoil.
std::string packCopy() {
    // Copies the files that lie directly in the pack, so a test can write over them and leave the
    // real one alone.
    const std::string dir = scratchDir() + "/pack";
    fs::copy(assetDir(), dir);
    return dir;
}

}  // namespace

// Three stores, three outcomes. One with CRLF line ends is read as it stands. One with a number
// too large for 32 bits is set aside whole: its good FIRSTTIME line is not used either, and the
// run reads false and 6 as from a new store. A text without the store header is refused and left
// in place.
TEST(OutsideInput, AStoreThatDoesNotReadWholeIsNeverWrittenOver) {
    const struct {
        std::string text;
        int code;
        bool setAside;      // moved to STORE.damaged-TIME, a fresh store written
        std::string reads;  // the first-run check's reads
    } cases[] = {
        {"velorine-store 1\r\nb FIRSTTIME 1\r\ni MULTILANGNO 3\r\n", 0, false,
         "FIRSTTIME=true MULTILANGNO=3 "},
        {"velorine-store 1\nb FIRSTTIME 1\ni MULTILANGNO 99999999999\n", 0, true,
         "FIRSTTIME=false MULTILANGNO=6 "},
        {"# Notes\n\nA page of the user's own.\n", 1, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The folder holds nothing but the store, so the listing after the run shows exactly what
        // the run added.
        const fs::path dir = scratchDir();
        const fs::path store = dir / "notes.md";
        writeFile(store, c.text);
        const Outcome r = sim("wait 0.1\n", {"--store", store.string(), "--events", "store"});
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(firstRunReads(r), c.reads);
        const std::vector<std::string> files = namesIn(dir);
        if (c.code != 0) {
            EXPECT_EQ(files, std::vector<std::string>{"notes.md"});
            EXPECT_EQ(readFile(store), c.text);
            ASSERT_EQ(r.errLines().size(), 1u) << r.err;
            EXPECT_NE(r.err.find("notes.md\" is not a store file"), std::string::npos) << r.err;
        } else if (c.setAside) {
            ASSERT_EQ(files.size(), 2u);
            // The rest of the name is a time, so only its beginning is compared. "notes.md" sorts
            // before the longer name, which puts the set-aside file at index 1.
            EXPECT_EQ(files[1].rfind("notes.md.damaged-", 0), 0u) << files[1];
            EXPECT_EQ(readFile(dir / files[1]), c.text);
            ASSERT_EQ(r.errLines().size(), 1u) << r.err;
            EXPECT_NE(r.err.find(files[1]), std::string::npos) << r.err;
            // The run read FIRSTTIME as false, then recorded the first launch, so the fresh store
            // already says 1.
            EXPECT_EQ(readFile(store), "velorine-store 1\nb FIRSTTIME 1\ni MULTILANGNO 6\n");
        } else {
            EXPECT_EQ(files, std::vector<std::string>{"notes.md"});
            EXPECT_EQ(r.err, "");
        }
    }
}

// Devices, pipes, folders and runaway input are refused at once, by name, before any is read.
TEST(OutsideInput, ScriptsAndManifestsThatAreNotFilesAreUsageErrorsNamingThem) {
    // Opening a pipe that nobody writes to blocks the reader, and /dev/zero has no end. A runner
    // that opened or read before checking the kind of file would hang here instead of failing.
    const std::string fifo = scratchDir() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = scratchDir();
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"sim", "--script", "/dev/zero"}, "script \"/dev/zero\": not a regular file"},
        {{"sim", "--script", fifo}, "not a regular file"},
        {{"sim", "--script", folder}, "it is a folder"},
        {{"assets", "check", "--manifest", "/dev/zero"},
         "manifest \"/dev/zero\": not a regular file"},
        {{"assets", "check", "--manifest", fifo}, "not a regular file"},
        {{"assets", "check", "--manifest", "/no/such/manifest"}, "missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[2] + " " + c.args.back());
        const Outcome r = velorine(c.args);
        EXPECT_EQ(r.code, 2);
        ASSERT_EQ(r.errLines().size(), 1u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // One byte over the limit: 64 << 20 is 67,108,864. Standard input has no size to ask for
    // beforehand, so the limit has to be met while reading.
    const Outcome big = velorine({"sim", "--script", "-"}, std::string((64u << 20) + 1, '#'));
    EXPECT_EQ(big.code, 2);
    EXPECT_NE(big.err.find("standard input: larger than the 64 MiB a script may be"),
              std::string::npos)
        << big.err;
}

// A sound of noise is judged as quickly as a real one, and a particle file's picture is looked
// for as the game looks for it.
TEST(OutsideInput, AssetsCheckJudgesNoiseAndParticlePicturesAsTheGameDoes) {
    const std::string pack = packCopy();
    // Each 0xff byte looks like the start of an MP3 frame, whose sync is eleven set bits, yet no
    // valid header follows. A search for a header is thus drawn to try at every one of the
    // 8,388,608 bytes.
    writeFile(pack + "/ButtonTapSFX.mp3", std::string(8u << 20, '\xff'));
    const auto retexture = [&](const std::string& file, const std::string& texture) {
        std::string text = readFile(pack + "/" + file);
        const std::string was = "<string>particle.png</string>";
        const std::size_t at = text.find(was);
        // A failed ASSERT leaves only this lambda; the test goes on, and the checks on the output
        // below then fail as well.
        ASSERT_NE(at, std::string::npos) << file;
        text.replace(at, was.size(), "<string>" + texture + "</string>");
        writeFile(pack + "/" + file, text);
    };
    retexture("ChandanPar.plist", "nosuch.png");
    // A path that may well exist on the machine: it must be refused for its form, not for being
    // missing.
    retexture("DRWCompPar.plist", "/etc/hostname");
    const Outcome r = velorine({"assets", "check", pack});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("unusable: ButtonTapSFX.mp3: not an MP3 sound: no frame header"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("unusable: ChandanPar.plist: its texture \"nosuch.png\": missing"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("unusable: DRWCompPar.plist: its texture \"/etc/hostname\" is not a "
                         "plain file name"),
              std::string::npos)
        << r.out;
    // The three are the sound and the two particle files. The total is left out of the check, so
    // the pack may grow or shrink.
    EXPECT_NE(r.out.find("0 missing and 3 unusable of"), std::string::npos) << r.out;
}

TEST(OutsideInput, ErrorLinesShowOptionsAndPathsEscapedAndCut) {
    // The line break would start a second line that reads like the runner's own, and the escape
    // sequence clears a terminal.
    const std::string forged = "1\nvelorine sim: all fine\x1b[2J";
    const std::string longName(100000, 'n');
    // The same text goes in as an option's value, an option's name, a path and a stray argument,
    // since each may be quoted by a different message.
    const std::vector<std::vector<std::string>> cases = {
        {"sim", "--script", "-", "--seed", forged},
        {"sim", "--script", "-", "--ads", forged},
        {"sim", "--script", "-", "--" + forged},
        {"sim", "--script", "/no/such/" + forged},
        {"sim", "--script", "-", "--assets", "/no/such/" + longName},
        {"assets", "check", "/no/such/" + forged},
        {"autoplay", forged},
    };
    for (const auto& args : cases) {
        // Cut, so that a failure does not print the 100,000 letter name.
        SCOPED_TRACE(args.back().substr(0, 40));
        const Outcome r = velorine(args, "wait 0.1\n");
        EXPECT_NE(r.code, 0);
        ASSERT_EQ(r.errLines().size(), 1u) << r.err;
        EXPECT_TRUE(noControlBytes(r.err)) << r.err;
        // The long path alone is 100,009 bytes, so the line stays under this only if the path is
        // cut.
        EXPECT_LT(r.err.size(), 1200u);
    }
}

// `velorine sim ... | head -c 100`: the reader leaves; the run ends at once, quietly, and takes
// its temporary store with it, whether SIGPIPE ends it or, ignored, the failed write does.
TEST(OutsideInput, AReaderThatLeavesEndsSimQuietlyAndCleanly) {
    const std::string script = scratchDir() + "/long.txt";
    // The last wait is far longer than the test needs, so the closed pipe and not the end of the
    // script stops the run.
    writeFile(script, "wait 1.5\ntap 145 522\nwait 100000\n");
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE as it comes");
        // An empty folder of its own for TMPDIR, so that whatever the run leaves behind shows up
        // in the check at the end.
        const std::string tmp = scratchDir();
        const std::string err = scratchDir() + "/stderr";
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("TMPDIR", tmp.c_str(), 1);
            // An ignored signal stays ignored across exec, so sim starts with this setting.
            if (ignored) ::signal(SIGPIPE, SIG_IGN);
            ::dup2(out[1], STDOUT_FILENO);
            // The child also closes its copy of the pipe's read end before exec. If it kept one,
            // the pipe would still have a reader after the test closed its own, and sim would get
            // neither SIGPIPE nor an error.
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(e, STDERR_FILENO);
            ::close(out[0]);
            ::execl(VELORINE_EXE, VELORINE_EXE, "sim", "--script", script.c_str(), "--assets",
                    assetDir().c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        char head[100];
        std::size_t got = 0;
        // A read may return less than was asked for, hence the loop. The test has closed its copy
        // of the write end, so if sim ends early read returns 0 instead of blocking.
        while (got < sizeof head) {
            const ssize_t n = ::read(out[0], head + got, sizeof head - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        EXPECT_EQ(got, sizeof head);
        ::close(out[0]);
        int status = 0;
        // The read end is closed by now, so sim's next write meets a pipe with no reader.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (ignored)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        else
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
        // This holds for both rounds: the temporary store must be gone even when a signal ended
        // the run.
        EXPECT_TRUE(fs::is_empty(tmp));
        EXPECT_EQ(readFile(err), "");
    }
}

// A disk that fills: the screenshots that could not be written leave nothing, the others are
// whole, and the run says how many failed and ends in failure.
TEST(OutsideInput, ScreenshotsThatCannotBeWrittenLeaveNothingAndFailTheRun) {
    const std::string scriptDir = scratchDir();
    writeFile(scriptDir + "/shots.txt", "screenshot a.png\nwait 1\nscreenshot b.png\n");
    const std::string simOut = scratchDir(), autoplayOut = scratchDir();
    const struct {
        std::vector<std::string> args;
        std::string dir;
        std::string says;
    } cases[] = {
        {{"sim", "--script", scriptDir + "/shots.txt", "--out", simOut},
         simOut,
         "2 of 2 screenshots could not be written"},
        {{"autoplay", "--out", autoplayOut}, autoplayOut, "screenshots: FAILED, "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--assets", assetDir()});
        const pid_t pid = ::fork();
        if (pid == 0) {
            // A file-size limit fails the writes the way a full disk does.
            ::signal(SIGXFSZ, SIG_IGN);
            // 16 << 10 is 16,384 bytes for each file. Going over it normally kills the process
            // with SIGXFSZ; with the signal ignored, the write fails with an error that the
            // program can handle. Both settings survive exec.
            const rlimit small{16 << 10, 16 << 10};
            ::setrlimit(RLIMIT_FSIZE, &small);
            const int null = ::open("/dev/null", O_WRONLY);
            // The log lies beside the output folder, not in it, so the listing below holds only
            // what the run itself wrote there.
            const int log = ::open((c.dir + ".log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(null, STDOUT_FILENO);
            // autoplay's report is looked for on standard output, so that goes to the log too; for
            // sim only standard error is kept.
            if (c.args[0] == "autoplay") ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
            // This changes the child's copy only. All changes to args must come before the loop
            // below, since argv points into its strings.
            args.insert(args.begin(), VELORINE_EXE);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        const std::string said = readFile(c.dir + ".log");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // Where every screenshot failed the folder is empty and the loop has nothing to check. A
        // partial file under another name fails on the extension.
        for (const std::string& name : namesIn(c.dir)) {
            const std::string png = readFile(c.dir + "/" + name);
            EXPECT_TRUE(name.size() > 4 && name.substr(name.size() - 4) == ".png") << name;
            // A whole PNG ends with a 12-byte IEND chunk: length, name and checksum, four bytes
            // each. The name therefore starts 8 bytes from the end, and a file cut anywhere
            // earlier lacks it there.
            EXPECT_TRUE(png.size() > 12 && png.substr(png.size() - 8, 4) == "IEND") << name;
        }
    }
}
