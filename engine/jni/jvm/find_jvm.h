#pragma once
// Where the JVM's library is, found at run time: a JDK or JRE can live anywhere, and a package
// tool sees only what the system provides.

#include <string>
#include <vector>

namespace engine {

struct JvmSearch {
    std::string javaHome;                                  // JAVA_HOME; empty when unset
    std::string defaultJdk = "/usr/lib/jvm/default-java";  // the system's default JDK link
    std::string javaCommand = "/usr/bin/java";             // the default java, through its links
};

// The search as this process sees it: JAVA_HOME from the environment.
JvmSearch jvmSearchHere();

// The libraries to try, first choice first: JAVA_HOME's, the default JDK's, the default java
// command's JDK, and last the bare name, for the library path.
std::vector<std::string> jvmLibraryCandidates(const JvmSearch& where);

}  // namespace engine
