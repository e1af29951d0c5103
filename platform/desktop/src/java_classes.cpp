// Where the build put the desktop's Java side, for the embedded JVM.

#include "java_side.h"

namespace velorine::desktop {

std::string javaClassPath() {
    return VELORINE_DESKTOP_CLASSES;
}

}  // namespace velorine::desktop
