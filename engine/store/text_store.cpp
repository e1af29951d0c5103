// The store's keys in memory, read from their medium once and written to it whole on flush.

#include <cstdio>

#include "engine/printable.h"
#include "engine/store.h"
#include "engine/trace.h"
#include "store_format.h"
#include "store_medium.h"

namespace engine {

namespace {

// Getters and setters touch only the maps in memory; the medium is read in the constructor and
// written in flush. A non-empty keep_ blocks that write for the whole run, since nothing clears it
// once open has set it.
class TextStore final : public Store {
  public:
    TextStore(std::unique_ptr<StoreMedium> medium, Trace* trace)
        : medium_(std::move(medium)), trace_(trace) {
        // Without a medium the store starts empty and keep_ stays empty.
        if (medium_) open(medium_->read());
    }

    bool getBool(const std::string& key, bool fallback) override {
        auto it = contents_.bools.find(key);
        // Bools and ints are separate maps, so a key set as an int is not found here. The fallback
        // is returned and traced but not stored.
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
        // A key with a space would be written as a line that parseLine splits in the wrong place,
        // and one bad line makes the whole file unreadable on the next run.
        if (!accepted(key)) return;
        contents_.bools[key] = value;
        record("set", key, value);
    }

    void setInt(const std::string& key, int value) override {
        if (!accepted(key)) return;
        contents_.ints[key] = value;
        record("set", key, value);
    }

    bool flush() override {
        if (trace_) trace_->record("store", {{"op", "flush"}});
        // With nothing to write to, a memory-only store counts as saved.
        if (!medium_) return true;
        if (!keep_.empty()) {
            std::fprintf(stderr, "store: not saved: %s\n", keep_.c_str());
            return false;
        }
        return medium_->write(formatStore(contents_));
    }

  private:
    // What is there decides how this run starts and whether it may be written over: nothing
    // the store cannot read is ever lost.
    void open(const StoredText& stored) {
        // The name goes into messages only, so it is made printable once here.
        const std::string name = printablePath(medium_->name());
        if (stored.kind == StoredText::Kind::None) return;  // a first run
        if (stored.kind == StoredText::Kind::Unreadable) {
            keep_ = name + " cannot be read (" + stored.text + ") and is left as it is";
            std::fprintf(stderr, "store: %s; this run starts from empty\n", keep_.c_str());
            return;
        }
        if (stored.text.empty()) return;  // nothing in it to lose
        // This comes before any parsing or setting aside: a file that is not a store must be
        // neither moved nor overwritten.
        if (!hasStoreHeader(stored.text)) {
            keep_ = name + " is not a store file and is left as it is";
            std::fprintf(stderr, "store: %s; this run starts from empty\n", keep_.c_str());
            return;
        }
        // A cut text may happen to end at a newline and parse, but the next flush would then drop
        // all that came after the cut.
        if (!stored.cut)
            if (std::optional<StoreContents> c = parseStore(stored.text)) {
                contents_ = std::move(*c);
                return;
            }
        const char* what = stored.cut ? "far too large" : "damaged";
        // Once the old text is under another name, keep_ stays empty and flush may write a fresh
        // store.
        if (std::optional<std::string> aside = medium_->setAside()) {
            std::fprintf(stderr, "store: %s is %s; kept as %s, starting from empty\n", name.c_str(),
                         what, printablePath(*aside).c_str());
            return;
        }
        // The damaged text is still in place, so flush must refuse to replace it.
        keep_ = name + " is " + what + " and could not be moved aside";
        std::fprintf(stderr, "store: %s; this run starts from empty\n", keep_.c_str());
    }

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
        // T keeps a bool a bool and an int an int in the braces that build the event.
        if (trace_) trace_->record("store", {{"op", op}, {"key", key}, {"value", value}});
    }

    std::unique_ptr<StoreMedium> medium_;
    // Not owned. It may be null, so each use checks it first.
    Trace* trace_;
    StoreContents contents_;
    std::string keep_;  // why the medium's text must not be written over; empty when it may
};

}  // namespace

std::unique_ptr<Store> makeStoreOn(std::unique_ptr<StoreMedium> medium, Trace* trace) {
    return std::make_unique<TextStore>(std::move(medium), trace);
}

}  // namespace engine
