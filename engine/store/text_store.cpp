// The store's keys in memory, read from their medium once and written to it whole on flush.

#include <cstdio>

#include "engine/printable.h"
#include "engine/store.h"
#include "engine/trace.h"
#include "store_format.h"
#include "store_medium.h"

namespace engine {

namespace {

// Gets and sets touch only the maps in memory; a set reaches the medium at the next flush and is
// lost if the program stops before it. Booleans and integers are kept apart, so getBool on a key
// written by setInt returns the fallback.
class TextStore final : public Store {
  public:
    TextStore(std::unique_ptr<StoreMedium> medium, Trace* trace)
        : medium_(std::move(medium)), trace_(trace) {
        if (!medium_) return;
        // No text or an unreadable one: a first run.
        std::optional<std::string> text = medium_->read();
        if (!text) return;
        // Damaged text leaves the maps empty but stays on the medium until a flush replaces it.
        if (std::optional<StoreContents> c = parseStore(*text))
            contents_ = std::move(*c);
        else
            std::fprintf(stderr, "store: %s is damaged; starting from empty\n",
                         medium_->name().c_str());
    }

    bool getBool(const std::string& key, bool fallback) override {
        // find, not [], so that asking for a missing key does not add it to the next flush. The
        // trace records the value returned, even when it is the fallback.
        auto it = contents_.bools.find(key);
        const bool v = it == contents_.bools.end() ? fallback : it->second;
        record("get", key, v);
        return v;
    }

    int getInt(const std::string& key, int fallback) override {
        auto it = contents_.ints.find(key);
        const int v = it == contents_.ints.end() ? fallback : it->second;
        record("get", key, v);
        return v;
    }

    void setBool(const std::string& key, bool value) override {
        // A refused key changes nothing and leaves no "set" in the trace.
        if (!accepted(key)) return;
        contents_.bools[key] = value;
        record("set", key, value);
    }

    void setInt(const std::string& key, int value) override {
        if (!accepted(key)) return;
        contents_.ints[key] = value;
        record("set", key, value);
    }

    // The event is recorded before the write, so a failed flush is traced too. With no medium
    // there is nothing to write and the flush succeeds.
    bool flush() override {
        if (trace_) trace_->record("store", {{"op", "flush"}});
        return !medium_ || medium_->write(formatStore(contents_));
    }

  private:
    bool accepted(const std::string& key) const {
        if (isValidStoreKey(key)) return true;
        std::fprintf(stderr,
                     "store: key %s refused: keys must be non-empty, without spaces or "
                     "control characters\n",
                     printable(key).c_str());
        return false;
    }

    template <typename T>
    void record(const char* op, const std::string& key, T value) {
        if (trace_) trace_->record("store", {{"op", op}, {"key", key}, {"value", value}});
    }

    std::unique_ptr<StoreMedium> medium_;
    // Not owned, and may be null; it must outlive the store.
    Trace* trace_;
    StoreContents contents_;
};

}  // namespace

std::unique_ptr<Store> makeStoreOn(std::unique_ptr<StoreMedium> medium, Trace* trace) {
    return std::make_unique<TextStore>(std::move(medium), trace);
}

}  // namespace engine
