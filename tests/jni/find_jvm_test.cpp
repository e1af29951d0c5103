// Where the JVM is looked for: JAVA_HOME, the default JDK link, the default java command's JDK,
// then the library path; homes without a JVM are passed over.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jvm/find_jvm.h"

namespace fs = std::filesystem;
using engine::jvmLibraryCandidates;
using engine::JvmSearch;

namespace {

class FindJvm : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string dir = (fs::temp_directory_path() / "velorine-find-jvm-XXXXXX").string();
        ASSERT_NE(::mkdtemp(dir.data()), nullptr);
        root_ = dir;
        // Three JDKs, one with only a client VM, and a folder that is no JDK at all.
        for (const char* lib : {"jdk-a/lib/server/libjvm.so", "jdk-b/lib/server/libjvm.so",
                                "jdk-c/lib/client/libjvm.so", "jdk-c/bin/java"}) {
            fs::create_directories((root_ / lib).parent_path());
            std::ofstream(root_ / lib) << "x";
        }
        fs::create_directories(root_ / "empty");
        // The default JDK and the java command reach their JDKs through links, as on Debian.
        fs::create_directory_symlink(root_ / "jdk-b", root_ / "default-java");
        fs::create_symlink(root_ / "jdk-c/bin/java", root_ / "java-alternative");
        fs::create_symlink(root_ / "java-alternative", root_ / "java");
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string at(const char* relative) const { return (root_ / relative).string(); }

    fs::path root_;
};

TEST_F(FindJvm, TriesEachPlaceInOrderAndPassesOverHomesWithoutAJvm) {
    struct Case {
        const char* what;
        JvmSearch where;
        std::vector<std::string> want;
    };
    const std::string a = at("jdk-a/lib/server/libjvm.so"),
                      b = at("default-java/lib/server/libjvm.so"),
                      c = at("jdk-c/lib/client/libjvm.so");
    const Case cases[] = {
        {"every place", {at("jdk-a"), at("default-java"), at("java")}, {a, b, c, "libjvm.so"}},
        {"no JAVA_HOME", {"", at("default-java"), at("java")}, {b, c, "libjvm.so"}},
        {"JAVA_HOME without a JVM",
         {at("empty"), at("default-java"), at("java")},
         {b, c, "libjvm.so"}},
        {"JAVA_HOME that is not there", {at("gone"), at("none"), at("java")}, {c, "libjvm.so"}},
        {"nothing but the library path", {"", at("none"), at("none/java")}, {"libjvm.so"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(jvmLibraryCandidates(k.where), k.want);
    }
}

}  // namespace
