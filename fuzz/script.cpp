// Scripts: any bytes parse to commands or to one error naming a line that exists.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cli::ScriptError error;
    const std::optional<cli::Script> script = cli::parseScript(text, &error);
    if (!script) {
        std::size_t lines = 1;
        for (char c : text) lines += c == '\n';
        if (error.line < 1 || std::size_t(error.line) > lines || error.message.empty())
            __builtin_trap();
        // One line whatever the script held.
        for (char c : error.message)
            if (c == '\n' || c == '\0') __builtin_trap();
        return 0;
    }
    for (const cli::Command& c : script->commands)
        if (c.frames < 0 || c.line < 1) __builtin_trap();
    return 0;
}
