#include "testsupport/program_runner.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace gw::testing {

namespace {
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

TempDir::TempDir() {
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("toolkit_test_" + std::to_string(seed()) + std::to_string(attempt));
        if (std::filesystem::create_directory(candidate)) {
            path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = path / name;
    write_file(file, bytes);
    return file.string();
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read_file(base + ".out");
    run.err = read_file(base + ".err");
    for (const char* suffix : {".in", ".out", ".err"}) std::filesystem::remove(base + suffix);
    return run;
}

std::set<std::string> file_names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace gw::testing
