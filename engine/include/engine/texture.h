#pragma once
// Pictures by file name. A texture knows its size from the file's header; its pixels are
// decoded when a renderer wants them, and uploaded to it (uploadWanted) before it draws them.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/image.h"
#include "engine/ref.h"

namespace engine {

class Texture : public Ref {
  public:
    // A picture file, size read from its header.
    Texture(std::string name, std::string path, int width, int height);
    // A render target's texture: pixels live with the renderer only.
    Texture(std::string name, int width, int height);
    // A picture the pack lacks, drawn as a plain card of this size with its name.
    static RefPtr<Texture> placeholder(std::string name, int width, int height);
    ~Texture() override;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool isRenderTarget() const { return path_.empty() && !placeholder_; }
    // Unique for the run, and rising; renderers key their GPU copies by it.
    std::uint64_t id() const { return id_; }
    // The id the newest texture got: renderers tell from it that none came since they looked.
    static std::uint64_t newestId();
    // Decoded pixels (decoded once); empty for render targets. A file that will not decode
    // says so once on stderr and shows as a placeholder of its size.
    const Image& pixels();
    // Frees the decoded pixels once a renderer keeps its own copy; asked for again, they are
    // decoded again.
    void releasePixels();

  private:
    friend void decodeSideBySide(const std::vector<RefPtr<Texture>>&,
                                 const std::function<void(Texture*)>&);
    void decoded(bool ok, const std::string& why);
    std::string name_;
    std::string path_;
    int width_;
    int height_;
    std::uint64_t id_;
    bool decoded_ = false;
    bool warned_ = false;
    bool placeholder_ = false;
    Image pixels_;
};

// Decodes the pictures (each given once) not decoded yet side by side, a few megabytes of
// pixels at a time, and hands each to `use` on the calling thread, in the order given, with its
// pixels ready: what a frame about to show many new pictures does before drawing them.
void decodeSideBySide(const std::vector<RefPtr<Texture>>& pictures,
                      const std::function<void(Texture*)>& use);

class Renderer;
// Decodes the pictures `r` wants side by side and uploads each to it: the step before a frame
// or a render target draws them. True when it wanted any.
bool uploadWanted(Renderer& r);

class TextureCache {
  public:
    explicit TextureCache(std::string assetDir);
    ~TextureCache();
    // The picture. One that is missing or broken says so once on stderr, and is a placeholder
    // of the size the pack's manifest (manifest.txt in the folder) gives it, or null when the
    // manifest does not list it.
    RefPtr<Texture> get(const std::string& name);
    // Drops textures nothing but the cache holds.
    void purgeUnused();
    std::size_t size() const { return cache_.size(); }
    // Every file name ever asked for, found or not.
    const std::set<std::string>& requested() const { return requested_; }
    const std::set<std::string>& missing() const { return missing_; }
    const std::string& assetDir() const { return dir_; }
    std::string pathOf(const std::string& name) const;

  private:
    RefPtr<Texture> placeholderFor(const std::string& name);
    std::string dir_;
    std::unordered_map<std::string, RefPtr<Texture>> cache_;
    bool manifestRead_ = false;
    std::unordered_map<std::string, std::pair<int, int>> manifestSizes_;
    std::set<std::string> requested_;
    std::set<std::string> missing_;
};

}  // namespace engine
