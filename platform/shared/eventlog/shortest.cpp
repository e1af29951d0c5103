/*
 * Writes floating-point values as the shortest decimal text that reads back the same.
 * appendShortest relies on std::to_chars except under Emscripten, where appendByPrintf finds the
 * digits by trial, lays them out in both notations and keeps the shorter. shortestFixed stands
 * apart: it gives fixed notation only and tests its text by reading it as a double and narrowing
 * that to float.
 */
#include "shortest.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cli {

namespace {

// The shortest significant digits of v and its decimal exponent (v = d.ddd × 10^exp), found by
// printing ever more digits until they read back as v.
template <class T>
void shortestDigits(T v, std::string* digits, int* exponent, bool* negative) {
    char buf[64];
    // Any finite double is settled by 17 significant digits, so the loop ends on a match. The
    // comparison is made in T, which lets 0.1f stop at the single digit of "1e-01".
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(v));
        if (static_cast<T>(std::strtod(buf, nullptr)) == v) break;
    }
    const char* p = buf;
    *negative = *p == '-';
    if (*negative) ++p;
    digits->clear();
    // Collects the digits without the point: "1.25e+02" gives "125", with exponent 2.
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits->push_back(*p);
    *exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits->size() > 1 && digits->back() == '0') digits->pop_back();
}

// The exponent places the point: "125" becomes 12.5 for e = 1 and 0.00125 for e = -3.
std::string fixedFrom(double v, const std::string& d, int e, bool negative) {
    std::string s = negative ? "-" : "";
    const int n = static_cast<int>(d.size());
    if (e >= 0) {
        // Filling up with zeros would differ from the exact value: 1e23 as a double is
        // 99999999999999991611392. The sign comes from printf here, and 400 characters hold the
        // 309 digits of the largest double.
        if (n <= e + 1) {  // a whole number: its exact digits, as to_chars writes them
            char buf[400];
            std::snprintf(buf, sizeof buf, "%.0f", v);
            return buf;
        }
        return s + d.substr(0, static_cast<std::size_t>(e + 1)) + "." +
               d.substr(static_cast<std::size_t>(e + 1));
    }
    return s + "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + d;
}

std::string scientificFrom(const std::string& d, int e, bool negative) {
    std::string s = negative ? "-" : "";
    s += d[0];
    if (d.size() > 1) {
        // Appended in two steps: GCC 12 at -O3 misreads `"." + d.substr(1)` as an overlapping copy.
        s += '.';
        s.append(d, 1, std::string::npos);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    return s + exp;
}

template <class T>
void appendByPrintf(std::string& out, T v) {
    if (v == 0) {
        out += std::signbit(v) ? "-0" : "0";
        return;
    }
    std::string d;
    int e = 0;
    bool negative = false;
    shortestDigits(v, &d, &e, &negative);
    const std::string fixed = fixedFrom(static_cast<double>(v), d, e, negative);
    const std::string scientific = scientificFrom(d, e, negative);
    // 10000 and 1e+04 are equally long, so fixed wins; 100000 loses to 1e+05.
    out += scientific.size() < fixed.size() ? scientific : fixed;
}

#if !defined(__EMSCRIPTEN__)
template <class T>
void appendToChars(std::string& out, T v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    // to_chars writes no terminator, so end bounds the text. The longest shortest form of a double
    // has 24 characters, so the buffer cannot run out.
    out.append(buf, end);
}
#endif

float readBack(const char* text) {
    return static_cast<float>(std::strtod(text, nullptr));
}

}  // namespace

#if defined(__EMSCRIPTEN__)
void appendShortest(std::string& out, double v) {
    appendByPrintf(out, v);
}
void appendShortest(std::string& out, float v) {
    appendByPrintf(out, v);
}
#else
void appendShortest(std::string& out, double v) {
    appendToChars(out, v);
}
void appendShortest(std::string& out, float v) {
    appendToChars(out, v);
}
#endif

void appendShortestByPrintf(std::string& out, double v) {
    appendByPrintf(out, v);
}
void appendShortestByPrintf(std::string& out, float v) {
    appendByPrintf(out, v);
}

std::string shortestFixed(float v) {
    char buf[256];
#if !defined(__EMSCRIPTEN__)
    const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (ec == std::errc()) {
        *p = '\0';
        if (readBack(buf) == v) return std::string(buf, p);
    }
#endif
    // A float's own shortest form can sit on a double's rounding edge: more digits settle it.
    for (int digits = 0; digits < 160; ++digits) {
        // The smallest float is exact at 149 decimals, so a finite value finds its match before
        // the limit. With 39 digits before the point at most, the text fits the buffer.
        std::snprintf(buf, sizeof buf, "%.*f", digits, static_cast<double>(v));
        if (readBack(buf) == v) break;
    }
    return buf;
}

}  // namespace cli
