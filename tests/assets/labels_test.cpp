// The labels beside the manifest: one for every file of the pack, numbers filled in, the errors
// a mistyped line gives, and where a label goes on its picture.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "manifest/labels.h"
#include "manifest/manifest.h"
#include "pack_files.h"

namespace {

using ::testing::HasSubstr;

// Reads the labels file once and shares it among the tests. If it does not load, the error is
// reported on that first call and an empty set is returned, so callers still have a valid
// reference.
const manifest::Labels& shippedLabels() {
    static const manifest::Labels labels = [] {
        std::string error;
        auto l = manifest::loadLabels(packtest::shippedLabelsPath(), &error);
        EXPECT_TRUE(l) << error;
        return l.value_or(manifest::Labels{});
    }();
    return labels;
}

TEST(Labels, EveryFileOfThePackHasOneInAPlayersWords) {
    for (const manifest::Entry& e : packtest::shippedManifest().entries) {
        // find() gives nothing when no rule matches, so the ASSERT must come before label is
        // dereferenced.
        const std::optional<manifest::Label> label = shippedLabels().find(e.name);
        ASSERT_TRUE(label) << e.name << " has no label";
        EXPECT_FALSE(label->text.empty()) << e.name;
        // Not the file name again.
        EXPECT_NE(label->text + e.name.substr(e.name.rfind('.')), e.name);
        // A brace left in the text means a placeholder was never replaced by its number.
        EXPECT_EQ(label->text.find('{'), std::string::npos) << e.name << ": " << label->text;
    }
    // Every rule is used by some file: none is misspelt or left over.
    for (const manifest::LabelRule& r : shippedLabels().rules) {
        bool used = false;
        for (const manifest::Entry& e : packtest::shippedManifest().entries) {
            // The rule is tried in a set of its own, because in the full set an earlier match
            // would win and hide it. A rule that is always beaten by earlier ones therefore still
            // counts as used.
            const manifest::Labels one{{r}};
            used = used || one.find(e.name);
        }
        EXPECT_TRUE(used) << "line " << r.line << ": " << r.pattern << " names no file";
    }
}

TEST(Labels, PatternsFillInTheirNumbersAndTheFirstMatchWins) {
    std::string error;
    // Btn_0.png fits both of the first two rules. It must get the text of the first and no place,
    // while Btn_12.png falls through to the second and takes 12 as {1}. Quotes let a file name
    // contain a space.
    const auto labels = manifest::parseLabels(
        "# comment\n"
        "Btn_0.png \"plain button\"\n"
        "Btn_{n}.png top \"button {1}\"\n"
        "Obj{n}_{n}.png face \"set {1}, item {2}\"\n"
        "\"Two words.mp3\" \"a sound\"\n",
        &error);
    ASSERT_TRUE(labels) << error;
    const struct {
        const char* name;
        const char* text;
        const char* shape;
        const char* place;
    } cases[] = {
        {"Btn_0.png", "plain button", "", ""},
        {"Btn_12.png", "button 12", "", "top"},
        {"Obj3_10.png", "set 3, item 10", "face", ""},
        {"Two words.mp3", "a sound", "", ""},
    };
    for (const auto& c : cases) {
        const std::optional<manifest::Label> l = labels->find(c.name);
        ASSERT_TRUE(l) << c.name;
        EXPECT_EQ(l->text, c.text);
        EXPECT_EQ(l->shape, c.shape);
        EXPECT_EQ(l->place, c.place);
    }
    // A pattern has to match the whole name and {n} needs at least one digit: Btn_.png has none,
    // Btn_x.png has a letter, Obj3.png lacks the second number and Btn_1.png.png has text left
    // over.
    for (const char* none : {"Btn_.png", "Btn_x.png", "Obj3.png", "Btn_1.png.png"})
        EXPECT_FALSE(labels->find(none)) << none;
}

TEST(Labels, AMistypedLineIsNamedWithItsProblem) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"A.png\n", "line 1: a label needs"},
        {"\n\nA.png label\n", "line 3: a label needs"},
        {"A.png \"unterminated\n", "unterminated quote"},
        {"A.png blob \"x\"\n", "unknown shape or place 'blob'"},
        {"A.png face hand \"x\"\n", "unknown shape or place 'hand'"},
        {"A.png \"\"\n", "a label needs"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(manifest::parseLabels(c.text, &error)) << c.text;
        EXPECT_THAT(error, HasSubstr(c.problem)) << c.text;
    }
    std::string error;
    // A file that cannot be opened is reported through the same error string, with its path.
    EXPECT_FALSE(manifest::loadLabels("/nonexistent/labels.txt", &error));
    EXPECT_THAT(error, HasSubstr("/nonexistent/labels.txt"));
}

TEST(Labels, BandsLieInsideThePictureAtTheEdgeTheyBelongTo) {
    using manifest::Label;
    using manifest::Picture;
    // An empty band means that no label is drawn on the picture. For those rows the top column is
    // not looked at, since the loop moves on first.
    const struct {
        const char* what;
        Picture picture;
        Label label;
        bool empty, top;
    } cases[] = {
        {"a button", {200, 110, {}, "flat"}, {"Play", "", ""}, false, false},
        {"a frame", {440, 540, {}, "frame"}, {"border", "", ""}, false, true},
        {"a frame asked for the bottom",
         {380, 480, {}, "frame"},
         {"o", "", "bottom"},
         false,
         false},
        {"a background", {768, 1024, {}, "flat"}, {"cafe", "", ""}, false, true},
        {"an arrow", {100, 90, {}, "flat"}, {"page arrow", "arrow", ""}, true, false},
        {"make-up worn on the face", {240, 56, {}, "frame"}, {"blush", "worn", ""}, true, false},
        {"dirt over a face", {300, 330, {}, "speckle"}, {"dirt", "", ""}, true, false},
        {"a pimple", {48, 40, {}, "flat"}, {"pimple", "", ""}, true, false},
    };
    for (const auto& c : cases) {
        const manifest::PixelBox b = manifest::labelBand(c.picture, c.label);
        EXPECT_EQ(b.empty(), c.empty) << c.what;
        if (b.empty()) continue;
        // The four checks keep the band within the picture on every side, touching the edge
        // allowed.
        EXPECT_GE(b.x, 0) << c.what;
        EXPECT_GE(b.y, 0) << c.what;
        EXPECT_LE(b.x + b.width, c.picture.width) << c.what;
        EXPECT_LE(b.y + b.height, c.picture.height) << c.what;
        EXPECT_LE(b.height, 28) << c.what << ": a label stays small";
        // Compares the band's middle with the picture's. In the frame 540 high, a band 28 high at
        // y 0 has its middle at 14, below 270, so it counts as top; in the one 480 high, a band at
        // y 452 has it at 466, not below 240, so it counts as bottom.
        EXPECT_EQ(b.y + b.height / 2 < c.picture.height / 2, c.top) << c.what;
    }
}

}  // namespace
