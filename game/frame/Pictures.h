#pragma once
// Picture names made from numbered patterns, e.g. ("Baju_Use%d.png", 3) or ("CV_Pan%d_%d.png",
// 2, 7).

#include <cstdio>
#include <string>

template <class... Numbers>
std::string pictureName(const char* pattern, Numbers... numbers) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, numbers...);
    return buf;
}
