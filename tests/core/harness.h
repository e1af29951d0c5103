#pragma once
// A headless engine on a fixed 1/60 s clock, with pictures written for the test.

#include "../support/headless.h"

namespace testing_support {

struct Headless : test_support::HeadlessEngine {
    Headless()
        : HeadlessEngine(test_support::writePictures(
              "velorine-core", {{"a200x100.png", 200, 100, {200, 200, 200, 200}},
                                {"b50x50.png", 50, 50, {200, 200, 200, 200}}})) {}
};

}  // namespace testing_support
