// The `velorine` command: the game headless (sim, autoplay, monkey), the asset check, and the
// desktop window (play).

#include <cstdio>
#include <exception>
#include <string>

#include "commands.h"
#include "options.h"

namespace cli {

void complain(const std::string& subcommand, const std::string& message) {
    std::fprintf(stderr, "velorine %s: %s\n", subcommand.c_str(), message.c_str());
}

}  // namespace cli

namespace {

constexpr const char* kUsage =
    "usage: velorine play|sim|autoplay|monkey|assets check [options] (see the README)";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    const std::string sub = argv[1];
    cli::Args args(argv + 2, argv + argc);
    try {
        if (sub == "sim") return cli::runSim(args);
        if (sub == "autoplay") return cli::runAutoplay(args);
        if (sub == "monkey") return cli::runMonkey(args);
        if (sub == "assets") return cli::runAssets(args);
        if (sub == "play") return cli::runPlay(args);
        if (sub == "--help" || sub == "-h" || sub == "help") {
            std::printf("%s\n", kUsage);
            return 0;
        }
    } catch (const cli::UsageError& e) {
        cli::complain(sub, e.what());
        return 2;
    } catch (const std::exception& e) {
        cli::complain(sub, e.what());
        return 1;
    }
    std::fprintf(stderr, "velorine: unknown command \"%s\"; %s\n", sub.c_str(), kUsage + 7);
    return 2;
}
