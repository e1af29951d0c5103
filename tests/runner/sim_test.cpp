// `velorine sim` end to end: the real binary, the real game and the placeholder pack.

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/hints.h"
#include "engine/image.h"
#include "run_velorine.h"

using namespace runner_test;
namespace fs = std::filesystem;

namespace {

// Play is in after 1.2 s; the tall layout puts its middle at y 522.4 on the screen.
constexpr const char* kToLevelMap = "wait 1.5\ntap 145 522\nwait 2.5\n";

// {"t":12.345,"ev":"name"
bool startsWithTimeAndName(const std::string& line) {
    // With a start position of 0, `rfind` can only match at index 0, so this is a prefix test that
    // never searches the rest of a long line. The prefix is five characters, which is why the
    // digits start at index 5 below.
    if (line.rfind("{\"t\":", 0) != 0) return false;
    std::size_t i = 5;
    const std::size_t digits = i;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    // At least one digit must come before the point. The length check keeps `line[i + k]` in range
    // for the three decimals. For `{"t":12.345,"ev":"name"`, `i` stops at 7 on the point, the
    // decimals are at 8 to 10, and the comparison starts at 11.
    if (i == digits || i + 4 > line.size() || line[i] != '.') return false;
    for (std::size_t k = 1; k <= 3; ++k)
        if (!std::isdigit(static_cast<unsigned char>(line[i + k]))) return false;
    return line.compare(i + 4, 7, ",\"ev\":\"") == 0;
}

// An event without a time gives -1. That is below any real time, so it fails the ordering check
// and never counts as something that happened at 0.
double t(const Json& e) {
    return e.get("t") ? e.get("t")->number : -1;
}

// Depth first, a node before its children, so the first match in the log's order wins; null when
// the picture is nowhere in the tree. The pointer leads into `node`, so the parsed dump must
// outlive it.
const Json* findPicture(const Json& node, const std::string& picture) {
    if (node.str("picture") == picture) return &node;
    if (const Json* kids = node.get("children"))
        for (const Json& c : kids->items)
            if (const Json* hit = findPicture(c, picture)) return hit;
    return nullptr;
}

// Every node has the fields in the order the log promises, boxes of four numbers.
void expectNodeShape(const Json& node, int* count) {
    // Counted before the checks, so a malformed node still counts. The ASSERTs below return from
    // this call only, and the walk goes on with the node's siblings.
    ++*count;
    // The optional fields are taken out of a copy of the key list, and the rest must match in
    // order as well as in name. A new field in the dump therefore fails here until it is listed as
    // wanted or erased as optional.
    std::vector<std::string> keys = node.keys();
    std::erase(keys, "class");         // scene layers also say their class
    std::erase(keys, "file");          // particle emitters their file
    std::erase(keys, "touchEnabled");  // buttons and scroll views whether they take touches
    std::erase(keys, "clip");          // what a scroll view shows of a node inside it
    const std::vector<std::string> want{"type",    "picture", "tag",   "z",     "x",
                                        "y",       "sx",      "sy",    "rot",   "opacity",
                                        "visible", "box",     "flipX", "flipY", "children"};
    ASSERT_EQ(keys, want) << node.str("type") << " " << node.str("picture");
    const Json* box = node.get("box");
    ASSERT_EQ(box->items.size(), 4u);
    for (const Json& v : box->items) EXPECT_EQ(v.type, Json::Type::Number);
    const Json* op = node.get("opacity");
    // The number is also checked as it was written: `255.0` has a valid value but fails, because
    // opacity must be printed as a whole number.
    EXPECT_TRUE(op->number >= 0 && op->number <= 255 && op->text.find('.') == std::string::npos);
    for (const Json& c : node.get("children")->items) expectNodeShape(c, count);
}

}  // namespace

TEST(Sim, ScriptErrorsNameTheLineAndRunNothing) {
    const struct {
        const char* script;
        int line;
    } cases[] = {
        {"wait 1\ntapp 3 4\n", 2},
        {"# comment\n\nwait x\n", 3},
        {"tap 1\n", 1},
        {"drag 1 2 3 4 0\n", 1},
        {"wait 1\nwait 2\nad load admob poster\n", 3},
        {"ad reward facebook\n", 1},
        {"java missing Foo\n", 1},
        {"key\n", 1},
        {"frames -1\n", 1},
        {"wait 1e3\n", 1},
        {"dump now\n", 1},
        {"screenshot\n", 1},
        {"down 1 2 # fine\nstate\nup 1 nan\n", 3},
    };
    for (const auto& c : cases) {
        // A new path for each script, so a store found afterwards can only have been written by
        // that run.
        const std::string store = scratchDir() + "/store";
        const Outcome r = sim(c.script, {"--store", store});
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_EQ(r.out, "") << c.script;
        ASSERT_EQ(r.errLines().size(), 1u) << r.err;
        EXPECT_NE(r.err.find("line " + std::to_string(c.line) + ":"), std::string::npos) << r.err;
        // A first launch writes the store even when the script does next to nothing, so a missing
        // file shows that the game was never launched.
        EXPECT_FALSE(fs::exists(store)) << "the game started: " << c.script;
    }
}

TEST(Sim, ScriptTextInAnErrorIsEscapedAndCut) {
    const struct {
        // A `std::string` with a given length, because the first script holds a zero byte and a
        // plain literal would end there. The 13 bytes stop just before the newline, so that script
        // also ends in an unfinished line.
        std::string script;
        std::string quote;
    } cases[] = {
        {std::string("tap 1 \x1b[2J\0x\xff\n", 13), "\"\\x1b[2J\\x00x\\xff\""},
        {"wait " + std::string(1 << 20, '9') + "\n", "\"" + std::string(80, '9') + "\"..."},
    };
    for (const auto& c : cases) {
        const Outcome r = sim(c.script);
        EXPECT_EQ(r.code, 2);
        ASSERT_EQ(r.errLines().size(), 1u) << r.err;
        // The second script is a number of 1,048,576 digits. The message quotes the first 80,
        // closes the quote and adds three dots, so the error stays short whatever the script
        // holds.
        EXPECT_LT(r.err.size(), 300u);
        EXPECT_NE(r.err.find(c.quote), std::string::npos) << r.err;
    }
}

TEST(Sim, AScriptThatCannotBeReadIsAUsageErrorNamingIt) {
    const std::string dir = scratchDir();
    // Two different failures: a path that exists but is a folder, and a path with nothing there.
    // Both must name the path in a single line of error.
    for (const std::string& path : {dir, dir + "/absent.txt"}) {
        const Outcome r = velorine({"sim", "--script", path});
        EXPECT_EQ(r.code, 2) << path;
        ASSERT_EQ(r.errLines().size(), 1u) << r.err;
        EXPECT_NE(r.err.find("the script \"" + path + "\": "), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_NE(velorine({"sim", "--script", dir}).err.find("it is a folder"), std::string::npos);
}

// The launch saves the store, on a disk that is full: a small file system of its own, mounted
// where only this test process and its children see it.
TEST(Sim, AStoreThatCannotBeSavedEndsTheRunInFailureSayingWhy) {
    const std::string full = scratchDir();
    // The order matters. The process first gets a mount namespace of its own, then `/` is made
    // private so that mounts no longer spread back to the host, and only then is the 16 KiB tmpfs
    // mounted. The chain stops at the first call that fails, so `errno` still tells why when the
    // test is skipped, as it is without the right to mount.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "no file system of our own can be mounted here: " << std::strerror(errno);
    {
        // The stream lives in its own block so that the file is closed before the game runs; a
        // file still open would also keep the file system from being unmounted.
        std::ofstream filler(full + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Blocks are written until the disk is full and the stream fails. Flushing after each one
        // brings the failure out at the block that caused it. The limit of 64 blocks is 256 KiB,
        // sixteen times the size of the disk, so it only ends the loop if the disk never fills.
        for (int i = 0; i < 64 && filler; ++i)
            filler.write(block.data(), block.size()) << std::flush;
    }
    const std::string store = full + "/store";
    // The child inherits this process's mount namespace, so it sees the full disk at the same
    // path.
    const Outcome r = sim("wait 0.5\nstate\n", {"--store", store});
    ::umount(full.c_str());

    // The checks come after the unmount because a failing ASSERT leaves the test at once and would
    // leave the file system mounted.
    EXPECT_EQ(r.code, 1);
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("store: cannot ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    EXPECT_EQ(r.events("state").size(), 1u);  // the game played on
}

TEST(Sim, TheSameScriptPrintsTheSameBytes) {
    // A mix of level map, ads, drag, taps and the back key, so that many kinds of event must come
    // out alike in both runs.
    const std::string script = std::string(kToLevelMap) +
                               "ad load admob banner\nad load java full\n"
                               "drag 100 200 600 300 7 0.3\nwait 0.7\ntap 700 466\nwait 1.2\n"
                               "ad reward admob\nad reward java\nwait 1\ndump\nstate\n"
                               "key back\nwait 1\ndump\n";
    const Outcome a = sim(script, {"--seed", "5"});
    const Outcome b = sim(script, {"--seed", "5"});
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // Every line starts with the time, three decimals, and the event name.
    std::istringstream lines(a.out);
    std::string line;
    int n = 0;
    // Starting from 0 makes the first line count too: a missing time reads as -1 and fails the
    // comparison. Equal times are fine, since many events can share a frame.
    double last = 0;
    while (std::getline(lines, line)) {
        ++n;
        EXPECT_TRUE(startsWithTimeAndName(line)) << line;
        const std::optional<Json> e = parseJson(line);
        ASSERT_TRUE(e) << line;
        EXPECT_GE(t(*e), last) << "time went back: " << line;
        last = t(*e);
    }
    EXPECT_GT(n, 100);
    EXPECT_EQ(a.events("dump").size(), 2u);
}

TEST(Sim, TimeMovesInWholeFramesOfASixtiethOnlyByScriptCommands) {
    // Waits come out in whole frames: 0.01 s becomes one frame, 1/60 s, printed as 0.017, and
    // three waits of 0.1 s are 18 frames, exactly 0.300. Touches given as down, move and up, ad
    // loads and dumps take no time, a tap takes one frame, and a drag given only its two points
    // takes half a second. Time in the background still counts.
    const struct {
        const char* script;
        const char* t;
    } cases[] = {
        {"state\n", "0.000"},
        {"wait 0.5\nstate\n", "0.500"},
        {"frames 30\nstate\n", "0.500"},
        {"wait 0.01\nstate\n", "0.017"},
        {"wait 0.1\nwait 0.1\nwait 0.1\nstate\n", "0.300"},
        {"down 10 10\nmove 20 20\nup 20 20\nad load admob full\ndump\nstate\n", "0.000"},
        {"tap 10 10\nstate\n", "0.017"},
        {"drag 10 10 300 300\nstate\n", "0.500"},
        {"drag 10 10 300 300 4 0.2\nstate\n", "0.200"},
        {"background\nwait 1\nforeground\nstate\n", "1.000"},
    };
    for (const auto& c : cases) {
        const Outcome r = sim(c.script);
        ASSERT_EQ(r.code, 0) << r.err;
        // Each script ends in `state`, so the last line is that command's event and carries the
        // time at which the script finished.
        const std::string last = r.out.substr(r.out.rfind("{\"t\":"));
        // The length compared is five characters of `{"t":`, the time itself and five of `,"ev"`.
        // Including what follows the time means that extra decimals would fail.
        EXPECT_EQ(last.substr(0, 10 + std::strlen(c.t)), std::string("{\"t\":") + c.t + ",\"ev\"")
            << c.script << last;
    }
}

TEST(Sim, ATapIsDownThenOneFrameThenUp) {
    // Play answers the finger going down; the finger lifts a frame later.
    const Outcome r = sim("wait 2\ntap 145 522\nstate\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // Comparing the whole list checks two things: the sound comes at 2.0, when the finger goes
    // down, and lifting the finger does not play it again.
    std::vector<double> taps;
    for (const Json& e : r.events("sfx"))
        if (e.str("file") == "ButtonTapSFX.mp3") taps.push_back(t(e));
    EXPECT_EQ(taps, std::vector<double>{2.0});
    ASSERT_EQ(r.events("state").size(), 1u);
    // The text is compared, not the number: two seconds plus one frame of 1/60 s, to three
    // decimals.
    EXPECT_EQ(r.events("state")[0].get("t")->text, "2.017");
}

TEST(Sim, AdsPreloadAtTheStart) {
    const Outcome none = sim("state\n");
    // Sides are separated by semicolons and the kinds of ad within a side by commas.
    const Outcome all = sim("state\n", {"--ads", "admob:banner,full,rewarded;java:banner"});
    ASSERT_EQ(all.code, 0) << all.err;
    // Copied out, because `events` returns a temporary list that is gone after this line. `at`
    // throws when a run printed no state, which fails the test instead of reading past the end.
    const Json s0 = none.events("state").at(0);
    const Json s1 = all.events("state").at(0);
    for (const char* flag :
         {"ISBANNERLOADED", "ISFULLADLOADED", "ISREWARDLOADED", "ISBANNERVISIBLE"}) {
        EXPECT_FALSE(s0.get(flag)->boolean) << flag;
        EXPECT_TRUE(s1.get(flag)->boolean) << flag;
    }
    EXPECT_EQ(t(s1), 0);
    // The Java side's banner is there from the start, so the title shows it at once.
    bool javaBanner = false;
    for (const Json& e : all.events("jni"))
        if (e.str("method") == "ShowBanner" && t(e) == 0) javaBanner = true;
    EXPECT_TRUE(javaBanner);
    // The run without `--ads` is the control: no banner call and no ad shown, so what the other
    // run shows comes from the preloading.
    for (const Json& e : none.events("jni")) {
        EXPECT_NE(e.str("method"), "ShowBanner");
    }
    for (const Json& e : none.events("ad")) {
        EXPECT_NE(e.str("op"), "show");
    }

    // An unknown kind of ad is a usage error, like a bad script: exit code 2 and nothing played.
    const Outcome bad = sim("state\n", {"--ads", "admob:poster"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.out, "");
}

TEST(Sim, AJavaSideWithoutItsMethodsStillPlays) {
    const Outcome r = sim(std::string("java missing all\n") + kToLevelMap +
                          "ad load java banner\nad load java rewarded\nad reward java\n"
                          "tap 384 382\nwait 3\nstate\n");
    ASSERT_EQ(r.code, 0) << r.err;
    int calls = 0;
    for (const Json& e : r.events("jni")) {
        if (t(e) == 0) continue;  // the launch, before the methods went
        ++calls;
        EXPECT_FALSE(e.get("found")->boolean) << e.str("method");
        // Only some calls log a result. Where there is one, a method that was not found must read
        // as false, so the game never takes a missing method for a loaded ad or a granted reward.
        if (const Json* result = e.get("result")) {
            EXPECT_FALSE(result->boolean);
        }
    }
    // Without this the loop above would also pass if the game had stopped calling the Java side
    // altogether.
    EXPECT_GT(calls, 0);
    std::vector<std::string> scenes;
    for (const Json& e : r.events("scene")) scenes.push_back(e.str("scene"));
    EXPECT_EQ(scenes, (std::vector<std::string>{"HelloWorld", "LevelScreen", "ChatView"}));
}

TEST(Sim, DumpShowsTheRunningSceneTree) {
    const Outcome r = sim("wait 2\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<Json> dumps = r.events("dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0].keys(), (std::vector<std::string>{"t", "ev", "scene", "tree"}));
    EXPECT_EQ(dumps[0].str("scene"), "HelloWorld");
    const Json& root = *dumps[0].get("tree");
    EXPECT_EQ(root.str("type"), "Scene");
    int nodes = 0;
    expectNodeShape(root, &nodes);
    EXPECT_GT(nodes, 5);
    const Json* box = root.get("box");
    // A box is x, y, width and height, so items 2 and 3 are the size of the scene: the full 768 by
    // 1024 screen.
    EXPECT_EQ(box->items[2].number, 768);
    EXPECT_EQ(box->items[3].number, 1024);

    // The box is the picture's own rectangle taken to the screen: the background is
    // stretched 1.3 inside a layer squeezed to 0.8.
    const Json* bg = findPicture(root, "MSBG.png");
    ASSERT_NE(bg, nullptr);
    // The size is read from the picture itself, so the expected box follows the pack when the
    // picture is replaced by one of another size.
    int w = 0, h = 0;
    ASSERT_TRUE(engine::readPngSize(assetDir() + "/MSBG.png", &w, &h));
    EXPECT_FLOAT_EQ(bg->get("box")->items[2].number, w);
    // The two scales multiply to 1.04, so a picture 1000 high would give a box 1040 high, while
    // the width stays the picture's own.
    EXPECT_NEAR(bg->get("box")->items[3].number, h * 1.3 * 0.8, 0.01);
    EXPECT_FLOAT_EQ(bg->get("sy")->number, 1.3f);
    const Json* play = findPicture(root, "MSPlay.png");
    ASSERT_NE(play, nullptr);
    EXPECT_GT(play->get("box")->items[2].number, 0);
    EXPECT_TRUE(play->get("visible")->boolean);
}

TEST(Sim, DumpShowsWhichWayAPictureIsFlipped) {
    const Outcome r = sim(std::string(kToLevelMap) + "dump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<Json> dumps = r.events("dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0].str("scene"), "LevelScreen");
    // The map's two arrows are one picture; the left one is mirrored to point left.
    std::vector<const Json*> arrows;
    // A `std::function`, because the lambda has to call itself by name. The pointers it collects
    // lead into `dumps`, which stays alive to the end of the test.
    const std::function<void(const Json&)> collect = [&](const Json& n) {
        if (n.str("picture") == "UI_NextLevel.png") arrows.push_back(&n);
        for (const Json& c : n.get("children")->items) collect(c);
    };
    collect(*dumps[0].get("tree"));
    ASSERT_EQ(arrows.size(), 2u);
    for (const Json* a : arrows) {
        // 384 is the middle of the 768-wide screen, so the side an arrow stands on decides whether
        // it should be mirrored.
        const bool left = a->get("x")->number < 384;
        EXPECT_EQ(a->get("flipX")->boolean, left) << "arrow at x " << a->get("x")->number;
        EXPECT_FALSE(a->get("flipY")->boolean);
    }
}

// Collects the matching nodes in the log's order, parents before children, and looks inside
// matching nodes too. It relies on each node having a `children` field, as `expectNodeShape`
// demands. The pointers lead into `tree`, so keep the dump alive while using them.
std::vector<const Json*> nodesOf(const Json& tree, const std::function<bool(const Json&)>& want) {
    std::vector<const Json*> out;
    const std::function<void(const Json&)> walk = [&](const Json& n) {
        if (want(n)) out.push_back(&n);
        for (const Json& c : n.get("children")->items) walk(c);
    };
    walk(tree);
    return out;
}

std::vector<double> numbers(const Json& array) {
    std::vector<double> out;
    for (const Json& v : array.items) out.push_back(v.number);
    return out;
}

// The make-up level, unlocked with a video on the map, a category opened: its strip of items
// runs in from the right and takes no touches until it has risen. Level 10 is five steps left
// of level 1 on the map.
TEST(Sim, DumpShowsAStripMidScrollWhatItShowsAndThatItsItemsTakeNoTouchesYet) {
    std::string script = "wait 1.5\ntap 145 522\nwait 3\n";
    // The five steps left on the map, each with two seconds to settle before the next tap.
    for (int i = 0; i < 5; ++i) script += "tap 70 502\nwait 2\n";
    script +=
        "tap 384 382\nwait 1.5\n"                 // the locked level opens the video pop-up
        "tap 469 408\nwait 1\nad reward admob\n"  // Watch, and the video pays out
        "wait 2\ntap 384 382\nwait 3\n"           // the level, unlocked
        "tap 120 126\nwait 0.8\ndump\nwait 1.2\ndump\n";
    // The rewarded video is loaded from the start so that Watch has something to play, and the log
    // is cut down to the two kinds of event read below.
    const Outcome r = sim(script, {"--ads", "admob:rewarded", "--events", "scene,dump"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<Json> dumps = r.events("dump");
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_EQ(dumps[0].str("scene"), "MakeUp");

    // The first visible scroll view in the tree, or null when none is shown. The list from
    // `nodesOf` is temporary, but the node it points to belongs to the dump, so the returned
    // pointer stays good.
    const auto shownStrip = [](const Json& tree) -> const Json* {
        for (const Json* v : nodesOf(tree, [](const Json& n) {
                 return n.str("type") == "ScrollView" && n.get("visible")->boolean;
             }))
            return v;
        return nullptr;
    };
    const Json* strip = shownStrip(*dumps[0].get("tree"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->get("clip"), nullptr) << "the strip is in no other scroll view";
    const std::vector<double> view = numbers(*strip->get("box"));
    const std::vector<const Json*> items =
        nodesOf(*strip, [](const Json& n) { return n.str("type") == "Button"; });
    ASSERT_EQ(items.size(), 10u);
    int hidden = 0, cut = 0;
    for (const Json* item : items) {
        const std::string name = item->str("picture");
        EXPECT_FALSE(item->get("touchEnabled")->boolean) << name << " takes touches mid-rise";
        const std::vector<double> b = numbers(*item->get("box"));
        // The part of the item inside the view: the larger of the near edges to the smaller of the
        // far ones. An item at x 700, 100 wide, in a view from 0 to 768 gives 700 to 768, so its
        // clip should be 68 wide.
        const double x0 = std::max(b[0], view[0]), x1 = std::min(b[0] + b[2], view[0] + view[2]);
        const double y0 = std::max(b[1], view[1]), y1 = std::min(b[1] + b[3], view[1] + view[3]);
        const Json* clip = item->get("clip");
        ASSERT_NE(clip, nullptr) << name;
        // No overlap, or edges that only touch. The clip is then written as a JSON null, which is
        // different from the field being absent: absent means that the node is in no scroll view
        // at all.
        if (x1 <= x0 || y1 <= y0) {
            EXPECT_EQ(clip->type, Json::Type::Null) << name << " is out of the view";
            ++hidden;
            continue;
        }
        ASSERT_EQ(clip->type, Json::Type::Array) << name;
        const std::vector<double> c = numbers(*clip);
        const std::vector<double> want{x0, y0, x1 - x0, y1 - y0};
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i], want[i], 0.01) << name << " [" << i << "]";
        // Counts items narrowed by the view's left or right edge. The half unit of slack keeps
        // rounding from passing for a cut.
        cut += c[2] < b[2] - 0.5;
    }
    // Both counts must be above zero, or the dump was not taken mid-scroll and the clip checks
    // above proved little.
    EXPECT_GT(hidden, 0);
    EXPECT_GT(cut, 0) << "no item cut by the view's edge mid-scroll";

    // Risen, the items take touches.
    const Json* risen = shownStrip(*dumps[1].get("tree"));
    ASSERT_NE(risen, nullptr);
    for (const Json* item :
         nodesOf(*risen, [](const Json& n) { return n.str("type") == "Button"; }))
        EXPECT_TRUE(item->get("touchEnabled")->boolean) << item->str("picture");

    // The panel's page arrows are one picture; the one on the left is mirrored.
    const std::vector<const Json*> arrows = nodesOf(
        *dumps[0].get("tree"), [](const Json& n) { return n.str("picture") == "PanNext.png"; });
    ASSERT_EQ(arrows.size(), 2u);
    for (const Json* a : arrows) {
        EXPECT_EQ(a->get("flipX")->boolean, a->get("x")->number < 384) << a->get("x")->number;
        EXPECT_EQ(a->get("clip"), nullptr) << "an arrow outside every scroll view has no clip";
        EXPECT_EQ(a->get("touchEnabled"), nullptr) << "a sprite takes no touches of its own";
    }
}

// Only the kinds asked for are printed, and what the game does is the same: the filter only
// reads the log.
TEST(Sim, EventsKeepsTheKindsAskedForAndCanLeaveOutThePolls) {
    const std::string script = std::string(kToLevelMap) + "ad reward java\nwait 0.5\nstate\n";
    const Outcome all = sim(script);
    ASSERT_EQ(all.code, 0) << all.err;
    // Asking for `all` must print the same bytes as giving no filter.
    EXPECT_EQ(sim(script, {"--events", "all"}).out, all.out);

    // The lines of the whole log that `drop` lets through, byte for byte.
    const auto kept = [](const std::string& log, const std::function<bool(const Json&)>& drop) {
        // A line that does not parse is kept, so a broken line shows up as a difference instead of
        // vanishing from the comparison.
        std::vector<std::string> out;
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);)
            if (const std::optional<Json> e = parseJson(line); !e || !drop(*e)) out.push_back(line);
        return out;
    };
    const std::vector<Json> every = all.events();
    // A poll is a call to one of these two methods that was answered with false. The method is
    // tested first, so `result` is only read for those two, and other calls may have none.
    const auto isPoll = [](const Json& e) {
        const std::string m = e.str("method");
        return e.str("ev") == "jni" && (m == "ISREWARDGRANT" || m == "BannerLoadStatus") &&
               !e.get("result")->boolean;
    };
    // Makes sure that the log holds plenty of polls, so that the `-polls` cases below really have
    // something to leave out.
    ASSERT_GT(std::count_if(every.begin(), every.end(), isPoll), 100);

    // Each filter is paired with a predicate for the events it should remove from the full log. A
    // list that only excludes starts from everything, as `-polls` does, while `jni,-polls` starts
    // from the named kind and then takes the polls away.
    struct Case {
        std::vector<std::string> kinds;
        std::function<bool(const Json&)> drop;
    } cases[] = {
        {{"scene,sfx"},
         [](const Json& e) { return e.str("ev") != "scene" && e.str("ev") != "sfx"; }},
        {{"-polls"}, isPoll},
        {{"all,-jni,-state"},
         [](const Json& e) { return e.str("ev") == "jni" || e.str("ev") == "state"; }},
        {{"jni,-polls"}, [&](const Json& e) { return e.str("ev") != "jni" || isPoll(e); }},
    };
    for (const Case& c : cases) {
        const Outcome r = sim(script, {"--events", c.kinds[0]});
        ASSERT_EQ(r.code, 0) << c.kinds[0] << ": " << r.err;
        // The filtered log goes through `kept` with nothing dropped, just to split it into lines,
        // and must equal the full log with the unwanted lines taken out, in the same order.
        EXPECT_EQ(kept(r.out, [](const Json&) { return false; }), kept(all.out, c.drop))
            << c.kinds[0];
    }
    // The reward the Java side granted is news, not a poll.
    const Outcome quiet = sim(script, {"--events", "-polls"});
    bool granted = false;
    for (const Json& e : quiet.events("jni"))
        granted |= e.str("method") == "ISREWARDGRANT" && e.get("result")->boolean;
    EXPECT_TRUE(granted);

    // One unknown name spoils the whole list: `scene` is valid, yet nothing is printed and the
    // error names `sounds`.
    for (const char* kinds : {"scene,sounds", ""}) {
        const Outcome bad = sim(script, {"--events", kinds});
        EXPECT_EQ(bad.code, 2) << kinds;
        ASSERT_EQ(bad.errLines().size(), 1u) << bad.err;
        EXPECT_NE(bad.err.find(*kinds ? "\"sounds\"" : "at least one"), std::string::npos)
            << bad.err;
        EXPECT_EQ(bad.out, "");
    }
}

TEST(Sim, OnlyTheFirstLaunchWritesTheStore) {
    const std::string store = scratchDir() + "/store";
    // Only the keys written, in the order of writing; reads of the store are logged as events too
    // and are passed over.
    const auto sets = [](const Outcome& r) {
        std::vector<std::string> keys;
        for (const Json& e : r.events("store"))
            if (e.str("op") == "set") keys.push_back(e.str("key"));
        return keys;
    };
    const Outcome first = sim("wait 0.1\n", {"--store", store});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(sets(first), (std::vector<std::string>{"FIRSTTIME", "MULTILANGNO"}));
    EXPECT_TRUE(fs::exists(store));

    const Outcome second = sim("wait 0.1\nstate\n", {"--store", store});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_TRUE(sets(second).empty());
    // Starts as false, so a second launch that never reads the key back fails as well.
    bool readBack = false;
    for (const Json& e : second.events("store"))
        if (e.str("op") == "get" && e.str("key") == "FIRSTTIME") readBack = e.get("value")->boolean;
    EXPECT_TRUE(readBack);
    EXPECT_EQ(second.events("state").at(0).get("MULTILANGNO")->number, 6);

    // Without --store every run is a first launch.
    EXPECT_EQ(sets(sim("wait 0.1\n")), (std::vector<std::string>{"FIRSTTIME", "MULTILANGNO"}));
}

TEST(Sim, RunTimeFailuresAreOneLineAndExitOne) {
    const std::string dir = scratchDir();
    // Three failures outside the script: no asset pack, a store path that is a folder, and a store
    // whose parent folders do not exist. They give exit code 1, where a mistake in the script or
    // the arguments gives 2. The path at fault is the last argument in each case, which is what
    // the failure message prints.
    const struct {
        std::vector<std::string> args;
    } cases[] = {
        {{"sim", "--script", "-", "--assets", dir + "/no-such-pack"}},
        {{"sim", "--script", "-", "--assets", assetDir(), "--store", dir}},
        {{"sim", "--script", "-", "--assets", assetDir(), "--store", dir + "/no/such/store"}},
    };
    for (const auto& c : cases) {
        const Outcome r = velorine(c.args, "wait 1\n");
        EXPECT_EQ(r.code, 1) << c.args.back();
        EXPECT_EQ(r.errLines().size(), 1u) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(Sim, ScreenshotWritesTheFrameAsAPng) {
    const std::string out = scratchDir();
    // The scratch folder is new, so the run has to create `shots` under `--out` by itself.
    const Outcome r = sim("wait 2\nscreenshot shots/title.png\n", {"--out", out});
    // Skipped only when the run failed with a single line of error and no events, the way it ends
    // without a GL context. Any other failure goes on to the ASSERT and counts.
    if (r.code == 1 && r.errLines().size() == 1 && r.out.empty())
        GTEST_SKIP() << "no headless GL here: " << r.err;
    ASSERT_EQ(r.code, 0) << r.err;
    engine::Image img;
    ASSERT_TRUE(engine::readPng(out + "/shots/title.png", &img));
    EXPECT_EQ(img.width, 768);
    EXPECT_EQ(img.height, 1024);
    // Not a blank frame: the title is drawn.
    std::size_t differing = 0;
    // Compares red and green with the first pixel, four bytes at a time, starting from the second
    // pixel.
    for (std::size_t i = 4; i < img.rgba.size(); i += 4)
        if (img.rgba[i] != img.rgba[0] || img.rgba[i + 1] != img.rgba[1]) ++differing;
    // There are four bytes to a pixel, so a fortieth of the bytes is a tenth of the pixels: 78,643
    // of 786,432.
    EXPECT_GT(differing, img.rgba.size() / 40);
}

// The overlay only adds outlines in the hint colours to the screenshot, and changes nothing
// in the game's log.
TEST(Sim, HintsOutlineTheTapTargetsInTheScreenshotAndLeaveTheLogAsItWas) {
    const std::string out = scratchDir();
    const std::string script = "wait 2\nscreenshot plain.png\n";
    const Outcome plain = sim(script, {"--out", out});
    if (plain.code == 1 && plain.errLines().size() == 1 && plain.out.empty())
        GTEST_SKIP() << "no headless GL here: " << plain.err;
    const Outcome hinted = sim("wait 2\nscreenshot hinted.png\n", {"--out", out, "--hints"});
    ASSERT_EQ(hinted.code, 0) << hinted.err;
    // The scripts save to different file names, and the logs must still be equal byte for byte.
    EXPECT_EQ(hinted.out, plain.out);

    engine::Image a, b;
    ASSERT_TRUE(engine::readPng(out + "/plain.png", &a));
    ASSERT_TRUE(engine::readPng(out + "/hinted.png", &b));
    // Checked before the loop, which uses the same index into both pictures.
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    const engine::Color tap = engine::hintColour(engine::Hint::Tap);
    std::size_t outlined = 0, other = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        if (std::memcmp(&a.rgba[i], &b.rgba[i], 4) == 0) continue;
        // Alpha is left out here, although the comparison above notices a change in it.
        const auto is = [&](engine::Color c) {
            return b.rgba[i] == c.r && b.rgba[i + 1] == c.g && b.rgba[i + 2] == c.b;
        };
        // The conditional picks one of the two counters and the increment applies to it, so each
        // changed pixel is counted exactly once, as outline or as something else.
        ++(is(tap) || is(engine::kHintEdgeColour) ? outlined : other);
    }
    // Five buttons' outlines, a few thousand pixels, and nothing else changed.
    EXPECT_GT(outlined, 2000u);
    EXPECT_EQ(other, 0u);
}

TEST(Sim, WithoutAGlContextAScreenshotScriptFailsInOneLineAndRunsNothing) {
    // glvnd finds no EGL vendor here, so no context can be made.
    ::setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/egl_vendor.json", 1);
    // The child inherits the variable from this process. It is unset again right after the run,
    // before any check can leave the test, so that later tests find EGL as it was.
    const Outcome r = sim("wait 1\nscreenshot never.png\n", {"--out", scratchDir()});
    ::unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
    // Success means that a context was made in spite of the variable, so there is no failure to
    // look at.
    if (r.code == 0) GTEST_SKIP() << "this EGL does not go through glvnd";
    EXPECT_EQ(r.code, 1);
    // The script waits a second before its screenshot, yet no event is printed: the context is
    // needed before the game starts, not at the first picture.
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("GL"), std::string::npos) << r.err;
}
