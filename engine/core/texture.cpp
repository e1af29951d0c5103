#include "engine/texture.h"

#include <condition_variable>
#include <mutex>

#include <algorithm>
#include <sstream>

#include "engine/asset_file.h"
#include "engine/pixel_glyphs.h"
#include "engine/printable.h"
#include "engine/renderer.h"
#include "parallel.h"

namespace engine {
namespace {
std::uint64_t& lastTextureId() {
    // Ids only need to be unique for the renderers' GPU copies.
    static std::uint64_t last = 0;
    return last;
}
std::uint64_t nextTextureId() {
    return ++lastTextureId();
}

// A plain card in the picture's place: light grey, a darker rim and its name, so a button whose
// picture is missing still shows where it is and what it is.
Image placeholderPicture(const std::string& name, int width, int height) {
    Image img{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    const auto paint = [&img](int x, int y, std::uint8_t grey) {
        std::uint8_t* p = &img.rgba[(std::size_t(y) * img.width + x) * 4];
        p[0] = p[1] = p[2] = grey;
        p[3] = 255;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            paint(x, y, x < 2 || y < 2 || x >= width - 2 || y >= height - 2 ? 120 : 214);
    const std::string label =
        name.size() > 4 && name.ends_with(".png") ? name.substr(0, name.size() - 4) : name;
    const int columns = int(label.size()) * (kGlyphColumns + 1) - 1;
    const int square = std::min({4, (width - 8) / std::max(columns, 1), (height - 8) / kGlyphRows});
    if (label.empty() || square < 1) return img;
    const int left = (width - columns * square) / 2, top = (height - kGlyphRows * square) / 2;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const Glyph* g = glyphOf(label[i]);
        if (!g) continue;
        for (int row = 0; row < kGlyphRows; ++row)
            for (int col = 0; col < kGlyphColumns; ++col)
                if ((*g)[std::size_t(row)] >> (kGlyphColumns - 1 - col) & 1)
                    for (int dy = 0; dy < square; ++dy)
                        for (int dx = 0; dx < square; ++dx)
                            paint(left + (int(i) * (kGlyphColumns + 1) + col) * square + dx,
                                  top + row * square + dy, 60);
    }
    return img;
}

}  // namespace

Texture::Texture(std::string name, std::string path, int width, int height)
    : name_(std::move(name)),
      path_(std::move(path)),
      width_(width),
      height_(height),
      id_(nextTextureId()) {}

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(width), height_(height), id_(nextTextureId()) {
    decoded_ = true;
}

RefPtr<Texture> Texture::placeholder(std::string name, int width, int height) {
    RefPtr<Texture> t = make<Texture>(std::move(name), std::string(), width, height);
    t->placeholder_ = true;
    t->warned_ = true;  // the cache said it was missing
    return t;
}

Texture::~Texture() = default;

std::uint64_t Texture::newestId() {
    return lastTextureId();
}

const Image& Texture::pixels() {
    if (!decoded_) {
        std::string why;
        decoded(!placeholder_ && readPng(path_, &pixels_, &why), why);
    }
    return pixels_;
}

// A file that will not decode says so once, however often it is decoded again, and shows as a
// placeholder.
void Texture::decoded(bool ok, const std::string& why) {
    decoded_ = true;
    if (ok) return;
    pixels_ = placeholderPicture(name_, width_, height_);
    if (warned_) return;
    warned_ = true;
    warnAsset("picture", name_, why);
}

void Texture::releasePixels() {
    if (isRenderTarget()) return;
    decoded_ = false;
    pixels_ = Image{};
}

void decodeSideBySide(const std::vector<RefPtr<Texture>>& pictures,
                      const std::function<void(Texture*)>& use) {
    // Pixels decoded and not yet used, at most: the decoding's own cost in memory.
    constexpr std::size_t kInFlight = 16 << 20;
    constexpr std::size_t kWorkers = 8;
    struct Job {
        Texture* texture = nullptr;
        bool ahead = false;  // not decoded before
        bool ok = false;
        std::size_t bytes = 0;
        std::vector<std::uint8_t> file;
        std::string why;
        bool taken = false;  // its room counts against kInFlight
        bool ready = false;  // decoded, or with nothing to decode
    };
    // The files are read and the pixels given room here: memory a helper thread allocates
    // would stay with it.
    std::vector<Job> jobs(pictures.size());
    std::size_t toDecode = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        Job& job = jobs[i];
        Texture* t = job.texture = pictures[i].get();
        job.ahead = !t->decoded_ && !t->placeholder_;
        if (job.ahead) {
            job.ok = readAssetFile(t->path_, AssetKind::Picture, &job.file, &job.why);
            job.bytes = std::size_t(t->width_) * std::size_t(t->height_) * 4;
            if (job.ok) t->pixels_.rgba.reserve(job.bytes), ++toDecode;
        }
        job.ready = !(job.ahead && job.ok);
    }

    // Helpers take the pictures in order while the room allows; the caller uses them in the
    // same order as they come, and decodes the next one itself when no helper has.
    std::mutex m;
    std::condition_variable changed;
    std::size_t next = 0;
    std::size_t inFlight = 0;
    const auto skipReady = [&] {
        while (next < jobs.size() && jobs[next].ready) ++next;
    };
    const auto decode = [&](std::unique_lock<std::mutex>& lock, Job& job) {
        ++next;
        job.taken = true;
        inFlight += job.bytes;
        lock.unlock();
        job.ok = decodePng(job.file, &job.texture->pixels_, &job.why);
        job.file = {};
        lock.lock();
        job.ready = true;
        changed.notify_all();
    };
    const auto help = [&] {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            skipReady();
            if (next >= jobs.size()) return;
            Job& job = jobs[next];
            if (inFlight > 0 && inFlight + job.bytes > kInFlight) {
                changed.wait(lock);
                continue;
            }
            decode(lock, job);
        }
    };
    Helpers helpers(workerCount(toDecode, kWorkers) - 1, help);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        Job& job = jobs[i];
        {
            std::unique_lock<std::mutex> lock(m);
            skipReady();
            if (!job.ready && next == i) decode(lock, job);
            changed.wait(lock, [&job] { return job.ready; });
        }
        if (job.ahead) job.texture->decoded(job.ok, job.why);
        use(job.texture);
        if (job.taken) {
            std::lock_guard<std::mutex> lock(m);
            inFlight -= job.bytes;
            changed.notify_all();
        }
    }
}

bool uploadWanted(Renderer& r) {
    const std::vector<RefPtr<Texture>> wanted = r.takeWanted();
    if (wanted.empty()) return false;
    decodeSideBySide(wanted, [&r](Texture* t) {
        // The GPU copy is the one kept.
        r.upload(t, t->pixels());
        t->releasePixels();
    });
    return true;
}

TextureCache::TextureCache(std::string assetDir) : dir_(std::move(assetDir)) {}
TextureCache::~TextureCache() = default;

std::string TextureCache::pathOf(const std::string& name) const {
    if (dir_.empty()) return name;
    return dir_ + "/" + name;
}

RefPtr<Texture> TextureCache::get(const std::string& name) {
    if (name.empty()) return nullptr;
    requested_.insert(name);
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    RefPtr<Texture> t;
    if (!missing_.count(name)) {
        int w = 0, h = 0;
        std::string why = "not a plain file name";
        if (isPlainAssetName(name) && readPngSize(pathOf(name), &w, &h, &why)) {
            t = make<Texture>(name, pathOf(name), w, h);
        } else {
            missing_.insert(name);
            warnAsset("picture", name, why);
        }
    }
    if (!t) t = placeholderFor(name);
    if (t) cache_.emplace(name, t);
    return t;
}

RefPtr<Texture> TextureCache::placeholderFor(const std::string& name) {
    if (!manifestRead_) {
        manifestRead_ = true;
        // Without a manifest a missing picture has no size, and its sprite none either.
        std::vector<std::uint8_t> bytes;
        std::string why;
        if (readAssetFile(pathOf("manifest.txt"), AssetKind::Manifest, &bytes, &why)) {
            std::istringstream lines(std::string(bytes.begin(), bytes.end()));
            for (std::string line; std::getline(lines, line);) {
                std::istringstream words(line);
                std::string file;
                if (words.peek() == '"') {
                    words.get();
                    std::getline(words, file, '"');
                } else {
                    words >> file;
                }
                int w = 0, h = 0;
                if (file.ends_with(".png") && words >> w >> h && w > 0 && h > 0 &&
                    w <= kMaxPictureSide && h <= kMaxPictureSide)
                    manifestSizes_.emplace(file, std::make_pair(w, h));
            }
        }
    }
    auto it = manifestSizes_.find(name);
    if (it == manifestSizes_.end()) return nullptr;
    return Texture::placeholder(name, it->second.first, it->second.second);
}

void TextureCache::purgeUnused() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second->referenceCount() == 1)
            it = cache_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
