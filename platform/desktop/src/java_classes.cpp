// Where the Java side is, for the embedded JVM: beside the binary or in its data folder.

#include "java_classes.h"
#include "platform/install_paths.h"

namespace velorine::desktop {

std::string javaClassPath() {
    return dataPath("java/velorine.jar");
}

}  // namespace velorine::desktop
