// The manifest reader: the shipped list and the errors a mistyped line gives.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "manifest/manifest.h"
#include "pack_files.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The sound and particle counts are exact, so adding or dropping such a line in the shipped list
// means changing the number here. Pictures have only a lower bound.
TEST(Manifest, ShippedListLoadsWithEveryKind) {
    const manifest::Manifest& m = packtest::shippedManifest();
    ASSERT_FALSE(m.entries.empty());
    int pictures = 0, sounds = 0, particles = 0;
    for (const manifest::Entry& e : m.entries) {
        // Each accessor gives null for an entry of another kind, so each comparison adds 0 or 1.
        pictures += e.picture() != nullptr;
        sounds += e.sound() != nullptr;
        particles += e.particles() != nullptr;
    }
    EXPECT_GT(pictures, 800);
    EXPECT_EQ(sounds, 18);
    EXPECT_EQ(particles, 9);
    // A quoted name keeps its space.
    const manifest::Entry* pimple = m.find("DRWPimple Burst.mp3");
    ASSERT_NE(pimple, nullptr);
    ASSERT_NE(pimple->sound(), nullptr);
    EXPECT_EQ(pimple->sound()->kind, "pop");
    // No entry is skipped or merged when the names are collected.
    EXPECT_EQ(m.fileNames().size(), m.entries.size());
}

// Covers the optional parts of each kind of line as well: indentation, quotes, a sound without a
// frequency, and particle parameters left at their defaults.
TEST(Manifest, ParsesEachKindOfLine) {
    std::string error;
    auto m = manifest::parseManifest(
        "# comment\n"
        "\n"
        "Dot.png 32 16 #FF8000 particle\n"
        "  \"Two Words.mp3\" noise-loop 1.5 900\n"
        "Tap.mp3 tone 0.1\n"
        "Spark.plist burst Dot.png count=12 gravity=0,-50 color=#102030 blend=normal\n"
        "Flow.plist stream Dot.png duration=2\n",
        &error);
    ASSERT_TRUE(m) << error;
    EXPECT_THAT(m->fileNames(),
                ElementsAre("Dot.png", "Two Words.mp3", "Tap.mp3", "Spark.plist", "Flow.plist"));

    const manifest::Picture* dot = m->entries[0].picture();
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->width, 32);
    EXPECT_EQ(dot->height, 16);
    EXPECT_EQ(dot->color, (manifest::Color{0xFF, 0x80, 0x00}));
    EXPECT_EQ(m->entries[0].line, 3);

    EXPECT_DOUBLE_EQ(m->entries[1].sound()->hz, 900);
    // Tap.mp3 gives no frequency, and 0 stands for that. A written 0 is refused, as the bad lines
    // below show, so the two cannot be confused.
    EXPECT_DOUBLE_EQ(m->entries[2].sound()->hz, 0);

    const manifest::Particles* spark = m->entries[3].particles();
    ASSERT_NE(spark, nullptr);
    // The Spark line sets no duration, so this is the default of a burst.
    EXPECT_DOUBLE_EQ(spark->duration, 0.3);
    EXPECT_EQ(spark->count, 12);
    // gravity takes x and y with a comma between them; -50 is the second number.
    EXPECT_DOUBLE_EQ(spark->gravityY, -50);
    EXPECT_EQ(spark->color, (manifest::Color{0x10, 0x20, 0x30}));
    EXPECT_FALSE(spark->additive);
    // A stream emits forever whatever duration the line gives.
    EXPECT_DOUBLE_EQ(m->entries[4].particles()->duration, -1);
}

// One line the reader must refuse, and a part of the message it must give.
struct BadLine {
    const char* text;
    const char* problem;
};

class ManifestError : public ::testing::TestWithParam<BadLine> {};

TEST_P(ManifestError, NamesTheLineAndTheProblem) {
    std::string error;
    std::string text = std::string("Ok.png 10 10 #000000 flat\n") + GetParam().text + "\n";
    EXPECT_FALSE(manifest::parseManifest(text, &error));
    EXPECT_THAT(error, HasSubstr("line 2"));
    EXPECT_THAT(error, HasSubstr(GetParam().problem));
}

// Each line is meant to be wrong in one way only. The particle lines with a bad parameter name
// Ok.png, a picture that exists, so that the texture cannot be what is refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, ManifestError,
    ::testing::Values(BadLine{"A.png 0 10 #000000 flat", "bad picture size"},
                      BadLine{"A.png 10 x #000000 flat", "bad picture size"},
                      BadLine{"A.png 10 10 #00000 flat", "bad colour"},
                      BadLine{"A.png 10 10 #GG0000 flat", "bad colour"},
                      BadLine{"A.png 10 10 #000000 shiny", "unknown picture style"},
                      BadLine{"A.png 10 10 #000000", "a picture needs"},
                      BadLine{"Ok.png 10 10 #000000 flat", "listed twice"},
                      BadLine{"A.wav tone 1", "is not a .png, .mp3 or .plist"},
                      BadLine{"../A.png 10 10 #000000 flat", "bad file name"},
                      BadLine{"sub/A.png 10 10 #000000 flat", "bad file name"},
                      BadLine{"\"A B.mp3 tone 1", "unterminated quote"},
                      BadLine{"A.mp3 hum 1", "unknown sound kind"},
                      BadLine{"A.mp3 tone -1", "bad sound duration"},
                      BadLine{"A.mp3 tone 1 0", "bad frequency"},
                      BadLine{"A.plist fountain Ok.png", "unknown particle kind"},
                      BadLine{"A.plist burst Ok.png speed=fast", "bad particle parameter"},
                      BadLine{"A.plist burst Ok.png wind=3", "bad particle parameter"},
                      BadLine{"A.plist burst Gone.png", "is not a picture of the pack"},
                      BadLine{"A.plist burst Ok.mp3", "is not a .png"}));

TEST(Manifest, LoadNamesAnUnreadableFile) {
    std::string error;
    EXPECT_FALSE(manifest::loadManifest("/nonexistent/manifest.txt", &error));
    EXPECT_THAT(error, HasSubstr("/nonexistent/manifest.txt"));
}

// The result keeps manifest order, and a name with a space is reported without its quotes.
TEST(Manifest, MissingFilesListsAbsentAndNonRegularEntries) {
    std::string error;
    auto m = manifest::parseManifest(
        "A.png 4 4 #000000 flat\nB.png 4 4 #000000 flat\n\"C D.mp3\" tone 1\n", &error);
    ASSERT_TRUE(m) << error;
    packtest::TempDir dir;
    // One byte is enough: A.png is not reported, although it is no real picture, because contents
    // are not looked at.
    std::ofstream(dir.path() / "A.png") << "x";
    std::filesystem::create_directory(dir.path() / "B.png");  // a folder is not the picture
    EXPECT_THAT(manifest::missingFiles(*m, dir.path().string()), ElementsAre("B.png", "C D.mp3"));
    // A folder that does not exist gives the full list, not an error.
    EXPECT_THAT(manifest::missingFiles(*m, (dir.path() / "nowhere").string()),
                ElementsAre("A.png", "B.png", "C D.mp3"));
}

}  // namespace
