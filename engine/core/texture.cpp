#include "engine/texture.h"

#include <algorithm>

#include "engine/asset_file.h"
#include "engine/printable.h"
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

Texture::~Texture() = default;

std::uint64_t Texture::newestId() {
    return lastTextureId();
}

const Image& Texture::pixels() {
    if (!decoded_) {
        decoded_ = true;
        std::string why;
        if (!readPng(path_, &pixels_, &why)) warnAsset("picture", name_, why);
    }
    return pixels_;
}

void Texture::releasePixels() {
    if (isRenderTarget()) return;
    decoded_ = false;
    pixels_ = Image{};
}

void decodeSideBySide(const std::vector<RefPtr<Texture>>& pictures,
                      const std::function<void(Texture*)>& use) {
    // Pixels decoded at a time: the decoding's own cost in memory, on top of what is drawn.
    constexpr std::size_t kAtOnce = 16 << 20;
    constexpr std::size_t kWorkers = 8;
    struct Job {
        Texture* texture = nullptr;
        bool ahead = false;  // not decoded yet
        bool ok = false;
        std::vector<std::uint8_t> file;
        std::string why;
    };
    std::size_t next = 0;
    while (next < pictures.size()) {
        // The files are read and the pixels given room here: memory a helper thread
        // allocates would stay with it.
        std::vector<Job> jobs;
        std::size_t bytes = 0;
        for (; next < pictures.size(); ++next) {
            Texture* t = pictures[next].get();
            Job job;
            job.texture = t;
            job.ahead = !t->decoded_;
            if (job.ahead) {
                const std::size_t size = std::size_t(t->width_) * std::size_t(t->height_) * 4;
                if (bytes > 0 && bytes + size > kAtOnce) break;
                bytes += size;
                job.ok = readAssetFile(t->path_, AssetKind::Picture, &job.file, &job.why);
                if (job.ok) t->pixels_.rgba.reserve(size);
            }
            jobs.push_back(std::move(job));
        }
        // The biggest first, so the last to finish is a small one.
        std::vector<std::size_t> order(jobs.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&jobs](std::size_t a, std::size_t b) {
            return jobs[a].texture->pixels_.rgba.capacity() >
                   jobs[b].texture->pixels_.rgba.capacity();
        });
        parallelFor(order.size(), kWorkers, [&jobs, &order](std::size_t i, std::size_t) {
            Job& job = jobs[order[i]];
            if (job.ahead && job.ok) job.ok = decodePng(job.file, &job.texture->pixels_, &job.why);
        });
        for (Job& job : jobs) {
            if (job.ahead) {
                // As pixels() would have: one warning, then the empty picture.
                job.texture->decoded_ = true;
                if (!job.ok) warnAsset("picture", job.texture->name_, job.why);
            }
            use(job.texture);
        }
    }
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
    if (missing_.count(name)) return nullptr;
    // Names are plain file names inside the asset folder.
    const bool plain = name.find('/') == std::string::npos && name != "." && name != "..";
    int w = 0, h = 0;
    std::string why = "not a plain file name";
    if (!plain || !readPngSize(pathOf(name), &w, &h, &why)) {
        missing_.insert(name);
        warnAsset("picture", name, why);
        return nullptr;
    }
    RefPtr<Texture> t = make<Texture>(name, pathOf(name), w, h);
    cache_.emplace(name, t);
    return t;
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
