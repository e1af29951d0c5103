#pragma once
// Where a store's text lives: a file on the disk, the browser's storage. Each back end says
// how to read the text, how to replace it whole and how to keep a damaged one aside.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Store;
class Trace;

// The store holds two keys in a few dozen bytes; anything far larger is not one, and is never
// read into memory whole.
constexpr std::size_t kMaxStoreBytes = 64 * 1024;

// What a medium holds.
struct StoredText {
    enum class Kind {
        None,        // nothing there yet: a first run
        Text,        // `text` holds it
        Unreadable,  // something is there but cannot be read; `text` says why
    };
    Kind kind = Kind::None;
    std::string text;
    bool cut = false;  // Text over kMaxStoreBytes: `text` is only its start
};

class StoreMedium {
  public:
    virtual ~StoreMedium() = default;
    virtual StoredText read() = 0;
    // Replaces the text: all of it lands or none of it does. False (said on stderr) on failure.
    virtual bool write(const std::string& text) = 0;
    // Moves the text that is there out of the way, kept under another name, so that a fresh
    // store can be written. That name, or null (said on stderr) when it cannot be done.
    virtual std::optional<std::string> setAside() = 0;
    // For messages: the file's path, the storage key.
    virtual std::string name() const = 0;
};

// A store on `medium`; null keeps everything in memory.
std::unique_ptr<Store> makeStoreOn(std::unique_ptr<StoreMedium> medium, Trace* trace);

// "20270101T150155Z": the time a damaged store was set aside, in its new name.
std::string utcStamp();

}  // namespace engine
