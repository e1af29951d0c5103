/*
 * Gives the pack tests their inputs: the pack's folder, the manifest, raw bytes, PNG headers and
 * pixels, a way to run the generator, and temporary folders. PNG chunks are walked by hand so that
 * a test can see which ones a file holds, while the pixels are decoded by libpng. Failures come
 * back as values, such as valid left false, a false return or -1, and it is for the caller to
 * assert on them.
 */
#include "pack_files.h"

#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

extern char** environ;

namespace packtest {

std::string assetDir() {
    const char* env = std::getenv("VELORINE_ASSETS");
    // A variable that is set but empty counts as unset.
    return env && *env ? env : VELORINE_BUILT_ASSET_DIR;
}

const manifest::Manifest& shippedManifest() {
    // Loading runs once, and a failure is added to the test that made that first call.
    static const std::optional<manifest::Manifest> loaded = [] {
        std::string error;
        auto m = manifest::loadManifest(packtest::shippedManifestPath(), &error);
        if (!m) ADD_FAILURE() << error;
        return m;
    }();
    static const manifest::Manifest empty;
    return loaded ? *loaded : empty;
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PngInfo readPngInfo(const std::filesystem::path& path) {
    PngInfo info;
    std::vector<std::uint8_t> b = readBytes(path);
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes are the 8-byte signature and an IHDR chunk: 4 for the length, 4 for the type, 13 of
    // data and 4 of CRC.
    if (b.size() < 33 || !std::equal(kSignature, kSignature + 8, b.begin())) return info;
    auto be32 = [&](size_t at) {
        return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
               (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
    };
    for (size_t at = 8; at + 12 <= b.size();) {
        std::uint32_t length = be32(at);
        std::string type(b.begin() + static_cast<long>(at) + 4,
                         b.begin() + static_cast<long>(at) + 8);
        info.chunkTypes.push_back(type);
        if (type == "IHDR" && length >= 13) {
            info.width = static_cast<int>(be32(at + 8));
            info.height = static_cast<int>(be32(at + 12));
            info.bitDepth = b[at + 16];
            info.colorType = b[at + 17];
        }
        // The 12 covers length, type and CRC, so IHDR at 8 with 13 bytes of data leads to the next
        // chunk at 33.
        at += 12 + static_cast<size_t>(length);
    }
    info.valid = !info.chunkTypes.empty() && info.chunkTypes.front() == "IHDR" &&
                 info.chunkTypes.back() == "IEND";
    return info;
}

bool readPngPixels(const std::filesystem::path& path, Rgba8* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    // The format must be set before this, as PNG_IMAGE_SIZE depends on it: RGBA takes 4 bytes a
    // pixel.
    out->pixels.assign(PNG_IMAGE_SIZE(image), 0);
    bool ok = png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

int runGenerator(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {VELORINE_ASSETGEN};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // These pointers lead into argv's strings, so argv must not change after this point.
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A generator ended by a signal gives -1, which no normal exit status can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velorine-pack-XXXXXX").string();
    // mkdtemp replaces the X's in place. On failure path_ stays empty and the destructor removes
    // nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace packtest
