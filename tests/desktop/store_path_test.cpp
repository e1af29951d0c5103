// Where the desktop keeps the settings file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "store_path.h"

namespace fs = std::filesystem;
using velorine::desktop::storePath;

namespace {

// A scratch folder, and the two variables the default path comes from, put back afterwards.
class StorePathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X's, so this must be a writable array and
        // not a pointer to a literal.
        char name[] = "/tmp/velorine_store_path_XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
        save("HOME", home_);
        save("XDG_DATA_HOME", xdg_);
    }
    void TearDown() override {
        restore("HOME", home_);
        restore("XDG_DATA_HOME", xdg_);
        fs::remove_all(dir_);
    }
    static void save(const char* var, std::optional<std::string>& into) {
        // The value is copied because a later setenv may invalidate getenv's pointer. An unset
        // variable leaves the optional empty, which keeps it distinct from one set to "".
        if (const char* v = std::getenv(var)) into = v;
    }
    static void restore(const char* var, const std::optional<std::string>& value) {
        if (value)
            ::setenv(var, value->c_str(), 1);
        else
            ::unsetenv(var);
    }

    fs::path dir_;
    std::optional<std::string> home_, xdg_;
};

TEST_F(StorePathTest, AGivenFileIsUsedWhenItsFolderExists) {
    std::string error;
    // The file itself is never created here: only its folder has to exist. A missing folder is
    // refused for a path the user gave, while the default path's folders are made.
    EXPECT_EQ(storePath((dir_ / "s.txt").string(), &error), (dir_ / "s.txt").string());
    EXPECT_FALSE(storePath((dir_ / "missing" / "s.txt").string(), &error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    EXPECT_FALSE(storePath(dir_.string(), &error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

TEST_F(StorePathTest, TheDefaultLivesInTheUsersDataFolderWhichIsMade) {
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    std::string error;
    // Neither data nor velorine exists yet, so both levels have to be created. The last part,
    // store, is the file's name.
    EXPECT_EQ(storePath("", &error), (dir_ / "data" / "velorine" / "store").string()) << error;
    EXPECT_TRUE(fs::is_directory(dir_ / "data" / "velorine"));

    // A relative XDG_DATA_HOME does not count; the home folder's share folder does.
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    EXPECT_EQ(storePath("", &error), (dir_ / "home/.local/share/velorine/store").string()) << error;

    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    // With neither variable set there is no folder to build a default from, so the call fails and
    // its message points to the option that names a file directly.
    EXPECT_FALSE(storePath("", &error));
    EXPECT_NE(error.find("--store"), std::string::npos) << error;
}

}  // namespace
