// Store files: what is read is written back, and what is written reads back the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "store_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<engine::StoreContents> read = engine::parseStore(text);
    if (!read) return 0;
    const std::string written = engine::formatStore(*read);
    const std::optional<engine::StoreContents> again = engine::parseStore(written);
    if (!again || again->bools != read->bools || again->ints != read->ints) __builtin_trap();
    if (engine::formatStore(*again) != written) __builtin_trap();
    return 0;
}
