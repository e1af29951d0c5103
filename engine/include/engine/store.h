#pragma once
// Persistent key-value store (bools and ints by key). One plain-text file, written
// atomically on flush. A missing file reads as empty. Nothing the store cannot read is lost:
// a store file that does not parse whole (or is over 64 KiB) is moved aside as
// "FILE.damaged-<UTC time>" and the run starts from empty; a file without the header, or one
// that cannot be read, is left as it is, the run starts from empty and flushes fail.
//
// The file: the line "velorine-store 1", then one line per key, "b KEY 0" or "b KEY 1" for a
// bool and "i KEY N" for an int (decimal, 32-bit), each line ending in a newline. A bool and
// an int may share a key. Lines ending in CR LF read the same. Anything else, a line cut
// short included, makes the whole file damaged.

#include <memory>
#include <optional>
#include <string>

namespace engine {

class Trace;

class Store {
  public:
    virtual ~Store() = default;
    virtual bool getBool(const std::string& key, bool fallback) = 0;
    virtual int getInt(const std::string& key, int fallback) = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    // Writes the store to its file; returns false when the file could not be written.
    virtual bool flush() = 0;
};

// A key is non-empty and has no spaces or control characters (it must fit on its line of the
// file). A set with any other key is refused with a message on stderr and stores nothing.
bool isValidStoreKey(const std::string& key);

// One line naming the problem when `path` holds something a store there would have to leave
// alone: not a store file, or not readable. Nothing when it is a store or does not exist.
std::optional<std::string> notAStoreFile(const std::string& path);

// The keys a store at `path` starts with, as its file's lines after the header ("b KEY 1",
// "i KEY 3"), read as the store reads them: empty when missing, damaged or not a store.
std::string storeKeyLines(const std::string& path);
// The same from the store's text, as the browser keeps it.
std::string storeKeyLinesOfText(const std::string& text);

// File-backed store; an empty path keeps everything in memory.
std::unique_ptr<Store> makeFileStore(const std::string& path, Trace* trace);
// Browser build only: the same text in the page's local storage under `key`.
std::unique_ptr<Store> makeBrowserStore(const std::string& key, Trace* trace);

}  // namespace engine
