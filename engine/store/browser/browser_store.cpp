// The store in the browser's local storage, under one key: the same text as the desktop's file.
// Local storage replaces a key's value whole or throws (a full or refused storage), so a flush
// lands whole or not at all, and the text survives a reload.

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "engine/store.h"
#include "store_medium.h"

namespace engine {

namespace {

// The text under the key, malloc'd; null when there is none or storage is refused.
// clang-format off
EM_JS(char*, velorine_storage_read, (const char* key), {
    var text = null;
    try {
        text = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        console.warn('store: the browser refuses local storage: ' + e);
    }
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});

EM_JS(int, velorine_storage_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        console.warn('store: cannot save: ' + e);
        return 0;
    }
});
// clang-format on

class LocalStorage final : public StoreMedium {
  public:
    explicit LocalStorage(std::string key) : key_(std::move(key)) {}

    StoredText read() override {
        char* text = velorine_storage_read(key_.c_str());
        if (!text) return {};
        StoredText out{StoredText::Kind::Text, text, false};
        std::free(text);
        if (out.text.size() > kMaxStoreBytes) {
            out.text.resize(64);
            out.cut = true;
        }
        return out;
    }

    // The damaged text goes under a key of its own, beside the store's.
    std::optional<std::string> setAside() override {
        char* text = velorine_storage_read(key_.c_str());
        if (!text) return std::nullopt;
        const std::string aside = key_ + ".damaged-" + utcStamp();
        const bool kept = velorine_storage_write(aside.c_str(), text) != 0;
        std::free(text);
        if (!kept) return std::nullopt;
        return "local storage \"" + aside + "\"";
    }

    bool write(const std::string& text) override {
        return velorine_storage_write(key_.c_str(), text.c_str()) != 0;
    }

    std::string name() const override { return "local storage \"" + key_ + "\""; }

  private:
    std::string key_;
};

}  // namespace

std::unique_ptr<Store> makeBrowserStore(const std::string& key, Trace* trace) {
    return makeStoreOn(std::make_unique<LocalStorage>(key), trace);
}

}  // namespace engine
