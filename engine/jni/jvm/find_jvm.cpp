#include "jvm/find_jvm.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {

// The JVM in a JDK or JRE home: the server VM, else the client one.
void addHome(const fs::path& home, std::vector<std::string>* out) {
    if (home.empty()) return;
    std::error_code ec;
    for (const char* vm : {"lib/server/libjvm.so", "lib/client/libjvm.so"})
        if (const fs::path lib = home / vm; fs::is_regular_file(lib, ec)) {
            out->push_back(lib.string());
            return;
        }
}

}  // namespace

JvmSearch jvmSearchHere() {
    JvmSearch s;
    if (const char* home = std::getenv("JAVA_HOME")) s.javaHome = home;
    return s;
}

std::vector<std::string> jvmLibraryCandidates(const JvmSearch& where) {
    std::vector<std::string> out;
    addHome(where.javaHome, &out);
    addHome(where.defaultJdk, &out);
    std::error_code ec;
    // .../bin/java, once every link is followed: its home is two folders up.
    if (const fs::path java = fs::canonical(where.javaCommand, ec); !ec)
        addHome(java.parent_path().parent_path(), &out);
    out.push_back("libjvm.so");
    return out;
}

}  // namespace engine
