// Text from files and scripts quoted for a one-line message.

#include <gtest/gtest.h>

#include "engine/printable.h"

using engine::printable;

TEST(Quoted, ControlAndNonUtf8BytesAreEscapedAndLongTextIsCut) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain key", "\"plain key\""},
        {"caf\xc3\xa9 \xe2\x9c\x93", "\"caf\xc3\xa9 \xe2\x9c\x93\""},  // UTF-8 stays
        {"two\nlines\x1b[2J", "\"two\\x0alines\\x1b[2J\""},
        {std::string("nul\0cut", 7), "\"nul\\x00cut\""},
        {"\xff\xfe bad \xc3", "\"\\xff\\xfe bad \\xc3\""},            // not UTF-8, a cut sequence
        {"\xed\xa0\x80 \xc0\xaf", "\"\\xed\\xa0\\x80 \\xc0\\xaf\""},  // surrogate, overlong
        {"back\\slash \x7f", "\"back\\\\slash \\x7f\""},
    };
    for (const auto& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.in;

    EXPECT_EQ(printable(std::string(1 << 20, 'a')),
              "\"" + std::string(engine::kMaxQuotedBytes, 'a') + "\"...");
    // A character is never split by the cut.
    EXPECT_EQ(printable("ab\xc3\xa9", 3), "\"ab\"...");
    EXPECT_EQ(printable("abc", 3), "\"abc\"");
}
