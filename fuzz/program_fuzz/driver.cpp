// program_fuzz: mutation fuzzing of the toolkit's programs, each run as a whole.
//
// A seed is a folder in the form of a program case, ROOT/PROGRAM/CASE/ with in/ (the input
// files), answers (standard input) and, where the program takes them, arguments (one a
// line). Each run copies one seed's files into a fresh folder, mutates some of them (bytes of
// binary files; lines and words of text files, of the answers and of the arguments), runs
// BIN/PROGRAM there with the answers on standard input and judges the run. A run fails on
//   - an exit other than 0, 1 or 2 (a signal included);
//   - a report of the address, leak or undefined-behaviour sanitizer on standard error;
//   - a time-out;
//   - a stop (exit 1 or 2) after which a file that was there before the run is changed or gone
//     (but for an output of the case that gridbuild or headsplit writes as it goes, see
//     WRITE_AS_THEY_GO);
//   - a temporary file (".NAME...tmp...") left in the folder, whatever the exit.
// Each failing run is kept (the first few of each kind) under OUT/failures/PROGRAM/N/ with its
// input, its output and a `reproduce` script. The runs are the same for the same --seed.
//
//   program_fuzz --bin build-sanitize/bin --out OUT --runs 20000 --jobs 15 apps/cases SEEDS...
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <grp.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "mutate.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using gw::fuzz::below;
using gw::fuzz::Dictionary;
using gw::fuzz::Random;

constexpr std::size_t OUTPUT_LIMIT = 256u << 20; // bytes a run may write to one file
constexpr uid_t NOBODY = 65534;
// The sanitizers stop at the first report and say it on standard error; an allocation of more
// than a gigabyte, which no input of a study needs, is reported as one.
constexpr const char* ASAN_SETTINGS =
    "detect_leaks=1:halt_on_error=1:abort_on_error=0:exitcode=86:allocator_may_return_null=0:"
    "max_allocation_size_mb=1024:hard_rss_limit_mb=1536:disable_coredump=1:"
    "detect_stack_use_after_return=1";
constexpr const char* UBSAN_SETTINGS = "print_stacktrace=1:halt_on_error=1:exitcode=87";

struct Options {
    fs::path bin;
    fs::path out;
    std::vector<fs::path> roots;
    std::set<std::string> only; // programs to fuzz; all when empty
    std::size_t runs = 1000;    // runs a program
    unsigned jobs = 1;
    std::uint64_t seed = 1;
    double timeout = 10.0; // seconds a run
    double seconds = 0.0;  // stop starting runs after this long; 0: no limit
    std::size_t keep = 3;  // failing runs kept for each kind of failure
    double progress = 0;   // seconds between lines of progress on standard error; 0: none
};

// What a run is given.
struct Input {
    std::map<std::string, std::string> files; // path in the run's folder -> bytes
    std::string answers;
    std::vector<std::string> args;
};

struct Seed {
    std::string program;
    std::string name; // ROOT-relative, for messages
    Input input;
    std::set<std::string> binary; // the files that are binary
    std::set<std::string> read;   // the files the unmutated run opened
    bool generated = false;       // the case makes some inputs by a generator (left out here)
    // Outputs of the case that are also its inputs (in in/ and in expected/), which a program
    // that writes its output as it goes keeps, as far as it got, when it stops.
    std::set<std::string> outputs_written_as_it_goes;
};

// The programs that write an output as they go and keep what they wrote when a later input
// stops them: gridbuild's head file is written before the grid file is read, and headsplit's
// layer files before the records that follow them.
const std::set<std::string> WRITE_AS_THEY_GO = {"gridbuild", "headsplit"};

struct Outcome {
    int status = -1; // exit status; -1 when ended by a signal
    int signal = 0;
    bool timed_out = false;
    double seconds = 0;
    std::string out;
    std::string err;
};

// The verdict on a run: empty kind for a run that passes.
struct Verdict {
    std::string kind;      // "sanitizer", "exit status 139", "time-out", ...
    std::string signature; // what tells one fault from another of the same kind
    std::string detail;
};

std::string read_file(const fs::path& path, std::size_t limit = std::string::npos) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    if (limit == std::string::npos)
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string bytes(limit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void write_file(const fs::path& path, const std::string& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

std::uint64_t hash_text(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string shell_quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// ---- Seeds -------------------------------------------------------------------------------

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

Seed load_seed(const fs::path& folder, const std::string& program, const std::string& name) {
    Seed seed;
    seed.program = program;
    seed.name = name;
    if (fs::is_directory(folder / "in")) {
        for (const auto& entry : fs::recursive_directory_iterator(folder / "in")) {
            if (!entry.is_regular_file()) continue;
            const std::string path = fs::relative(entry.path(), folder / "in").generic_string();
            seed.input.files[path] = read_file(entry.path());
            if (gw::fuzz::is_binary(seed.input.files[path])) seed.binary.insert(path);
        }
    }
    seed.input.answers = read_file(folder / "answers");
    if (fs::exists(folder / "arguments"))
        seed.input.args = lines_of(read_file(folder / "arguments"));
    seed.generated = fs::exists(folder / "generate");
    if (WRITE_AS_THEY_GO.count(program) != 0 && fs::is_directory(folder / "expected")) {
        for (const auto& entry : fs::recursive_directory_iterator(folder / "expected")) {
            const std::string path =
                fs::relative(entry.path(), folder / "expected").generic_string();
            if (entry.is_regular_file() && seed.input.files.count(path) != 0)
                seed.outputs_written_as_it_goes.insert(path);
        }
    }
    return seed;
}

// Every ROOT/PROGRAM/CASE/ whose PROGRAM is built in the bin folder, in the order of their
// names.
std::vector<Seed> find_seeds(const Options& options) {
    std::vector<Seed> seeds;
    for (const auto& root : options.roots) {
        if (!fs::is_directory(root)) throw std::runtime_error("no seed folder " + root.string());
        std::vector<fs::path> cases;
        for (const auto& program : fs::directory_iterator(root)) {
            if (!program.is_directory()) continue;
            for (const auto& each : fs::directory_iterator(program.path()))
                if (each.is_directory()) cases.push_back(each.path());
        }
        std::sort(cases.begin(), cases.end());
        for (const auto& folder : cases) {
            const std::string program = folder.parent_path().filename().string();
            if (!options.only.empty() && options.only.count(program) == 0) continue;
            if (access((options.bin / program).c_str(), X_OK) != 0) {
                std::cerr << "program_fuzz: no program " << program << " in "
                          << options.bin.string() << " for the seed " << folder.string() << "\n";
                continue;
            }
            seeds.push_back(load_seed(folder, program,
                                      root.filename().string() + "/" + program + "/" +
                                          folder.filename().string()));
        }
    }
    return seeds;
}

// ---- Running a program -------------------------------------------------------------------

struct Worker {
    fs::path folder;   // the run's folder is folder/run
    bool drop = false; // the program runs as nobody
    fs::path run() const { return folder / "run"; }
};

// Whether the programs run as nobody: when this runs as root and nobody can reach both the
// programs and the run folders (a checkout under a private home folder may not let it).
bool drop_to_nobody(const fs::path& program, const fs::path& work) {
    if (geteuid() != 0) return false;
    if (lchown(work.c_str(), NOBODY, NOBODY) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0) _exit(1);
        _exit(access(program.c_str(), X_OK) == 0 && access(work.c_str(), W_OK | X_OK) == 0 ? 0 : 1);
    }
    int raw = 0;
    waitpid(child, &raw, 0);
    return WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

// Lays out `input` in a fresh run folder. When running as root the folder is given to nobody,
// and the program runs as nobody, so that a mutated answer can write nowhere else.
void lay_out(const Worker& worker, const Input& input) {
    std::error_code ignored;
    fs::remove_all(worker.run(), ignored);
    fs::create_directories(worker.run());
    for (const auto& [path, bytes] : input.files) write_file(worker.run() / path, bytes);
    write_file(worker.folder / "stdin", input.answers);
    if (worker.drop) {
        if (lchown(worker.run().c_str(), NOBODY, NOBODY) != 0)
            throw std::runtime_error("cannot give " + worker.run().string() + " to nobody");
        for (const auto& entry : fs::recursive_directory_iterator(worker.run()))
            if (lchown(entry.path().c_str(), NOBODY, NOBODY) != 0)
                throw std::runtime_error("cannot give " + entry.path().string() + " to nobody");
    }
}

// The environment of the programs: this one's, with the sanitizers set as above.
std::vector<std::string> program_environment() {
    std::vector<std::string> env;
    for (char** each = environ; *each != nullptr; ++each) {
        const std::string entry = *each;
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0 || entry.rfind("UBSAN_OPTIONS=", 0) == 0 ||
            entry.rfind("LSAN_OPTIONS=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back(std::string("ASAN_OPTIONS=") + ASAN_SETTINGS);
    env.push_back(std::string("UBSAN_OPTIONS=") + UBSAN_SETTINGS);
    return env;
}

// Runs BIN/PROGRAM in the worker's run folder; `opened`, when given, receives the names of the
// files there that the run opened.
Outcome run_program(const Options& options, const std::string& program, const Worker& worker,
                    const Input& input, const std::vector<std::string>& env,
                    std::set<std::string>* opened) {
    const std::string path = (options.bin / program).string();
    std::vector<std::string> words{path};
    words.insert(words.end(), input.args.begin(), input.args.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_copy = env;
    std::vector<char*> envp;
    for (auto& entry : env_copy) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string in_name = (worker.folder / "stdin").string();
    const std::string out_name = (worker.folder / "stdout").string();
    const std::string err_name = (worker.folder / "stderr").string();
    const std::string run_dir = worker.run().string();
    const bool drop = worker.drop;

    int watch = -1;
    std::map<int, std::string> watched; // watch descriptor -> folder within the run
    if (opened != nullptr) {
        watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch >= 0) {
            watched[inotify_add_watch(watch, run_dir.c_str(), IN_OPEN)] = "";
            for (const auto& entry : fs::recursive_directory_iterator(worker.run()))
                if (entry.is_directory())
                    watched[inotify_add_watch(watch, entry.path().c_str(), IN_OPEN)] =
                        fs::relative(entry.path(), worker.run()).generic_string() + "/";
        }
    }

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start " + path);
    if (child == 0) {
        // Only async-signal-safe calls from here to exec.
        setpgid(0, 0);
        const int in = open(in_name.c_str(), O_RDONLY);
        const int out = open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0 || chdir(run_dir.c_str()) != 0)
            _exit(126);
        const rlimit no_core{0, 0};
        const rlimit size{OUTPUT_LIMIT, OUTPUT_LIMIT};
        setrlimit(RLIMIT_CORE, &no_core);
        setrlimit(RLIMIT_FSIZE, &size);
        if (drop && (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    setpgid(child, child);

    Outcome outcome;
    int raw = 0;
    auto pause = std::chrono::microseconds(100);
    for (;;) {
        const pid_t done = waitpid(child, &raw, WNOHANG);
        if (done == child) break;
        if (done < 0 && errno != EINTR) throw std::runtime_error("cannot wait for " + path);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        if (spent.count() > options.timeout) {
            kill(-child, SIGKILL);
            kill(child, SIGKILL);
            waitpid(child, &raw, 0);
            outcome.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(2000));
    }
    kill(-child, SIGKILL); // whatever the run left running (a symbolizer, say)
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (WIFEXITED(raw) && !outcome.timed_out) outcome.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) outcome.signal = WTERMSIG(raw);
    outcome.out = read_file(out_name, 1 << 16);
    outcome.err = read_file(err_name, 4 << 20);

    if (watch >= 0) {
        alignas(inotify_event) char buffer[1 << 16];
        for (;;) {
            const ssize_t n = read(watch, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) opened->insert(watched[event->wd] + event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        close(watch);
    }
    return outcome;
}

// ---- Judging a run -----------------------------------------------------------------------

// The line of a sanitizer report that names the fault, or nothing.
std::optional<std::string> sanitizer_line(const std::string& err) {
    const char* markers[] = {"SUMMARY: AddressSanitizer",
                             "SUMMARY: LeakSanitizer",
                             "SUMMARY: UndefinedBehaviorSanitizer",
                             "runtime error:",
                             "ERROR: AddressSanitizer",
                             "ERROR: LeakSanitizer",
                             "AddressSanitizer"};
    for (const char* marker : markers) {
        const std::size_t at = err.find(marker);
        if (at == std::string::npos) continue;
        const std::size_t begin = err.rfind('\n', at);
        const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
        const std::size_t end = err.find('\n', at);
        return err.substr(from, end == std::string::npos ? std::string::npos : end - from);
    }
    return std::nullopt;
}

// The part of a sanitizer line that stays the same for one fault: the place and the kind,
// without the values of the run.
std::string sanitizer_signature(const std::string& line) {
    std::string signature;
    bool digits = false;
    for (char c : line) {
        const bool digit = c >= '0' && c <= '9';
        if (digit && digits) continue;
        signature += digit ? '#' : c;
        digits = digit;
    }
    // Keep the place's line numbers: they tell faults apart. "file.cpp:123:" lost them above, so
    // take the place from the line itself.
    const std::size_t place = line.find(": runtime error:");
    if (place != std::string::npos) return line.substr(0, place) + signature.substr(place);
    return line.size() < 200 ? line : signature;
}

bool is_temporary(const std::string& name) {
    const std::string base = fs::path(name).filename().string();
    return !base.empty() && base[0] == '.' && base.find(".tmp") != std::string::npos;
}

Verdict judge(const Outcome& outcome, const Seed& seed, const Input& input, const Worker& worker) {
    if (auto line = sanitizer_line(outcome.err)) {
        return {"sanitizer", sanitizer_signature(*line), *line};
    }
    if (outcome.status == 86 || outcome.status == 87)
        return {"sanitizer", "exit status " + std::to_string(outcome.status),
                "exit status " + std::to_string(outcome.status) + " of a sanitizer"};
    if (outcome.timed_out) return {"time-out", "time-out", "killed after the time limit"};
    if (outcome.signal == SIGXFSZ)
        return {"output too large", "SIGXFSZ",
                "a file grew past " + std::to_string(OUTPUT_LIMIT >> 20) + " MB"};
    if (outcome.signal != 0)
        return {"signal", "signal " + std::to_string(outcome.signal),
                "ended by signal " + std::to_string(outcome.signal) + " (" +
                    strsignal(outcome.signal) + ")"};
    if (outcome.status < 0 || outcome.status > 2)
        return {"exit status", "exit status " + std::to_string(outcome.status),
                "exit status " + std::to_string(outcome.status)};
    for (const auto& entry : fs::recursive_directory_iterator(worker.run())) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), worker.run()).generic_string();
        if (is_temporary(name))
            return {"temporary left", "temporary left", "the temporary file " + name + " was left"};
    }
    if (outcome.status == 1 || outcome.status == 2) {
        for (const auto& [name, bytes] : input.files) {
            if (seed.outputs_written_as_it_goes.count(name) != 0) continue;
            const fs::path path = worker.run() / name;
            std::error_code error;
            if (!fs::is_regular_file(path, error))
                return {"input changed by a stop", "removed " + name,
                        name + " was there before the run and is gone after it stopped"};
            if (fs::file_size(path, error) != bytes.size() || read_file(path) != bytes)
                return {"input changed by a stop", "changed " + name,
                        name + " was changed by a run that stopped with exit status " +
                            std::to_string(outcome.status)};
        }
    }
    return {};
}

// ---- Mutating a seed ---------------------------------------------------------------------

struct Mutated {
    Input input;
    std::vector<std::string> said; // what was done, one line a mutation
};

Mutated mutate(const Seed& seed, const Dictionary& dictionary, Random& random) {
    Mutated m{seed.input, {}};
    std::vector<std::string> all;
    for (const auto& [name, bytes] : m.input.files) all.push_back(name);
    std::vector<std::string> read;
    for (const auto& name : all)
        if (seed.read.count(name) != 0) read.push_back(name);
    if (read.empty()) read = all;

    std::size_t count = 1;
    while (count < 8 && below(random, 2) == 0) ++count;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t kind = below(random, 100);
        if (kind < 15 || all.empty()) {
            if (!m.input.args.empty() && (m.input.answers.empty() || below(random, 2) == 0)) {
                m.said.push_back("arguments: " +
                                 gw::fuzz::mutate_arguments(m.input.args, dictionary, random));
            } else {
                m.said.push_back("answers: " +
                                 gw::fuzz::mutate_text(m.input.answers, dictionary, random));
            }
            continue;
        }
        const auto& names = kind < 25 ? all : read;
        const std::string name = names[below(random, names.size())];
        if (kind < 28) {
            m.input.files.erase(name);
            m.said.push_back(name + ": removed");
            all.erase(std::find(all.begin(), all.end(), name));
            auto r = std::find(read.begin(), read.end(), name);
            if (r != read.end()) read.erase(r);
            if (read.empty()) read = all;
            continue;
        }
        std::string& bytes = m.input.files[name];
        m.said.push_back(name + ": " +
                         (seed.binary.count(name) != 0
                              ? gw::fuzz::mutate_binary(bytes, random)
                              : gw::fuzz::mutate_text(bytes, dictionary, random)));
    }
    return m;
}

// ---- The campaign ------------------------------------------------------------------------

struct Failure {
    std::string program;
    Verdict verdict;
    std::size_t runs = 0; // runs that failed with this signature
    std::vector<fs::path> kept;
};

struct Tally {
    std::size_t runs = 0;
    std::map<int, std::size_t> statuses; // exit status -> runs (-1: no exit status)
    std::size_t silent_stops = 0;        // exit 1 or 2 with nothing on standard error
    std::size_t failed = 0;
    double seconds = 0;
};

struct Campaign {
    std::mutex lock;
    std::size_t runs = 0;
    std::size_t failed = 0;
    std::chrono::steady_clock::time_point said; // the last line of progress
    std::map<std::string, Tally> tallies;
    std::map<std::pair<std::string, std::string>, Failure> failures; // (program, signature)
    std::map<std::string, std::vector<fs::path>> silent_examples;
};

// Keeps a run under OUT/failures/PROGRAM/N/ (or OUT/notes/...) with a script that repeats it.
fs::path keep_run(const Options& options, const std::string& place, const std::string& program,
                  std::size_t number, const Seed& seed, const Mutated& m, const Outcome& outcome,
                  const Verdict& verdict) {
    const fs::path folder = options.out / place / program / std::to_string(number);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder / "in");
    for (const auto& [name, bytes] : m.input.files) write_file(folder / "in" / name, bytes);
    write_file(folder / "answers", m.input.answers);
    std::string args;
    for (const auto& arg : m.input.args) args += arg + "\n";
    if (!m.input.args.empty()) write_file(folder / "arguments", args);
    write_file(folder / "stdout", outcome.out);
    write_file(folder / "stderr", outcome.err);
    std::string about = "program: " + program + "\nseed: " + seed.name + "\n";
    about += "found: " + (verdict.kind.empty() ? std::string("a silent stop") : verdict.kind) +
             ": " + verdict.detail + "\n";
    about += "exit status: " + std::to_string(outcome.status) +
             (outcome.signal != 0 ? " (signal " + std::to_string(outcome.signal) + ")" : "") +
             "\nmutations:\n";
    for (const auto& line : m.said) about += "  " + line + "\n";
    write_file(folder / "about", about);

    std::string command = std::string("ASAN_OPTIONS=") + ASAN_SETTINGS +
                          " UBSAN_OPTIONS=" + UBSAN_SETTINGS + " " +
                          shell_quoted(fs::absolute(options.bin / program).string());
    for (const auto& arg : m.input.args) command += " " + shell_quoted(arg);
    const std::string script =
        "#!/bin/sh\n"
        "# Runs the input kept here again in a fresh folder, which it names on standard error.\n"
        "here=$(cd \"$(dirname \"$0\")\" && pwd)\n"
        "dir=$(mktemp -d)\n"
        "cp -R \"$here/in/.\" \"$dir/\"\n"
        "echo \"running in $dir\" >&2\n"
        "cd \"$dir\" && " +
        command + " <\"$here/answers\"\n";
    write_file(folder / "reproduce", script);
    fs::permissions(folder / "reproduce",
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
    return folder;
}

// Calls `work(index, worker)` for every index below `count`, `jobs` at a time, until `stop`.
template <typename Work>
void in_parallel(std::size_t count, unsigned jobs, const std::vector<Worker>& workers,
                 const std::atomic<bool>& stop, Work work) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned j = 0; j < jobs; ++j) {
        threads.emplace_back([&, j] {
            for (;;) {
                const std::size_t index = next.fetch_add(1);
                if (index >= count || stop.load()) return;
                work(index, workers[j]);
            }
        });
    }
    for (auto& thread : threads) thread.join();
}

Options parse(int argc, char** argv) {
    Options options;
    options.jobs = std::max(1u, std::thread::hardware_concurrency());
    const std::string usage =
        "usage: program_fuzz --bin BIN --out OUT [--runs N] [--jobs N] [--seed N] "
        "[--timeout S] [--seconds S] [--keep N] [--progress S] [--programs a,b] SEED_ROOT...";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value; " + usage);
            return argv[++i];
        };
        if (arg == "--bin") {
            options.bin = value();
        } else if (arg == "--out") {
            options.out = value();
        } else if (arg == "--runs") {
            options.runs = std::stoul(value());
        } else if (arg == "--jobs") {
            options.jobs = std::max(1u, static_cast<unsigned>(std::stoul(value())));
        } else if (arg == "--seed") {
            options.seed = std::stoull(value());
        } else if (arg == "--timeout") {
            options.timeout = std::stod(value());
        } else if (arg == "--seconds") {
            options.seconds = std::stod(value());
        } else if (arg == "--progress") {
            options.progress = std::stod(value());
        } else if (arg == "--keep") {
            options.keep = std::stoul(value());
        } else if (arg == "--programs") {
            std::stringstream list(value());
            for (std::string name; std::getline(list, name, ',');)
                if (!name.empty()) options.only.insert(name);
        } else if (arg == "-h" || arg == "--help") {
            std::cout << usage << "\n";
            std::exit(0);
        } else if (!arg.empty() && arg[0] == '-') {
            throw std::runtime_error("unknown option " + arg + "; " + usage);
        } else {
            options.roots.push_back(arg);
        }
    }
    if (options.bin.empty() || options.out.empty() || options.roots.empty())
        throw std::runtime_error(usage);
    options.bin = fs::absolute(options.bin);
    options.out = fs::absolute(options.out);
    return options;
}

int fuzz(const Options& options) {
    std::vector<Seed> seeds = find_seeds(options);
    std::map<std::string, std::vector<std::size_t>> by_program;
    for (std::size_t i = 0; i < seeds.size(); ++i) by_program[seeds[i].program].push_back(i);
    if (by_program.empty()) {
        std::cerr << "program_fuzz: no seeds for any program: nothing to run\n";
        return 1;
    }
    std::map<std::string, Dictionary> dictionaries;
    for (const auto& seed : seeds) {
        Dictionary& d = dictionaries[seed.program];
        gw::fuzz::add_to_dictionary(d, seed.input.answers);
        for (const auto& arg : seed.input.args) gw::fuzz::add_to_dictionary(d, arg);
        for (const auto& [name, bytes] : seed.input.files) {
            gw::fuzz::add_to_dictionary(d, name);
            if (seed.binary.count(name) == 0) gw::fuzz::add_to_dictionary(d, bytes);
        }
    }
    for (auto& [program, d] : dictionaries) gw::fuzz::settle(d);

    // The runs happen in a folder of the system's temporary folder, which anyone can reach.
    std::string pattern = (fs::temp_directory_path() / "program_fuzz.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    const fs::path work = pattern;
    fs::permissions(work, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const bool drop = drop_to_nobody(options.bin / seeds.front().program, work);
    if (geteuid() == 0 && !drop)
        std::cerr << "program_fuzz: the programs run as root (nobody cannot reach "
                  << options.bin.string() << ")\n";
    std::vector<Worker> workers;
    for (unsigned j = 0; j < options.jobs; ++j) {
        workers.push_back({work / std::to_string(j), drop});
        fs::create_directories(workers.back().folder);
    }
    const std::vector<std::string> env = program_environment();
    Campaign campaign;
    std::atomic<bool> stop{false};
    const auto start = std::chrono::steady_clock::now();
    campaign.said = start;

    // Each run gets its fault checked like any other, and its opened files noted.
    auto record = [&](const Seed& seed, const Mutated& m, const Outcome& outcome,
                      const Worker& worker) {
        const Verdict verdict = judge(outcome, seed, m.input, worker);
        std::lock_guard<std::mutex> hold(campaign.lock);
        Tally& tally = campaign.tallies[seed.program];
        ++tally.runs;
        ++campaign.runs;
        campaign.failed += verdict.kind.empty() ? 0 : 1;
        const auto now = std::chrono::steady_clock::now();
        if (options.progress > 0 &&
            std::chrono::duration<double>(now - campaign.said).count() > options.progress) {
            campaign.said = now;
            std::cerr << "program_fuzz: " << campaign.runs << " runs, " << campaign.failed
                      << " failing, " << std::chrono::duration<double>(now - start).count()
                      << " s\n";
        }
        tally.seconds += outcome.seconds;
        ++tally.statuses[outcome.status];
        if (verdict.kind.empty()) {
            if ((outcome.status == 1 || outcome.status == 2) && outcome.err.empty()) {
                ++tally.silent_stops;
                auto& examples = campaign.silent_examples[seed.program];
                if (examples.size() < options.keep)
                    examples.push_back(keep_run(options, "notes", seed.program, examples.size() + 1,
                                                seed, m, outcome, verdict));
            }
            return;
        }
        ++tally.failed;
        Failure& failure = campaign.failures[{seed.program, verdict.signature}];
        if (failure.runs == 0) {
            failure.program = seed.program;
            failure.verdict = verdict;
        }
        ++failure.runs;
        if (failure.kept.size() < options.keep) {
            std::size_t number = 1;
            for (const auto& [key, other] : campaign.failures)
                if (key.first == seed.program) number += other.kept.size();
            failure.kept.push_back(
                keep_run(options, "failures", seed.program, number, seed, m, outcome, verdict));
        }
    };

    // The unmutated runs first: they tell which files each seed's program opens.
    in_parallel(
        seeds.size(), options.jobs, workers, stop, [&](std::size_t index, const Worker& worker) {
            Seed& seed = seeds[index];
            lay_out(worker, seed.input);
            std::set<std::string> opened;
            const Outcome outcome =
                run_program(options, seed.program, worker, seed.input, env, &opened);
            for (const auto& name : opened)
                if (seed.input.files.count(name) != 0) seed.read.insert(name);
            record(seed, Mutated{seed.input, {"none (the seed as it is)"}}, outcome, worker);
        });

    std::vector<std::string> programs;
    for (const auto& [program, indices] : by_program) programs.push_back(program);
    const std::size_t total = options.runs * programs.size();
    in_parallel(total, options.jobs, workers, stop, [&](std::size_t index, const Worker& worker) {
        if (options.seconds > 0) {
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            if (spent.count() > options.seconds) {
                stop = true;
                return;
            }
        }
        const std::string& program = programs[index % programs.size()];
        const std::size_t run = index / programs.size();
        Random random(mix(options.seed ^ mix(hash_text(program) ^ mix(run))));
        const auto& indices = by_program[program];
        const Seed& seed = seeds[indices[below(random, indices.size())]];
        const Mutated m = mutate(seed, dictionaries[program], random);
        lay_out(worker, m.input);
        const Outcome outcome = run_program(options, program, worker, m.input, env, nullptr);
        record(seed, m, outcome, worker);
    });
    std::error_code ignored;
    fs::remove_all(work, ignored);

    // The counts, a line a program, and every kind of failure found.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "program fuzzing: seed " << options.seed << ", " << options.jobs
              << " runs at a time, " << options.timeout << " s a run, " << wall << " s in all\n";
    std::size_t passed = 0;
    std::size_t failed = 0;
    for (const auto& program : programs) {
        const Tally& t = campaign.tallies[program];
        std::size_t generated = 0;
        for (auto i : by_program[program]) generated += seeds[i].generated ? 1 : 0;
        std::cout << (t.failed == 0 ? "ok   " : "FAIL ") << program << ": " << t.runs
                  << " runs from " << by_program[program].size() << " seeds";
        if (generated > 0) std::cout << " (" << generated << " without their generated files)";
        std::cout << ", exit";
        const char* comma = " ";
        for (const auto& [status, n] : t.statuses) {
            std::cout << comma << (status < 0 ? std::string("none") : std::to_string(status))
                      << ": " << n;
            comma = ", ";
        }
        std::cout << "; " << t.failed << " failing";
        if (t.silent_stops > 0)
            std::cout << "; " << t.silent_stops << " stops with nothing on standard error (see "
                      << (options.out / "notes" / program).string() << ")";
        std::cout << "; " << (t.runs > 0 ? 1000 * t.seconds / static_cast<double>(t.runs) : 0)
                  << " ms a run\n";
        (t.failed == 0 ? passed : failed) += 1;
    }
    for (const auto& [key, failure] : campaign.failures) {
        std::cout << "  " << failure.program << ": " << failure.verdict.kind << " in "
                  << failure.runs << " runs: " << failure.verdict.detail << "\n";
        for (const auto& folder : failure.kept)
            std::cout << "    kept: " << (folder / "reproduce").string() << "\n";
    }
    std::cout << "programs: " << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return fuzz(parse(argc, argv));
    } catch (const std::exception& error) {
        std::cerr << "program_fuzz: " << error.what() << "\n";
        return 2;
    }
}
