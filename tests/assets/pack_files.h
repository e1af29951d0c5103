#pragma once
// Reading the generated pack in tests: where it is, PNG headers and pixels, running the
// generator.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "manifest/manifest.h"

namespace packtest {

// The pack the build generated (VELORINE_ASSETS overrides it).
std::string assetDir();

// The source tree's manifest and labels files.
inline std::string shippedManifestPath() {
    return VELORINE_MANIFEST_PATH;
}
inline std::string shippedLabelsPath() {
    return VELORINE_LABELS_PATH;
}
// The source tree's manifest; fails the calling test when it does not load.
const manifest::Manifest& shippedManifest();

struct PngInfo {
    bool valid = false;
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;                    // 6 = RGBA
    std::vector<std::string> chunkTypes;  // in file order
};
PngInfo readPngInfo(const std::filesystem::path& path);

struct Rgba8 {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // top row first
    std::uint8_t alphaAt(int x, int y) const {
        return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3];
    }
};
bool readPngPixels(const std::filesystem::path& path, Rgba8* out);

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);

// Runs the generator with these arguments (no shell); returns its exit status.
int runGenerator(const std::vector<std::string>& args);

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace packtest
