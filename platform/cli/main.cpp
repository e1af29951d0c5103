// The `velorine` command: the game headless (sim, autoplay, monkey), the asset check, and the
// desktop window (play).

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "commands.h"
#include "engine/printable.h"
#include "help.h"
#include "options.h"
#include "paths.h"

namespace cli {

void complain(const std::string& subcommand, const std::string& message) {
    // Whatever went into the message, it stays one line of plain text.
    std::fprintf(stderr, "velorine %s: %s\n", subcommand.c_str(),
                 engine::printableLine(message).c_str());
}

}  // namespace cli

namespace {

// The unknown-command messages print this from kUsage + 7, which skips the seven characters of
// "usage: "; a different prefix needs a different offset there.
constexpr const char* kUsage =
    "usage: velorine play|sim|autoplay|monkey|assets check [options] (velorine --help)";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    const std::string sub = argv[1];
    cli::Args args(argv + 2, argv + argc);
    // Before any option is read, so that help works whatever else is on the line.
    if (sub == "--help" || sub == "-h" || sub == "help") {
        const std::optional<std::string> page =
            args.empty() ? cli::overviewHelp()
                         : cli::subcommandHelp(args[0], cli::defaultAssetDir());
        if (!page) {
            std::fprintf(stderr, "velorine: unknown command %s; %s\n",
                         engine::printable(args[0]).c_str(), kUsage + 7);
            return 2;
        }
        std::fputs(page->c_str(), stdout);
        return 0;
    }
    if (sub == "--version" || sub == "-V") {
        std::printf("%s\n", cli::versionLine().c_str());
        return 0;
    }
    if (cli::asksForHelp(args))
        if (const std::optional<std::string> page =
                cli::subcommandHelp(sub, cli::defaultAssetDir())) {
            std::fputs(page->c_str(), stdout);
            return 0;
        }
    try {
        if (sub == "sim") return cli::runSim(args);
        if (sub == "autoplay") return cli::runAutoplay(args);
        if (sub == "monkey") return cli::runMonkey(args);
        if (sub == "assets") return cli::runAssets(args);
        if (sub == "play") return cli::runPlay(args);
    } catch (const cli::UsageError& e) {
        cli::complain(sub, e.what());
        return 2;
    } catch (const std::exception& e) {
        cli::complain(sub, e.what());
        return 1;
    }
    const char* what = sub.starts_with('-') ? "option" : "command";
    std::fprintf(stderr, "velorine: unknown %s %s; %s\n", what, engine::printable(sub).c_str(),
                 kUsage + 7);
    return 2;
}
