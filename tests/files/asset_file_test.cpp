// Pack files that are not what they claim: links to devices, pipes, folders, runaway sizes and
// pictures whose header asks for more than the engine takes. Each is refused at once, with a
// reason for the one warning, and nothing is allocated for it. Built twice: over the disk's
// back end, and over the browser's (VELORINE_WEB_FILES), which must be bounded the same way.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "engine/asset_file.h"
#include "engine/image.h"
#ifndef VELORINE_WEB_FILES
#include "engine/texture.h"
#endif

using namespace engine;

namespace {

namespace fs = std::filesystem;

#ifdef VELORINE_WEB_FILES
constexpr bool kWeb = true;
#else
constexpr bool kWeb = false;
#endif
// The server has only regular files: anything else is not on it.
const char* const kNotRegular = kWeb ? "missing" : "not a regular file";

class HostileFiles : public ::testing::Test {
  protected:
    HostileFiles() {
        dir = fs::temp_directory_path() / ("velorine-files-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~HostileFiles() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }

    fs::path dir;
};

struct Read {
    bool ok;
    std::vector<std::uint8_t> bytes;
    std::string why;
};

Read readWhole(const std::string& path, AssetKind kind) {
    Read r;
    r.ok = readAssetFile(path, kind, &r.bytes, &r.why);
    return r;
}

Read readHead(const std::string& path, AssetKind kind) {
    Read r;
    r.ok = readAssetHead(path, kind, 24, &r.bytes, &r.why);
    return r;
}

TEST_F(HostileFiles, OnlyRegularFilesWithinTheirKindsCapAreRead) {
    fs::create_symlink("/dev/zero", dir / "zero.plist");
    fs::create_directory(dir / "folder.png");
    std::ofstream(dir / "ok.plist") << "<plist/>";
    fs::create_symlink("ok.plist", dir / "link.plist");
    // Sparse: the size is there without the bytes.
    std::ofstream(dir / "huge.plist").close();
    ASSERT_EQ(::truncate(path("huge.plist").c_str(), off_t(kMaxParticleFileBytes) + 1), 0);
    const struct {
        const char* name;
        AssetKind kind;
        const char* why;  // nullptr: read
    } cases[] = {
        {"ok.plist", AssetKind::Particles, nullptr},
        {"link.plist", AssetKind::Particles, nullptr},  // links are followed
        {"zero.plist", AssetKind::Particles, kNotRegular},
        {"folder.png", AssetKind::Picture, kNotRegular},
        {"huge.plist", AssetKind::Particles, "larger than the 4 MiB a particle file may be"},
        {"absent.mp3", AssetKind::Sound, "missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Read& r : {readWhole(path(c.name), c.kind), readHead(path(c.name), c.kind)}) {
            EXPECT_EQ(r.ok, c.why == nullptr);
            if (c.why) {
                EXPECT_EQ(r.why, c.why);
                EXPECT_TRUE(r.bytes.empty());
            } else {
                EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), "<plist/>");
            }
        }
    }
    // The whole pack's largest picture is far inside its cap.
    EXPECT_GE(kMaxPictureFileBytes, std::size_t(kMaxPictureSide) * kMaxPictureSide);
}

#ifndef VELORINE_WEB_FILES
TEST_F(HostileFiles, APipeIsRefusedWithoutWaitingForAWriter) {
    for (AssetKind kind : {AssetKind::Picture, AssetKind::Particles}) {
        const std::string fifo = path("pipe");
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        auto read = std::async(std::launch::async, [&] { return readWhole(fifo, kind); });
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Let the stuck read go, so the test can end.
            const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (w >= 0) ::close(w);
            read.wait();
            FAIL() << "reading a pipe waited for a writer";
        }
        const Read r = read.get();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.why, "not a regular file");
    }
}
#endif

// A PNG signature and an IHDR chunk saying `w` x `h`, and nothing after: junk past the header.
std::vector<std::uint8_t> headerOnly(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(v >> s));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth, RGBA, ..., a CRC
    b.resize(68, 0);
    return b;
}

// 47 bytes whose text chunk claims 2 GB: refused before the decoder makes room for it.
TEST_F(HostileFiles, APictureWhoseChunkClaimsMoreThanTheFileIsRefusedAtOnce) {
    std::vector<std::uint8_t> b = headerOnly(32, 32);
    b.resize(29);  // the header's fields, then its right checksum, then the text chunk
    for (const int c : std::initializer_list<int>{0x73, 0x7a, 0x7a, 0xf4, 0x7a, 0x02, 0x89, 0x00,
                                                  't',  'E',  'X',  't',  'I',  'D',  'A',  0x18,
                                                  0xfe, 0x37, 0xb6, 0xc4, 0x7e, 0x02})
        b.push_back(std::uint8_t(c));
    // A memory limit under the claim: making room for it would fail the decode another way.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &old), 0);
    rlimit small = old;
    small.rlim_cur = std::min<rlim_t>(old.rlim_cur, rlim_t{1} << 30);
    const bool limited = ::setrlimit(RLIMIT_AS, &small) == 0;
    Image img;
    std::string why;
    const bool decoded = decodePng(b, &img, &why);
    if (limited) ::setrlimit(RLIMIT_AS, &old);
    EXPECT_FALSE(decoded);
    EXPECT_EQ(why, "a chunk runs past the end of the file");
}

TEST_F(HostileFiles, PicturesBeyondTheLimitAreRefusedFromTheirHeaderNamingIt) {
    const std::vector<std::uint8_t> junk = headerOnly(16384, 16384);
    std::ofstream(dir / "junk.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(junk.data()), std::streamsize(junk.size()));
    // A real, valid picture: one row far too wide, a few bytes compressed.
    Image wide{kMaxPictureSide + 1, 1, std::vector<std::uint8_t>((kMaxPictureSide + 1) * 4, 200)};
    ASSERT_TRUE(writePng(path("wide.png"), wide));
    Image fits{kMaxPictureSide, 1, std::vector<std::uint8_t>(kMaxPictureSide * 4, 200)};
    ASSERT_TRUE(writePng(path("fits.png"), fits));

    int w = 0, h = 0;
    std::string why;
    EXPECT_FALSE(readPngSize(path("junk.png"), &w, &h, &why));
    EXPECT_EQ(why, "16384 x 16384, beyond the 4096 px a side a picture may be");
    Image img;
    why.clear();
    EXPECT_FALSE(readPng(path("wide.png"), &img, &why));
    EXPECT_TRUE(img.empty());
    EXPECT_EQ(why, "4097 x 1, beyond the 4096 px a side a picture may be");
    EXPECT_TRUE(readPng(path("fits.png"), &img, &why));
    EXPECT_EQ(img.width, kMaxPictureSide);

#ifndef VELORINE_WEB_FILES
    // The game asks by name: null and one warning line that names the file and the limit.
    TextureCache cache(dir.string());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(cache.get("junk.png"), nullptr);
    EXPECT_EQ(cache.get("junk.png"), nullptr);
    EXPECT_NE(cache.get("fits.png"), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "warning: picture \"junk.png\": 16384 x 16384, beyond the 4096 px a side a "
              "picture may be\n");
#endif
}

}  // namespace
