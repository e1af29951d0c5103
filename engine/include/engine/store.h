#pragma once
// Persistent key-value store (bools and ints by key). One plain-text file, written
// atomically on flush. A missing, unreadable or corrupt file reads as empty.
//
// The file: the line "velorine-store 1", then one line per key, "b KEY 0" or "b KEY 1" for a
// bool and "i KEY N" for an int (decimal, 32-bit), each line ending in a newline. A bool and
// an int may share a key. Anything else, a line cut short included, makes the whole file
// unreadable.

#include <memory>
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

// File-backed store; an empty path keeps everything in memory.
std::unique_ptr<Store> makeFileStore(const std::string& path, Trace* trace);
// Browser build only: the same text in the page's local storage under `key`.
std::unique_ptr<Store> makeBrowserStore(const std::string& key, Trace* trace);

}  // namespace engine
