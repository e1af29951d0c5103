#pragma once
// Where a store's text lives: a file on the disk, the browser's storage. Each back end says
// how to read the text and how to replace it whole.

#include <memory>
#include <optional>
#include <string>

namespace engine {

class Store;
class Trace;

class StoreMedium {
  public:
    virtual ~StoreMedium() = default;
    // The text, or null when there is none or it cannot be read (said on stderr).
    virtual std::optional<std::string> read() = 0;
    // Replaces the text: all of it lands or none of it does. False (said on stderr) on failure.
    virtual bool write(const std::string& text) = 0;
    // For messages: the file's path, the storage key.
    virtual std::string name() const = 0;
};

// A store on `medium`; null keeps everything in memory.
std::unique_ptr<Store> makeStoreOn(std::unique_ptr<StoreMedium> medium, Trace* trace);

}  // namespace engine
