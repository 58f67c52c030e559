/*
 * Gives tests a temporary folder that lives as long as its TempDir, and whole-file helpers that
 * throw when a file cannot be opened.
 */
#include "testsupport/program_runner.hpp"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace gw::testing {

TempDir::TempDir() {
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("toolkit_test_" + std::to_string(seed()) + std::to_string(attempt));
        // Returns false when the folder already exists, so only a folder made by this call is
        // taken over, and later removed, by the object; otherwise another name is tried.
        if (std::filesystem::create_directory(candidate)) {
            path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = path / name;
    write_file(file, bytes);
    return file.string();
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    // Binary mode keeps line ends as given on every platform.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> file_names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    // Looks at one level only; subfolders are listed by name too.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace gw::testing
