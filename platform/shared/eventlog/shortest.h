#pragma once
// Numbers in the shortest decimal that reads back as the same value, as std::to_chars writes
// them. The web build's standard library has no floating-point to_chars, so there the digits
// are found with printf and read back; a page's log must match the command's byte for byte.

#include <string>

namespace cli {

// Fixed or scientific notation, whichever is shorter (fixed on a tie), as to_chars(buf, v).
void appendShortest(std::string& out, double v);
void appendShortest(std::string& out, float v);
// The same through printf, as the web build writes them; for a test to hold against the above.
void appendShortestByPrintf(std::string& out, double v);
void appendShortestByPrintf(std::string& out, float v);
// Never with an exponent; reads back as the same float through a double, as the script's
// coordinates are read.
std::string shortestFixed(float v);

}  // namespace cli
