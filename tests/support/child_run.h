#pragma once
// HotSpot runs one JVM per process, so a JVM test runs its case in a forked child and catches
// what the child prints (HotSpot's -Xcheck:jni complaints among it) in a file. The child's
// exit code is the number of its CHILD_CHECKs that failed.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace test_support {

inline int childFailures = 0;  // counted in the child only

#define CHILD_CHECK(cond)                                                           \
    do {                                                                            \
        if (!(cond)) {                                                              \
            std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #cond); \
            ++test_support::childFailures;                                          \
        }                                                                           \
    } while (0)

struct ChildRun {
    int failures = -1;  // -1: the child did not exit normally
    std::string output;
};

// Runs `body` in a child whose stdout and stderr go to a file named after `prefix` in /tmp.
inline ChildRun inChild(const std::string& prefix, const std::function<void()>& body) {
    std::string name = "/tmp/" + prefix + "_XXXXXX";
    const int fd = ::mkstemp(name.data());
    EXPECT_GE(fd, 0);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(childFailures);
    }
    ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ChildRun run;
    if (WIFEXITED(status)) run.failures = WEXITSTATUS(status);
    std::ifstream in(name);
    run.output.assign(std::istreambuf_iterator<char>(in), {});
    ::unlink(name.c_str());
    return run;
}

}  // namespace test_support
