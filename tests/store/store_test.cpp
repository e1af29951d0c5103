/*
 * Drives the store through its public calls and checks both what it answers and what lies on disk
 * afterwards. The fixture gives a test its own empty folder; the test plants a file, link, lock or
 * second process there, opens a store on settings.txt, and compares the exact bytes and the
 * folder's other entries with what it expects. Values go to disk at a flush, so a save is proved
 * by opening the path again. Some tests fork, lower a resource limit or capture stderr, which act
 * on the whole process, so they undo this before they assert.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store.h"
#include "engine/trace.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// AddressSanitizer reserves terabytes of address space up front: under it, a cap on the address
// space stops every allocation, so the test below goes without one there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
// Clang answers through __has_feature and GCC through the macro above. The call has a branch of
// its own because a compiler without __has_feature could not parse it.
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// Binary mode keeps "\r\n" and zero bytes as they are. A file that cannot be opened reads as an
// empty string, so a comparison fails instead of throwing.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller's next line opens it. Old content is dropped.
void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders. The path is fixed here, so a forked child goes on using its parent's
        // folder.
        dir_ = fs::path(::testing::TempDir()) /
               ("velorine_store_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that crashed may have left a folder under the same name, and its files would show
        // up as strays.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = dir_ / "settings.txt";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Each call makes a new store that reads the path afresh, so open()->getInt(...) checks the
    // disk and not values held by an earlier store.
    std::unique_ptr<Store> open() { return makeFileStore(path_.string(), nullptr); }
    // Every file in the folder but the store itself: leftovers of a flush.
    std::vector<std::string> strays() const {
        // The iterator does not go into subfolders and gives entries in no fixed order, so a
        // caller that compares several names must sort them first.
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path() != path_) out.push_back(e.path().filename().string());
        return out;
    }

    fs::path dir_, path_;
};

TEST_F(StoreTest, ValuesSurviveAFlushAndReopenInTheDocumentedFormat) {
    {
        auto s = open();
        s->setBool("FIRSTTIME", true);
        s->setBool("OFF", false);
        s->setInt("MULTILANGNO", 6);
        s->setInt("LOW", INT_MIN);
        s->setInt("HIGH", INT_MAX);
        s->setInt("FIRSTTIME", -3);  // an int may share a bool's key
        ASSERT_TRUE(s->flush());
    }
    // The exact text pins the order as well as the format: bools come before ints, and keys are
    // sorted within each kind. MULTILANGNO was set before LOW and HIGH, yet it is written last.
    EXPECT_EQ(readFile(path_),
              "velorine-store 1\n"
              "b FIRSTTIME 1\n"
              "b OFF 0\n"
              "i FIRSTTIME -3\n"
              "i HIGH 2147483647\n"
              "i LOW -2147483648\n"
              "i MULTILANGNO 6\n");
    auto s = open();
    EXPECT_TRUE(s->getBool("FIRSTTIME", false));
    // The fallback is the opposite of the saved value, so a key lost on the way could not pass for
    // one that was read.
    EXPECT_FALSE(s->getBool("OFF", true));
    EXPECT_EQ(s->getInt("MULTILANGNO", 0), 6);
    EXPECT_EQ(s->getInt("LOW", 0), INT_MIN);
    EXPECT_EQ(s->getInt("HIGH", 0), INT_MAX);
    EXPECT_EQ(s->getInt("FIRSTTIME", 0), -3);
    EXPECT_EQ(s->getInt("NOTTHERE", 42), 42);
    EXPECT_TRUE(strays().empty());
}

TEST_F(StoreTest, AMissingFileReadsAsEmptyAndTheFirstFlushCreatesIt) {
    auto s = open();
    EXPECT_FALSE(s->getBool("FIRSTTIME", false));
    EXPECT_EQ(s->getInt("MULTILANGNO", 0), 0);
    // Opening and reading must leave the disk alone; the file appears with the flush below.
    EXPECT_FALSE(fs::exists(path_));
    s->setBool("FIRSTTIME", true);
    ASSERT_TRUE(s->flush());
    EXPECT_TRUE(open()->getBool("FIRSTTIME", false));
}

// What is there decides how a run starts; nothing the store cannot read is written over.
TEST_F(StoreTest, AFileThatDoesNotReadWholeIsKeptAsideOrLeftAlone) {
    // In all three outcomes the store opens empty. Fresh has nothing worth keeping, so the flush
    // just writes. SetAside moves the old bytes to a neighbouring file and then saves. LeftAlone
    // refuses the flush and keeps the file as it was.
    enum Outcome { Fresh, SetAside, LeftAlone };
    const struct {
        std::string text;
        Outcome outcome;
    } cases[] = {
        {"", Fresh},
        {"velorine-store 1\nb FIRSTTIME 1\ni MULTILANGNO 6", SetAside},  // cut short mid-line
        {"velorine-store 1\nb FIRSTTIME 1\ni MULTILANG", SetAside},
        {"velorine-store 1\nb FIRSTTIME 2\n", SetAside},
        {"velorine-store 1\ni MULTILANGNO 6x\n", SetAside},
        {"velorine-store 1\ni MULTILANGNO 99999999999\n", SetAside},
        {"velorine-store 1\ni MULTILANGNO +6\n", SetAside},
        {"velorine-store 1\nb FIRSTTIME  1\n", SetAside},
        {"velorine-store 1\ns FIRSTTIME 1\n", SetAside},
        {"velorine-store 1\nb FIRSTTIME 1\n\n", SetAside},
        {"velorine-store 1", SetAside},
        {"b FIRSTTIME 1\n", LeftAlone},                    // no header
        {"velorine-store 2\nb FIRSTTIME 1\n", LeftAlone},  // a format this build does not know
        {"# Notes\n\nvelorine-store 1 is the header.\n", LeftAlone},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), LeftAlone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        // A file set aside by the case before would count as a stray in this one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeFile(path_, c.text);
        ::testing::internal::CaptureStderr();
        // One capture spans both the open and the flush, so the checks on the message hold
        // whichever of the two prints it.
        auto s = open();
        // A damaged file gives up none of its values, not even the good ones: the first cut-short
        // case holds a whole "b FIRSTTIME 1" line and still reads as false.
        EXPECT_FALSE(s->getBool("FIRSTTIME", false));
        EXPECT_EQ(s->getInt("MULTILANGNO", 0), 0);
        s->setBool("FIRSTTIME", true);
        const bool flushed = s->flush();
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::vector<std::string> left = strays();
        if (c.outcome == LeftAlone) {
            EXPECT_FALSE(flushed);
            EXPECT_EQ(readFile(path_), c.text);
            EXPECT_TRUE(left.empty());
            EXPECT_NE(err.find("not a store file"), std::string::npos) << err;
            continue;
        }
        ASSERT_TRUE(flushed) << err;
        EXPECT_TRUE(open()->getBool("FIRSTTIME", false));
        if (c.outcome == Fresh) {
            EXPECT_TRUE(left.empty());
            continue;
        }
        ASSERT_EQ(left.size(), 1u) << err;
        // Searching backwards from position 0 can match at the start alone, so this is a test for
        // a prefix.
        EXPECT_EQ(left[0].rfind("settings.txt.damaged-20", 0), 0u) << left[0];
        EXPECT_EQ(readFile(dir_ / left[0]), c.text);
        // A single newline means a single message for the open and the flush together.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(left[0]), std::string::npos) << "the line names where it went: " << err;
    }
}

TEST_F(StoreTest, LinesEndingInCrLfReadAsTheirKeys) {
    writeFile(path_, "velorine-store 1\r\nb FIRSTTIME 1\r\ni MULTILANGNO 3\r\n");
    auto s = open();
    EXPECT_TRUE(s->getBool("FIRSTTIME", false));
    EXPECT_EQ(s->getInt("MULTILANGNO", 0), 3);
    // No value has changed since the open, yet the flush still writes the file anew, now with bare
    // "\n" endings.
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(readFile(path_), "velorine-store 1\nb FIRSTTIME 1\ni MULTILANGNO 3\n");
}

// A huge file is judged by its start, never read whole: a store is set aside, anything else
// left alone.
TEST_F(StoreTest, AFileOverTheCapIsNotReadWhole) {
    for (const bool isStore : {true, false}) {
        SCOPED_TRACE(isStore);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeFile(path_, isStore ? "velorine-store 1\nb FIRSTTIME 1\n" : "just a big file\n");
        // The file grows to 2 GiB with zero bytes after the short text, so its first line still
        // tells the two cases apart.
        fs::resize_file(path_, std::uintmax_t{2} << 30);  // sparse: costs no disk
        // Reading it whole would need more memory than this allows.
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_AS, &old), 0);
        rlimit small = old;
        // The cap is 1 GiB, half the file's size, so reading the file into memory throws
        // bad_alloc. Lowering the soft limit alone lets the process raise it again afterwards.
        small.rlim_cur = std::uintmax_t{1} << 30;
        const bool limited = !kAddressSanitizer && ::setrlimit(RLIMIT_AS, &small) == 0;
        ::testing::internal::CaptureStderr();
        std::unique_ptr<Store> s;
        // The exception is held back so that the capture and the limit are undone first; the store
        // then stays null and the assertion below reports it.
        try {
            s = open();
        } catch (const std::bad_alloc&) {
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The limit goes before the first assertion, because a failing ASSERT leaves the function
        // at once and the cap would stay on for later tests.
        if (limited) ::setrlimit(RLIMIT_AS, &old);
        ASSERT_TRUE(s) << "ran out of memory";
        EXPECT_FALSE(s->getBool("FIRSTTIME", false));
        const std::vector<std::string> left = strays();
        if (isStore) {
            ASSERT_EQ(left.size(), 1u) << err;
            EXPECT_EQ(fs::file_size(dir_ / left[0]), std::uintmax_t{2} << 30);
            EXPECT_TRUE(s->flush());
        } else {
            EXPECT_TRUE(left.empty());
            EXPECT_FALSE(s->flush());
            EXPECT_EQ(fs::file_size(path_), std::uintmax_t{2} << 30);
        }
    }
}

TEST_F(StoreTest, NotAStoreFileNamesWhatMustBeLeftAlone) {
    EXPECT_FALSE(notAStoreFile(path_.string()));  // nothing there yet
    writeFile(path_, "");
    EXPECT_FALSE(notAStoreFile(path_.string()));
    // The header decides: the bad third line makes the file damaged, but it still counts as a
    // store.
    writeFile(path_, "velorine-store 1\r\nb FIRSTTIME 1\r\nrubbish\n");
    EXPECT_FALSE(notAStoreFile(path_.string()));  // damaged, but a store: it is set aside
    writeFile(path_, "# my notes\n");
    const std::optional<std::string> why = notAStoreFile(path_.string());
    ASSERT_TRUE(why);
    // The expected text starts inside the path and includes its closing quote, so the message must
    // quote the file it speaks of.
    EXPECT_NE(why->find("settings.txt\" is not a store file"), std::string::npos) << *why;
}

TEST_F(StoreTest, AFolderInPlaceOfTheFileReadsAsEmptyAndCannotBeFlushed) {
    // The inner folder makes settings.txt a directory that is not empty. That it is still there at
    // the end shows that nothing was cleared away to make room for a file.
    fs::create_directories(path_ / "inside");
    auto s = open();
    EXPECT_FALSE(s->getBool("FIRSTTIME", false));
    s->setBool("FIRSTTIME", true);
    EXPECT_FALSE(s->flush());
    EXPECT_TRUE(fs::is_directory(path_ / "inside"));
}

// Gives the id of a process that has ended. The wait is essential: until it is reaped, a finished
// child still holds its id and would pass for a live writer. The child leaves by _exit, so it runs
// none of the test program's exit handlers.
pid_t deadPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Only a temporary file whose writer is gone is taken for a cut-short save.
TEST_F(StoreTest, OnlyTemporaryFilesOfGoneWritersAreRemoved) {
    {
        auto s = open();
        s->setInt("MULTILANGNO", 6);
        ASSERT_TRUE(s->flush());
    }
    const std::string dead = std::to_string(deadPid());
    // The parent process is alive while this test runs and is not the test itself, so its id
    // stands for another program's save.
    const std::string live = std::to_string(::getppid());
    writeFile(dir_ / ("settings.txt.tmp-" + dead + "-Ab12Cd"), "velorine-store 1\ni MULTI");
    // Each name misses something the removed file has: a writer that is gone, a process id at all,
    // or this store's own file name at the front.
    const std::vector<std::string> kept = {
        "settings.txt.tmp-" + live + "-Ab12Cd",  // a save under way in another process
        "settings.txt.tmp-Ab12Cd",               // no writer named: not provably ours
        "settings.txt.tmp-draft1",
        "settings.txt.tmp-mine",
        "other.txt.tmp-" + dead + "-Ab12Cd",
    };
    for (const std::string& name : kept) writeFile(dir_ / name, "kept");
    auto s = open();
    EXPECT_EQ(s->getInt("MULTILANGNO", 0), 6);
    // The folder is listed after the open and before the next flush, so it is the open that must
    // have removed the dead writer's file.
    std::vector<std::string> left = strays();
    std::sort(left.begin(), left.end());
    std::vector<std::string> want = kept;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);
    s->setInt("MULTILANGNO", 8);
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(open()->getInt("MULTILANGNO", 0), 8);
}

// Two processes on one store: one keeps saving while the other opens and saves it again and
// again; neither's save is ever broken by the other.
TEST_F(StoreTest, TwoProcessesSavingTheSameStoreBothSucceed) {
    // The child reports its failed saves as its exit code, which keeps eight bits: 100 fits, but
    // 256 failures would read as 0.
    constexpr int kRounds = 100;
    // The child sends one byte after its first save, and the parent waits for it, so that the two
    // loops overlap.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child keeps one store open for all its rounds and counts failures itself, since a
        // failed expectation in a forked process would not reach the parent's test result.
        auto s = open();
        int failures = 0;
        for (int i = 0; i < kRounds; ++i) {
            s->setInt("CHILD", i);
            if (!s->flush()) ++failures;
            // The negation uses the result of write, because GCC warns about an ignored result
            // even behind a plain cast to void.
            if (i == 0) (void)!::write(ready[1], "x", 1);
            ::usleep(1000);  // a game saves now and then, not in a loop
        }
        ::_exit(failures);
    }
    char x;
    ASSERT_EQ(::read(ready[0], &x, 1), 1);
    int failures = 0;
    for (int i = 0; i < kRounds; ++i) {
        // Opening anew in each round sets the clearing of leftovers against the child's saves,
        // whose temporary files must survive it.
        auto s = open();
        s->setInt("PARENT", i);
        if (!s->flush()) ++failures;
        ::usleep(1000);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(failures, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "saves of the other process that failed";
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(strays().empty()) << strays().front();
}

// A save waits for another's to end, and says so once.
TEST_F(StoreTest, ASaveWaitsForAnotherUnderWay) {
    // The lock is taken on the folder, not on the file. A flock belongs to the open file
    // description, so it holds back a store in this same process that opens the folder for itself.
    const int lock = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    // Closing the only descriptor releases the lock, half a second after the thread starts. Until
    // then the flush below has to wait.
    std::thread other([lock] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ::close(lock);
    });
    auto s = open();
    s->setInt("MULTILANGNO", 6);
    ::testing::internal::CaptureStderr();
    const bool flushed = s->flush();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The join comes before the checks, since destroying a thread that was not joined ends the
    // program.
    other.join();
    EXPECT_TRUE(flushed);
    EXPECT_NE(err.find("waiting"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(open()->getInt("MULTILANGNO", 0), 6);
}

TEST_F(StoreTest, ALinkedStoreIsWrittenWhereItPointsAndStaysALink) {
    fs::create_directories(dir_ / "elsewhere");
    const fs::path target = dir_ / "elsewhere" / "real.txt";
    writeFile(target, "velorine-store 1\ni MULTILANGNO 6\n");
    // A relative target is resolved from the link's own folder, so the store must not look for it
    // from the working directory.
    fs::create_symlink("elsewhere/real.txt", path_);
    {
        auto s = open();
        EXPECT_EQ(s->getInt("MULTILANGNO", 0), 6);
        s->setInt("MULTILANGNO", 7);
        ASSERT_TRUE(s->flush());
    }
    // Renaming a new file onto the link's own path would have replaced the link and left the
    // target with the old value 6.
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(readFile(target), "velorine-store 1\ni MULTILANGNO 7\n");
    EXPECT_EQ(open()->getInt("MULTILANGNO", 0), 7);
    // One entry means real.txt alone: no temporary file was left beside the target, where strays()
    // does not look.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "elsewhere"), fs::directory_iterator()),
              1);
}

TEST_F(StoreTest, AnUnwritablePathReportsFalse) {
    writeFile(dir_ / "plainfile", "x");
    // In the first path the parent folders do not exist; in the second the parent is a plain file.
    // Neither depends on permissions, which would not stop a test run as root.
    const fs::path paths[] = {dir_ / "no" / "such" / "folder" / "settings.txt",
                              dir_ / "plainfile" / "settings.txt"};
    for (const fs::path& p : paths) {
        SCOPED_TRACE(p);
        auto s = makeFileStore(p.string(), nullptr);
        s->setBool("FIRSTTIME", true);
        EXPECT_FALSE(s->flush());
        EXPECT_TRUE(s->getBool("FIRSTTIME", false));  // still held for this run
    }
}

// A flush that runs out of room keeps the old file whole and leaves nothing behind.
TEST_F(StoreTest, AFailedWriteLeavesTheOldFileAsItWas) {
    {
        auto s = open();
        s->setInt("MULTILANGNO", 6);
        ASSERT_TRUE(s->flush());
    }
    const std::string before = readFile(path_);
    auto s = open();
    // The shortest line, "i KEY0 0", takes 9 bytes with its newline, so 200 keys need at least
    // 1800 bytes, well over the 512 allowed below.
    for (int i = 0; i < 200; ++i) s->setInt("KEY" + std::to_string(i), i);

    // A file-size limit makes the write fail the way a full disk does.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the flush can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, because the limit covers all files this process
    // writes, the test's own output among them.
    const bool flushed = s->flush();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(flushed);
    EXPECT_EQ(readFile(path_), before);
    EXPECT_TRUE(strays().empty()) << strays().front();
}

// Appended rather than "K" + to_string: GCC 12 at -O3 sees a false overlap in the latter.
std::string keyName(int k) {
    return std::string("K").append(std::to_string(k));
}

// A process killed at any moment of its flushes leaves a whole file: the old one or the new.
TEST_F(StoreTest, AKilledFlushLeavesTheOldOrTheNewFile) {
    // All keys hold the same number in any one save, so a file mixed from two saves would show two
    // different values.
    constexpr int kKeys = 300;
    {
        auto s = open();
        for (int k = 0; k < kKeys; ++k) s->setInt(keyName(k), 0);
        ASSERT_TRUE(s->flush());
    }
    // The wait before the kill grows from 2 ms in round 0 to 15.3 ms in round 19, so the kills
    // land at different moments of a save.
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto s = open();
            // The loop has no end: the child leaves through SIGKILL, which cannot be caught, so
            // none of its own cleanup runs.
            for (int v = 1;; ++v) {
                for (int k = 0; k < kKeys; ++k) s->setInt(keyName(k), v);
                s->flush();
            }
        }
        ::usleep(2000 + round * 700);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // The child has been reaped by now, so its id counts as gone and this open can clear what
        // it left. The strays are therefore checked after it.
        auto s = open();
        EXPECT_TRUE(strays().empty()) << "round " << round << ": " << strays().front();
        // Saved values start at 0, so -1 can only mean that the key is missing. The number may be
        // lower than in the round before, as each child counts from 1 again.
        const int v = s->getInt("K0", -1);
        ASSERT_GE(v, 0) << "round " << round << ": the store was lost";
        for (int k = 1; k < kKeys; ++k)
            ASSERT_EQ(s->getInt(keyName(k), -1), v) << "round " << round;
    }
}

TEST_F(StoreTest, KeysThatCannotBeWrittenOnOneLineAreRefused) {
    auto s = open();
    // A space would add a field to the "kind key value" line and a newline would end it early. The
    // explicit length keeps the zero byte, which a plain literal would drop.
    const std::string bad[] = {"", "two words", "new\nline", "tab\tbed", std::string("nul\0", 4)};
    for (const std::string& key : bad) {
        SCOPED_TRACE(::testing::PrintToString(key));
        ::testing::internal::CaptureStderr();
        s->setBool(key, true);
        s->setInt(key, 5);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("refused"), std::string::npos) << err;
        // setBool and setInt refuse the key separately, so two lines are due.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << "one line per refusal";
        // A refused value is not held in memory either: the fallback comes back.
        EXPECT_FALSE(s->getBool(key, false));
        EXPECT_EQ(s->getInt(key, 0), 0);
    }
    s->setBool("FIRSTTIME", true);
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(readFile(path_), "velorine-store 1\nb FIRSTTIME 1\n");
}

TEST(Store, ReportsGetsSetsAndFlushesToTheTrace) {
    struct Log : Trace {
        std::vector<std::pair<std::string, std::vector<TraceField>>> events;
        // The name arrives as a view that need not outlive the call, so it is copied into a
        // string.
        void record(std::string_view ev, std::vector<TraceField> f) override {
            events.emplace_back(std::string(ev), std::move(f));
        }
    } log;
    // The log is declared before the store and so destroyed after it, which keeps the pointer
    // valid for the store's whole life.
    auto s = makeFileStore("", &log);  // in memory
    s->getBool("FIRSTTIME", false);
    s->setBool("FIRSTTIME", true);
    s->setInt("MULTILANGNO", 6);
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(s->getInt("MULTILANGNO", 0), 6);

    using V = TraceValue;
    // Events must come in the order of the calls. A get of a missing key reports the fallback it
    // returned, here false, and an int is recorded as a 64-bit value.
    const std::vector<std::vector<std::pair<std::string, V>>> want = {
        {{"op", V("get")}, {"key", V("FIRSTTIME")}, {"value", V(false)}},
        {{"op", V("set")}, {"key", V("FIRSTTIME")}, {"value", V(true)}},
        {{"op", V("set")}, {"key", V("MULTILANGNO")}, {"value", V(std::int64_t{6})}},
        {{"op", V("flush")}},
        {{"op", V("get")}, {"key", V("MULTILANGNO")}, {"value", V(std::int64_t{6})}},
    };
    // The loop indexes both lists by the wanted size, so a shorter log has to stop the test here.
    ASSERT_EQ(log.events.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log.events[i].first, "store");
        ASSERT_EQ(log.events[i].second.size(), want[i].size());
        for (std::size_t j = 0; j < want[i].size(); ++j) {
            EXPECT_EQ(log.events[i].second[j].name, want[i][j].first);
            EXPECT_EQ(log.events[i].second[j].value, want[i][j].second);
        }
    }
}

}  // namespace
