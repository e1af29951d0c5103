// The generated pack: complete, byte-for-byte repeatable, and each file what the game reads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "manifest/manifest.h"
#include "pack_files.h"

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const manifest::Manifest& pack() {
    return packtest::shippedManifest();
}
fs::path packPath(const std::string& name) {
    return fs::path(packtest::assetDir()) / name;
}

TEST(Pack, HasEveryFileOfTheManifestAndNothingElse) {
    // Checks both directions: this call finds files that are listed but absent, and the loop below
    // finds files that are present but not listed.
    EXPECT_THAT(manifest::missingFiles(pack(), packtest::assetDir()), IsEmpty());
    std::set<std::string> listed;
    for (const std::string& n : pack().fileNames()) listed.insert(n);
    listed.insert("manifest.txt");  // the list itself goes with the pack, for the game
    for (const fs::directory_entry& f : fs::directory_iterator(packtest::assetDir()))
        EXPECT_TRUE(listed.count(f.path().filename().string())) << f.path() << " is not listed";
}

TEST(Pack, CopyWithFilesRemovedIsReportedByName) {
    packtest::TempDir copy;
    // Works on a copy, since the other tests read the built pack and must find it whole.
    fs::copy(packtest::assetDir(), copy.path(), fs::copy_options::recursive);
    for (const char* gone : {"PanNext.png", "DRWPimple Burst.mp3", "DRWCompPar.plist"})
        ASSERT_TRUE(fs::remove(copy.path() / gone)) << gone;
    // In manifest order, not in the order they were removed.
    EXPECT_THAT(manifest::missingFiles(pack(), copy.path().string()),
                ElementsAre("PanNext.png", "DRWPimple Burst.mp3", "DRWCompPar.plist"));
}

// Compares two packs file by file over the manifest's names, so extra files in either folder go
// unnoticed. readBytes() gives an empty vector for a file it cannot open; without the emptiness
// check, a file missing from both folders would pass as equal. The ASSERT leaves only this helper,
// not the calling test.
void expectSameFiles(const fs::path& a, const fs::path& b) {
    for (const std::string& name : pack().fileNames()) {
        SCOPED_TRACE(name);
        std::vector<std::uint8_t> left = packtest::readBytes(a / name);
        ASSERT_FALSE(left.empty());
        EXPECT_TRUE(left == packtest::readBytes(b / name));
    }
}

TEST(Pack, IsByteIdenticalAcrossRuns) {
    packtest::TempDir first, second;
    const std::string manifestPath = packtest::shippedManifestPath();
    // Different worker counts: the result must not depend on which thread drew what.
    ASSERT_EQ(packtest::runGenerator({"--manifest", manifestPath, "--out", first.path().string(),
                                      "--font", VELORINE_TEST_FONT, "--jobs", "2"}),
              0);
    ASSERT_EQ(packtest::runGenerator({"--manifest", manifestPath, "--out", second.path().string(),
                                      "--font", VELORINE_TEST_FONT, "--jobs", "5"}),
              0);
    expectSameFiles(first.path(), second.path());
    // The pack in assetDir() has to match as well, so it must have been made from the same
    // manifest and with a font that draws the same.
    expectSameFiles(first.path(), packtest::assetDir());

    // A rerun over an old pack drops what the manifest no longer lists.
    std::ofstream(first.path() / "Retired.png") << "old";
    // An unlisted file that must survive: --prune is expected to remove the old picture but leave
    // this text file alone, so it does not simply empty the folder of unlisted names.
    std::ofstream(first.path() / "notes.txt") << "not ours";
    ASSERT_EQ(packtest::runGenerator({"--manifest", manifestPath, "--out", first.path().string(),
                                      "--font", VELORINE_TEST_FONT, "--prune"}),
              0);
    EXPECT_FALSE(fs::exists(first.path() / "Retired.png"));
    EXPECT_TRUE(fs::exists(first.path() / "notes.txt"));
    EXPECT_THAT(manifest::missingFiles(pack(), first.path().string()), IsEmpty());
}

TEST(Pack, GeneratorRefusesABrokenManifestAndAMissingFont) {
    packtest::TempDir dir;
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before the generator reads it.
    std::ofstream(dir.path() / "bad.txt") << "A.png 10 10 #000000 shiny\n";
    // Exit status 1 stands for input that was given but cannot be used, here a bad manifest line
    // and then a missing font. Leaving out --manifest altogether gives 2.
    EXPECT_EQ(packtest::runGenerator({"--manifest", (dir.path() / "bad.txt").string(), "--out",
                                      (dir.path() / "out").string()}),
              1);
    EXPECT_EQ(packtest::runGenerator({"--manifest", packtest::shippedManifestPath(), "--out",
                                      (dir.path() / "out").string(), "--font", "/nonexistent.ttf"}),
              1);
    EXPECT_EQ(packtest::runGenerator({"--out", (dir.path() / "out").string()}), 2);
}

TEST(Pack, PicturesAreRgbaPngsOfTheirManifestSizeWithoutTimestamps) {
    for (const manifest::Entry& e : pack().entries) {
        const manifest::Picture* p = e.picture();
        // picture() is null for the sounds and particle files, which other tests cover.
        if (!p) continue;
        SCOPED_TRACE(e.name);
        packtest::PngInfo info = packtest::readPngInfo(packPath(e.name));
        // When valid is false the sizes may still be zero, so the test stops here instead of
        // adding misleading mismatches.
        ASSERT_TRUE(info.valid);
        EXPECT_EQ(info.width, p->width);
        EXPECT_EQ(info.height, p->height);
        EXPECT_EQ(info.bitDepth, 8);
        EXPECT_EQ(info.colorType, 6);
        // These chunk types carry a modification time or free text. None may appear, since a time
        // of writing would make two runs differ.
        for (const char* stamp : {"tIME", "tEXt", "zTXt", "iTXt"})
            EXPECT_EQ(std::count(info.chunkTypes.begin(), info.chunkTypes.end(), stamp), 0);
    }
}

// What a player sees of a card: its average colour.
std::array<double, 3> meanColor(const packtest::Rgba8& img) {
    // Adds up red, green and blue over all pixels and divides by the pixel count, leaving alpha
    // out. Two pixels with red 0 and 200 give a mean red of 100. The picture must have at least
    // one pixel, or the division has no meaning.
    std::array<double, 3> sum{};
    for (size_t i = 0; i < img.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c) sum[c] += img.pixels[i + c];
    double n = static_cast<double>(img.pixels.size() / 4);
    return {sum[0] / n, sum[1] / n, sum[2] / n};
}

TEST(Pack, RingCardsAreClearlyDifferent) {
    std::vector<packtest::Rgba8> cards(9);
    // The ASSERT stops the test at the first card that cannot be read, so the comparisons below
    // never work on an empty picture.
    for (int k = 0; k <= 8; ++k)
        ASSERT_TRUE(
            packtest::readPngPixels(packPath("MGRing" + std::to_string(k) + ".png"), &cards[k]));
    for (int a = 0; a <= 8; ++a) {
        // Starting at a + 1 takes each pair once and never a card with itself: 36 pairs for the
        // nine cards.
        for (int b = a + 1; b <= 8; ++b) {
            SCOPED_TRACE("MGRing" + std::to_string(a) + " vs MGRing" + std::to_string(b));
            ASSERT_EQ(cards[a].width, cards[b].width);
            EXPECT_NE(cards[a].pixels, cards[b].pixels);
            auto ca = meanColor(cards[a]), cb = meanColor(cards[b]);
            // This is the straight-line distance between the two mean colours, on the 0 to 255
            // scale. Greys of 100 and 120 are about 34.6 apart and pass; greys of 100 and 117 are
            // about 29.4 apart and fail. Cards that differ only in small details therefore fail,
            // even though their pixels are not equal.
            double distance = std::hypot(ca[0] - cb[0], ca[1] - cb[1], ca[2] - cb[2]);
            EXPECT_GT(distance, 30) << "too alike to tell apart at a glance";
        }
    }
}

TEST(Pack, BrushAndParticleDotFadeFromOpaqueMiddleToClearEdge) {
    for (const char* name : {"Back_brush.png", "particle.png"}) {
        SCOPED_TRACE(name);
        packtest::Rgba8 img;
        ASSERT_TRUE(packtest::readPngPixels(packPath(name), &img));
        // The checks follow the row through the middle, from the centre to the left edge. The
        // right half and the other rows are not looked at, apart from the corner.
        int cx = img.width / 2, cy = img.height / 2;
        EXPECT_GE(img.alphaAt(cx, cy), 240);
        EXPECT_EQ(img.alphaAt(0, 0), 0);
        EXPECT_EQ(img.alphaAt(0, cy), 0);
        // Falls off steadily along a radius.
        for (int x = cx; x > 0; --x) EXPECT_LE(img.alphaAt(x - 1, cy), img.alphaAt(x, cy));
        // Rules out a small dot with a hard edge, which would also pass the checks above. In a
        // picture 64 wide cx is 32, so the pixel at x 17, about halfway out, must still have some
        // alpha.
        EXPECT_GT(img.alphaAt(cx / 2 + 1, cy), 0);
    }
}

bool fullyOpaque(const packtest::Rgba8& img) {
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the steps of 4. A picture
    // without pixels counts as opaque, so callers check first that reading succeeded.
    for (size_t i = 3; i < img.pixels.size(); i += 4)
        if (img.pixels[i] != 255) return false;
    return true;
}

// Covers are drawn from these; a see-through pixel would show the treated layer underneath
// before the player has rubbed there.
TEST(Pack, PicturesOfOpaqueStylesHaveNoSeeThroughPixel) {
    for (const manifest::Entry& e : pack().entries) {
        const manifest::Picture* p = e.picture();
        if (!p) continue;
        // Any style whose name begins with "ring" is included, so a new ring variant is checked
        // without a change here. Another opaque style has to be added to this list by hand.
        bool opaqueStyle = p->style == "flat" || p->style == "mask" || p->style == "cardback" ||
                           p->style.starts_with("ring");
        if (!opaqueStyle) continue;
        SCOPED_TRACE(e.name);
        packtest::Rgba8 img;
        ASSERT_TRUE(packtest::readPngPixels(packPath(e.name), &img));
        EXPECT_TRUE(fullyOpaque(img));
    }
    // The loop above tests pixels only for the styles it knows. Requiring "flat" for these
    // pictures makes sure that they were among those tested, and that a change of style in the
    // manifest does not quietly drop them.
    for (const char* drawnIntoCover :
         {"HandM_BG.png", "HandM_Char.png", "HldBG.png", "HldBed.png", "HldGirl.png", "HldBoy.png",
          "SpaBg.png", "Spa_Char.png", "BSpaBg.png", "BSpa_Char.png"}) {
        const manifest::Entry* e = pack().find(drawnIntoCover);
        ASSERT_NE(e, nullptr) << drawnIntoCover;
        EXPECT_EQ(e->picture()->style, "flat") << drawnIntoCover;
    }
}

// The full set of keys a particle file must have. The test compares the count as well as the
// names, so a key added to the files or dropped from them must be changed here too. Order does not
// matter.
const char* const kParticleKeys[] = {"maxParticles",
                                     "duration",
                                     "emitterType",
                                     "angle",
                                     "angleVariance",
                                     "speed",
                                     "speedVariance",
                                     "gravityx",
                                     "gravityy",
                                     "radialAcceleration",
                                     "radialAccelVariance",
                                     "tangentialAcceleration",
                                     "tangentialAccelVariance",
                                     "particleLifespan",
                                     "particleLifespanVariance",
                                     "startParticleSize",
                                     "startParticleSizeVariance",
                                     "finishParticleSize",
                                     "finishParticleSizeVariance",
                                     "sourcePositionVariancex",
                                     "sourcePositionVariancey",
                                     "startColorRed",
                                     "startColorGreen",
                                     "startColorBlue",
                                     "startColorAlpha",
                                     "startColorVarianceRed",
                                     "startColorVarianceGreen",
                                     "startColorVarianceBlue",
                                     "startColorVarianceAlpha",
                                     "finishColorRed",
                                     "finishColorGreen",
                                     "finishColorBlue",
                                     "finishColorAlpha",
                                     "finishColorVarianceRed",
                                     "finishColorVarianceGreen",
                                     "finishColorVarianceBlue",
                                     "finishColorVarianceAlpha",
                                     "rotationStart",
                                     "rotationStartVariance",
                                     "rotationEnd",
                                     "rotationEndVariance",
                                     "maxRadius",
                                     "maxRadiusVariance",
                                     "minRadius",
                                     "rotatePerSecond",
                                     "rotatePerSecondVariance",
                                     "blendFuncSource",
                                     "blendFuncDestination",
                                     "textureFileName"};

// The desktop's hicolor theme, the window and the web app's manifest all take these names.
TEST(Pack, IconsAreSquarePngsAtEverySizeTheDesktopAndTheWebAsk) {
    struct Icon {
        std::string name;
        int size;
        bool maskable;
    };
    std::vector<Icon> icons;
    // The plain and the maskable icons differ in file name and in the flag, which picks the check
    // made on their pixels. 192 and 512 are needed in both forms.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 180, 192, 256, 512})
        icons.push_back({"velorine-" + std::to_string(size) + ".png", size, false});
    for (int size : {192, 512})
        icons.push_back({"velorine-maskable-" + std::to_string(size) + ".png", size, true});
    for (const Icon& icon : icons) {
        SCOPED_TRACE(icon.name);
        packtest::Rgba8 img;
        ASSERT_TRUE(packtest::readPngPixels(fs::path(VELORINE_BUILT_ICON_DIR) / icon.name, &img));
        // The size must be asserted before any pixel is looked at: the coordinates below come from
        // icon.size, and alphaAt() does no range check, so a smaller picture would be read outside
        // its buffer.
        ASSERT_EQ(img.width, icon.size);
        ASSERT_EQ(img.height, icon.size);
        // For the 16-pixel icon, last is 15 and mid is 8.
        const int last = icon.size - 1, mid = icon.size / 2;
        // A launcher crops maskable icons itself, so they fill the square; the others have
        // rounded, clear corners and an opaque middle.
        if (icon.maskable) {
            EXPECT_TRUE(fullyOpaque(img));
        } else {
            const int corners[][2] = {{0, 0}, {last, 0}, {0, last}, {last, last}};
            for (const auto& corner : corners)
                EXPECT_EQ(img.alphaAt(corner[0], corner[1]), 0) << corner[0] << "," << corner[1];
            EXPECT_EQ(img.alphaAt(mid, mid), 255);
        }
    }
}

TEST(Pack, ParticleFilesArePlistDictsNamingAPackTexture) {
    int bursts = 0, streams = 0;
    for (const manifest::Entry& e : pack().entries) {
        if (!e.particles()) continue;
        SCOPED_TRACE(e.name);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(packPath(e.name).c_str()));
        pugi::xml_node dict = doc.child("plist").child("dict");
        ASSERT_TRUE(dict);

        // In a plist dict each key is followed by its value as the next sibling, so the map leads
        // from a key's text to the element after it. The nodes are handles into doc, which has to
        // stay alive while they are used.
        std::map<std::string, pugi::xml_node> values;
        for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
            values[key.text().get()] = key.next_sibling();
        // The same number of keys, together with every listed key being found below, means that
        // the file has no others.
        EXPECT_EQ(values.size(), std::size(kParticleKeys));
        for (const char* key : kParticleKeys) {
            ASSERT_TRUE(values.count(key)) << key;
            std::string type = values[key].name();
            // The element's name is the value's type. The texture is a string; maxParticles,
            // emitterType and the two blendFunc keys are integers; everything else is a real, even
            // when its value is whole. key is a plain C string, so it is compared with a
            // std::string to match the text and not the pointer.
            std::string want = key == std::string("textureFileName") ? "string"
                               : key == std::string("maxParticles") ||
                                       key == std::string("emitterType") ||
                                       std::string(key).starts_with("blendFunc")
                                   ? "integer"
                                   : "real";
            EXPECT_EQ(type, want) << key;
        }

        std::string texture = values["textureFileName"].text().get();
        const manifest::Entry* t = pack().find(texture);
        // The texture must be a picture in the manifest as well as a file on disk; a name that
        // leads to a sound would pass the first check but not the second.
        ASSERT_NE(t, nullptr) << texture;
        EXPECT_NE(t->picture(), nullptr);
        EXPECT_TRUE(fs::is_regular_file(packPath(texture)));

        EXPECT_GT(values["maxParticles"].text().as_int(), 0);
        EXPECT_GT(values["particleLifespan"].text().as_double(), 0);
        double duration = values["duration"].text().as_double();
        // A burst must stop by itself within half a second. Every other kind counts as a stream
        // and needs a duration of -1, which in this particle format means that it runs until
        // stopped.
        if (e.particles()->kind == "burst") {
            ++bursts;
            EXPECT_GT(duration, 0);
            EXPECT_LE(duration, 0.5);
        } else {
            ++streams;
            EXPECT_EQ(duration, -1);
        }
    }
    // Without these minimums the test would pass on a manifest that lists no particle files at
    // all.
    EXPECT_GE(bursts, 2);   // the completion sparkles
    EXPECT_GE(streams, 7);  // shower, steam, drier, spray and the three pours
}

// MPEG-2 layer III frames at 22050 Hz, mono: the frame header fields and 576 samples a frame.
struct Mp3Scan {
    bool ok = false;
    int frames = 0;
    std::string problem;
};

// Walks the file from frame to frame, working out each frame's length from its header to find the
// next one. It stops at the first header that does not fit and says why in problem; ok is set only
// when the frames fill the file exactly. The sound data itself is not decoded.
Mp3Scan scanMp3(const std::vector<std::uint8_t>& b) {
    // Indexed by the upper four bits of a frame's third byte: 0x80 gives entry 8, which is 64
    // kbit/s. The first and last entries are 0 and are refused below.
    static const int kKbps[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    Mp3Scan scan;
    size_t at = 0;
    while (at + 4 <= b.size()) {
        // The mask ignores the lowest bit, which tells whether a checksum follows the header, so
        // both 0xF2 and 0xF3 are accepted as the second byte.
        if (b[at] != 0xFF || (b[at + 1] & 0xFE) != 0xF2) {
            scan.problem = "no MPEG-2 layer III frame at byte " + std::to_string(at);
            return scan;
        }
        int bitrate = kKbps[b[at + 2] >> 4];
        int rateIndex = (b[at + 2] >> 2) & 3;
        int padding = (b[at + 2] >> 1) & 1;
        int channelMode = b[at + 3] >> 6;
        // For MPEG-2, rate index 0 is 22050 Hz, and channel mode 3 is mono. A bitrate of 0 has to
        // be refused as well: the length below would come out as 0 or 1, and at 0 the loop would
        // never move on.
        if (rateIndex != 0 || channelMode != 3 || bitrate == 0) {
            scan.problem = "frame " + std::to_string(scan.frames) + " is not 22050 Hz mono";
            return scan;
        }
        // 576 samples are 72 bytes for each bit per sample, and the 1000 of kbit makes that 72000.
        // At 64 kbit/s, 72000 * 64 / 22050 is 208 after rounding down, or 209 with the padding
        // byte.
        at += static_cast<size_t>(72000 * bitrate / 22050 + padding);
        ++scan.frames;
    }
    // A last frame that is cut short carries at beyond the end, and one to three stray bytes leave
    // it before the end, so both fail. An empty file fails for having no frames.
    scan.ok = at == b.size() && scan.frames > 0;
    if (!scan.ok) scan.problem = "trailing bytes after the last frame";
    return scan;
}

TEST(Pack, SoundsAreUntaggedMonoMp3sOfTheirLength) {
    for (const manifest::Entry& e : pack().entries) {
        const manifest::Sound* s = e.sound();
        if (!s) continue;
        SCOPED_TRACE(e.name);
        std::vector<std::uint8_t> bytes = packtest::readBytes(packPath(e.name));
        // The ID3v1 check looks 128 bytes back from the end, so the file must be longer than that.
        ASSERT_GT(bytes.size(), 128u);
        EXPECT_FALSE(bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') << "ID3v2 tag";
        EXPECT_FALSE(std::equal(bytes.end() - 128, bytes.end() - 125, "TAG")) << "ID3v1 tag";
        Mp3Scan scan = scanMp3(bytes);
        ASSERT_TRUE(scan.ok) << scan.problem;
        // Each frame holds 576 samples, about 0.026 s. A sound listed as one second needs 39
        // frames, or 1.019 s, since 38 give only 0.993; up to 45 frames, or 1.176 s, stay within
        // the allowance.
        double seconds = scan.frames * 576.0 / 22050;
        EXPECT_GE(seconds, s->seconds);
        EXPECT_LE(seconds, s->seconds + 0.2);  // the encoder's delay and last frame
    }
    // This checks the length listed in the manifest; the loop above has tied the file's real
    // length to it.
    EXPECT_GE(pack().find("BGMUSIC.mp3")->sound()->seconds, 4);
}

}  // namespace
