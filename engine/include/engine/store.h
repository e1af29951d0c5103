#pragma once
// Persistent key-value store (bools and ints by key). One plain-text file, written
// atomically on flush. A missing, unreadable or corrupt file reads as empty.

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

// File-backed store; an empty path keeps everything in memory.
std::unique_ptr<Store> makeFileStore(const std::string& path, Trace* trace);

}  // namespace engine
