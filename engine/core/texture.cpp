#include "engine/texture.h"

#include "engine/printable.h"

namespace engine {
namespace {
std::uint64_t nextTextureId() {
    // Ids only need to be unique for the renderers' GPU copies.
    static std::uint64_t next = 0;
    return ++next;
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
