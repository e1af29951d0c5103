// The Java side of a headless run: native functions registered by class, method and
// signature. The driver can take methods away to play a Java side that lacks them.

#include <map>
#include <set>
#include <tuple>

#include "engine/jni.h"
#include "jni_common.h"

namespace engine {

namespace {

// Plays the Java side from a table of native functions. A call passes the signature check, then
// the lookup, runs the function it finds and is recorded whether or not it was found.
class StandInJni final : public JniStandIn {
  public:
    explicit StandInJni(Trace* trace) : trace_(trace) {}

    bool callStaticVoid(const std::string& className, const std::string& method,
                        const std::string& signature) override {
        bool found = false;
        if (acceptSignature(method, signature, JavaResult::Void))
            if (const Entry* e = lookup(className, method, signature)) {
                found = true;
                e->call();
            }
        // Refused signatures and missing methods reach this line too, so the trace shows failed
        // calls with found false.
        recordCall(trace_, method, signature, found, false);
        return found;
    }

    bool callStaticBool(const std::string& className, const std::string& method,
                        const std::string& signature, bool* found) override {
        bool ok = false, result = false;
        if (acceptSignature(method, signature, JavaResult::Boolean))
            if (const Entry* e = lookup(className, method, signature)) {
                ok = true;
                result = e->ask();
            }
        recordCall(trace_, method, signature, ok, result);
        // The caller may pass null when it doesn't care whether the method exists; a missing
        // method then looks the same as one that answered false.
        if (found) *found = ok;
        return result;
    }

    void defineVoid(const std::string& className, const std::string& method,
                    const std::string& signature, std::function<void()> fn) override {
        // Registering the same key again replaces the earlier function, even one of the other
        // result kind.
        table_[key(className, method, signature)] = Entry{std::move(fn), nullptr};
    }

    void defineBool(const std::string& className, const std::string& method,
                    const std::string& signature, std::function<bool()> fn) override {
        table_[key(className, method, signature)] = Entry{nullptr, std::move(fn)};
    }

    // Goes by method name alone, so it hides that name in every class and under both signatures.
    // It is checked at call time, so methods defined later are hidden too, and nothing here brings
    // them back.
    void setMissing(const std::string& method) override {
        if (method == "*")
            allMissing_ = true;
        else
            missing_.insert(method);
    }

  private:
    struct Entry {
        std::function<void()> call;
        std::function<bool()> ask;
    };
    using Key = std::tuple<std::string, std::string, std::string>;

    // Dotted and slashed class names give the same key, so a definition and a call may spell the
    // class differently.
    static Key key(const std::string& c, const std::string& m, const std::string& s) {
        return {jniClassName(c), m, s};
    }

    // A method registered with the other kind of result does not match its call.
    const Entry* lookup(const std::string& c, const std::string& m, const std::string& s) const {
        if (allMissing_ || missing_.count(m)) return nullptr;
        auto it = table_.find(key(c, m, s));
        if (it == table_.end()) return nullptr;
        const Entry& e = it->second;
        // An entry registered with an empty function also counts as not found, so the callers
        // never invoke an empty one.
        return (s == "()V" ? bool(e.call) : bool(e.ask)) ? &e : nullptr;
    }

    Trace* trace_;
    std::map<Key, Entry> table_;
    std::set<std::string> missing_;
    bool allMissing_ = false;
};

}  // namespace

std::unique_ptr<JniStandIn> makeJniStandIn(Trace* trace) {
    return std::make_unique<StandInJni>(trace);
}

}  // namespace engine
