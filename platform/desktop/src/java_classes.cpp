// Where the Java side is, for the embedded JVM: beside an installed binary, else where the
// build put it.

#include "java_classes.h"
#include "platform/install_paths.h"

namespace velorine::desktop {

std::string javaClassPath() {
    return installedOr("java", VELORINE_DESKTOP_CLASSES);
}

}  // namespace velorine::desktop
