#pragma once
// Where the desktop's Java side lives, for its embedded JVM.

#include <string>

namespace velorine::desktop {

// The folder the Java side was installed in, else the one the build compiled it into.
std::string javaClassPath();

}  // namespace velorine::desktop
