#include "gridbuild/staged_file.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "common/program_stop.hpp"
#include "common/replace_file.hpp"

namespace gw {

namespace {

namespace fs = std::filesystem;

// The file a name finally stands for, following symbolic links (at most 40, as the system).
std::string link_target(const std::string& name) {
    fs::path path = name;
    for (int links = 0; links < 40; ++links) {
        std::error_code error;
        if (!fs::is_symlink(path, error)) break;
        const fs::path link = fs::read_symlink(path, error);
        if (error) break;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path.string();
}

} // namespace

StagedFile begin_staged_file(UnitTable& units, int unit, const std::string& name) {
    StagedFile file;
    file.unit = unit;
    file.name = name;
    check_output_writable(name, place_of(file));
    file.target = link_target(name);
    std::error_code error;
    const fs::file_status status = fs::status(file.target, error);
    const bool exists = !error && fs::exists(status);
    if (exists && !fs::is_regular_file(status)) {
        UnitFile& direct = open_unit_or_raise(units, unit, file.target, FileMode::WriteBinary);
        direct.name = name;
        return file;
    }
    file.temp = file.target + ".tmp" + std::to_string(::getpid());
    UnitFile* temp = open_unit(units, unit, file.temp, FileMode::WriteBinary);
    if (temp == nullptr)
        raise_io_error(IoErrorKind::Open, place_of(file),
                       "cannot create " + file.temp + ": " + std::strerror(errno));
    temp->name = name;
    if (exists) fs::permissions(file.temp, status.permissions(), error); // kept as they were
    return file;
}

std::FILE* staged_stream(UnitTable& units, const StagedFile& file) {
    return find_unit(units, file.unit)->handle;
}

void mark_staged_complete(UnitTable& units, StagedFile& file) {
    std::FILE* stream = staged_stream(units, file);
    if (std::fflush(stream) != 0)
        raise_io_error(IoErrorKind::Write, place_of(file), std::strerror(errno));
    file.complete = std::ftell(stream);
}

void finish_staged_file(UnitTable& units, StagedFile& file) {
    close_unit(units, file.unit);
    if (file.temp.empty()) return;
    std::error_code error;
    fs::rename(file.temp, file.target, error);
    if (error) {
        fs::remove(file.temp, error);
        raise_io_error(IoErrorKind::Write, place_of(file), "cannot rename " + file.temp);
    }
    file.temp.clear();
}

void finish_staged_file_after_failure(UnitTable& units, StagedFile& file) noexcept {
    UnitFile* open = find_unit(units, file.unit);
    if (open != nullptr) {
        std::fclose(open->handle); // what it flushes beyond the complete part is cut below
        open->handle = nullptr;
        units.files.erase(file.unit);
    }
    if (file.temp.empty()) return;
    std::error_code error;
    if (::truncate(file.temp.c_str(), file.complete) == 0) {
        fs::rename(file.temp, file.target, error);
        if (!error) {
            file.temp.clear();
            return;
        }
    }
    fs::remove(file.temp, error);
    file.temp.clear();
}

void abandon_staged_file(UnitTable& units, StagedFile& file) noexcept {
    UnitFile* open = find_unit(units, file.unit);
    if (open != nullptr) {
        std::fclose(open->handle);
        open->handle = nullptr;
        units.files.erase(file.unit);
    }
    if (file.temp.empty()) return;
    std::error_code error;
    fs::remove(file.temp, error);
    file.temp.clear();
}

void write_pending(TextFileWriter& out, bool all) {
    if (out.text.empty() || (!all && out.text.size() < TEXT_PIECE_BYTES)) return;
    write_text(*find_unit(out.units, out.file.unit), out.text);
    out.text.clear();
}

} // namespace gw
