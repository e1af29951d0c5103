/*
 * Settles which file the game's store lives in and checks that its folder can be written.
 * storePath() takes the path given or builds a default under the user's data folder, and both go
 * through checked(). A failure comes back as nullopt, with the reason in *error.
 */
#include "store_path.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace velorine::desktop {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
}

// The file itself need not exist yet, but its folder must; a bare name such as save.dat is checked
// against the current folder.
std::optional<std::string> checked(const fs::path& file, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) return fail(error, "store " + file.string() + " is a folder");
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec))
        return fail(error, "store folder " + folder.string() + " does not exist");
    if (::access(folder.c_str(), W_OK) != 0)
        return fail(error, "store folder " + folder.string() + " cannot be written");
    return file.string();
}

}  // namespace

std::optional<std::string> storePath(const std::string& given, std::string* error) {
    if (!given.empty()) return checked(given, error);

    fs::path data;
    // XDG wants an absolute XDG_DATA_HOME; a relative one is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        data = fs::path(home) / ".local" / "share";
    else
        return fail(error, "no user data folder (set HOME or XDG_DATA_HOME, or give --store)");

    const fs::path folder = data / "velorine";
    std::error_code ec;
    // Only the default path has its folders made; one given by hand must already have its own.
    fs::create_directories(folder, ec);
    if (ec) return fail(error, "cannot make " + folder.string() + ": " + ec.message());
    return checked(folder / "store", error);
}

}  // namespace velorine::desktop
