/*
 * Runs the program under test as a child process and hands back its exit code and what it wrote.
 * velorine() saves the input in a new scratch folder, forks, points the child's three standard
 * streams at files there, waits, and reads the results into an Outcome. sim() builds the arguments
 * for a script on standard input and goes the same way. The Outcome methods split the captured
 * text into lines and parse them when asked.
 */
#include "run_velorine.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace runner_test {

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Scratch {
    // The process id keeps test processes running at the same time in separate folders.
    fs::path root = fs::temp_directory_path() / ("velorine-runner-" + std::to_string(::getpid()));
    int next = 0;
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

}  // namespace

std::vector<Json> Outcome::events() const {
    std::vector<Json> out;
    std::istringstream in(this->out);
    std::string line;
    while (std::getline(in, line)) {
        std::optional<Json> j = parseJson(line);
        // Not fatal, so the remaining lines are still read. A line that does not parse is left
        // out; JSON that is no object is kept.
        EXPECT_TRUE(j && j->type == Json::Type::Object) << "not a JSON object: " << line;
        if (j) out.push_back(std::move(*j));
    }
    return out;
}

std::vector<Json> Outcome::events(const std::string& ev) const {
    std::vector<Json> out;
    for (Json& e : events())
        if (e.str("ev") == ev) out.push_back(std::move(e));
    return out;
}

std::vector<std::string> Outcome::errLines() const {
    std::vector<std::string> out;
    std::istringstream in(err);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

std::string assetDir() {
    const char* d = std::getenv("VELORINE_ASSETS");
    return d && *d ? d : VELORINE_TEST_ASSETS;
}

std::string scratchDir() {
    const fs::path dir = scratch().root / std::to_string(scratch().next++);
    fs::create_directories(dir);
    return dir.string();
}

Outcome velorine(const std::vector<std::string>& args, const std::string& input,
                 const std::vector<EnvChange>& env) {
    const fs::path dir = scratchDir();
    const fs::path in = dir / "stdin", out = dir / "stdout", err = dir / "stderr";
    // The temporary stream closes at the end of this statement, so the input is written before the
    // child opens it.
    std::ofstream(in, std::ios::binary) << input;
    std::vector<std::string> argv{VELORINE_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // These point into argv, which must not change until execv has used them.
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const auto redirect = [](const fs::path& p, int fd, int flags) {
            const int f = ::open(p.c_str(), flags, 0600);
            // _exit skips static destructors; a plain exit in the child would run ~Scratch and
            // delete the parent's folder.
            if (f < 0 || ::dup2(f, fd) < 0) ::_exit(127);
            ::close(f);
        };
        redirect(in, STDIN_FILENO, O_RDONLY);
        redirect(out, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
        redirect(err, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
        for (const EnvChange& e : env)
            e.value ? ::setenv(e.name.c_str(), e.value->c_str(), 1) : ::unsetenv(e.name.c_str());
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
    }
    Outcome r;
    int status = 0;
    // A child killed by signal 11 gives 139, as in a shell. The code stays -1 if fork or waitpid
    // fails.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid)
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

Outcome sim(const std::string& script, const std::vector<std::string>& extra) {
    std::vector<std::string> args{"sim", "--script", "-", "--assets", assetDir()};
    args.insert(args.end(), extra.begin(), extra.end());
    return velorine(args, script);
}

}  // namespace runner_test
