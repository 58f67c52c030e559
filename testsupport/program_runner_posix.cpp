// Running programs and finding them on the search path, through the POSIX shell and process
// calls.
#include "testsupport/program_runner.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace gw::testing {

namespace {
// Single quotes keep the shell from interpreting the text. A quote inside it closes the quoted
// run, adds an escaped quote and opens a new run, so it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}
} // namespace

// Hands one command line to the shell and waits for it without a time limit. The redirections are
// opened after the cd, so `folder` has to be an absolute path; a relative `program` is looked up
// from inside `folder`.
ProgramRun run_program_in(const std::filesystem::path& folder, const std::string& program,
                          std::string_view input, const std::vector<std::string>& args) {
    // The captures live beside the folder so that they never show up among its files.
    const std::string base = folder.string() + ".run";
    write_file(base + ".in", input);
    std::string command = "cd " + quoted(folder.string()) + " && " + quoted(program);
    for (const auto& arg : args) command += " " + quoted(arg);
    command +=
        " <" + quoted(base + ".in") + " >" + quoted(base + ".out") + " 2>" + quoted(base + ".err");
    const int raw = std::system(command.c_str());
    ProgramRun run;
    // A shell that was ended by a signal or could not be started gives -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read_file(base + ".out");
    run.err = read_file(base + ".err");
    for (const char* suffix : {".in", ".out", ".err"}) std::filesystem::remove(base + suffix);
    return run;
}

// Starts the program directly with fork and exec, without a shell, so that it can be timed and
// limited. The capture names match those of run_program_in, so two runs on one folder must not
// overlap.
ProgramRun run_program_limited(const std::filesystem::path& folder, const std::string& program,
                               std::string_view input, const RunLimits& limits,
                               const std::vector<std::string>& args) {
    const std::string base = folder.string() + ".run";
    const std::string input_name = limits.input_file.empty() ? base + ".in" : limits.input_file;
    if (limits.input_file.empty()) write_file(input_name, input);
    const std::string out_name = base + ".out";
    const std::string err_name = base + ".err";
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in `words`, which must not grow or change from here on.
    // The list is built before the fork because allocating memory in the child is not
    // async-signal-safe.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start " + program);
    if (child == 0) {
        // Only async-signal-safe calls from here to exec.
        const int in = open(input_name.c_str(), O_RDONLY);
        const int out = open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The files are opened before the chdir, so relative names still resolve from the caller's
        // folder. Status 126 marks a failed setup, 127 a failed exec.
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0 || chdir(folder.c_str()) != 0)
            _exit(126);
        // Set last, so that the limit weighs on the program rather than on the setup; 0 leaves the
        // address space as inherited.
        if (limits.address_space_bytes > 0) {
            const rlimit limit{limits.address_space_bytes, limits.address_space_bytes};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    ProgramRun run;
    int raw = 0;
    // Polls every 5 ms instead of blocking, so that the time limit can be checked between looks.
    for (;;) {
        const pid_t done = waitpid(child, &raw, WNOHANG);
        if (done == child) break;
        if (done < 0) throw std::runtime_error("cannot wait for " + program);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        if (spent.count() > limits.seconds) {
            kill(child, SIGKILL);
            // The killed child still has to be waited for, or it would remain as a zombie.
            waitpid(child, &raw, 0);
            run.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.status = !run.timed_out && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read_file(out_name);
    run.err = read_file(err_name);
    std::filesystem::remove(out_name);
    std::filesystem::remove(err_name);
    // An input file named by the caller is left in place.
    if (limits.input_file.empty()) std::filesystem::remove(input_name);
    return run;
}

std::string find_on_path(std::string_view name) {
    const char* path = std::getenv("PATH");
    const std::string paths = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // With "a:b" the entries end at 1 and 3 and the next start, 4, ends the loop. Empty entries
    // are skipped, and an empty result means that nothing was found.
    while (start <= paths.size()) {
        const std::size_t end = std::min(paths.find(':', start), paths.size());
        const std::filesystem::path candidate =
            std::filesystem::path(paths.substr(start, end - start)) / name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return {};
}

} // namespace gw::testing
