/*
 * Keeps an output file's old content until the new content is ready, by writing to a temporary
 * file and renaming it over the target. begin_staged_file opens the unit, and one of the finish or
 * abandon functions must end it. They share StagedFile, where an empty temp means there is nothing
 * to rename or remove: the target is written directly, or the temporary file is already dealt
 * with.
 */
#include "gridbuild/staged_file.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "system/errors.hpp"
#include "system/replace_file.hpp"
#include "system/temporary_files.hpp"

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
        // A relative link counts from the folder that holds it: out/a pointing to b.txt gives
        // out/b.txt.
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path.string();
}

void drop_temporary(StagedFile& file) noexcept {
    std::error_code error;
    fs::remove(file.temp, error);
    forget_temporary(file.temp);
    file.temp.clear();
}

bool moved_into_place(StagedFile& file) noexcept {
    std::error_code error;
    fs::rename(file.temp, file.target, error);
    // temp stays set here, so the caller can still cut, report or remove the file.
    if (error) return false;
    forget_temporary(file.temp);
    file.temp.clear();
    return true;
}

} // namespace

StagedFile begin_staged_file(UnitTable& units, int unit, const std::string& name) {
    StagedFile file;
    file.unit = unit;
    file.name = name;
    // Checked on the target first, because a rename needs rights to the folder only and would
    // replace a write-protected file.
    check_output_writable(name, place_of(file));
    file.target = link_target(name);
    std::error_code error;
    const fs::file_status status = fs::status(file.target, error);
    const bool exists = !error && fs::exists(status);
    // Renaming over a device or FIFO would put a regular file in its place. temp stays empty on
    // this path, which turns off the rename and the removal later.
    if (exists && !fs::is_regular_file(status)) {
        UnitFile& direct = open_unit_or_raise(units, unit, file.target, FileMode::WriteBinary);
        direct.name = name;
        return file;
    }
    // Made empty and new first (never over a file already there), then opened as the unit.
    const int fd = create_temporary_beside(file.target, file.temp);
    if (fd < 0)
        raise_io_error(IoErrorKind::Open, place_of(file),
                       "cannot create " + file.temp + ": " + std::strerror(errno));
    ::close(fd);
    UnitFile* temp = open_unit(units, unit, file.temp, FileMode::WriteBinary);
    if (temp == nullptr) {
        // Saved first, since removing the temporary file may change errno.
        const int error = errno;
        drop_temporary(file);
        raise_io_error(IoErrorKind::Open, place_of(file),
                       "cannot create " + name + ": " + std::strerror(error));
    }
    temp->name = name;
    // The rename brings the temporary file's owner and mode along, so the old file's are copied to
    // it beforehand.
    if (exists) keep_owner_and_mode(file.target, file.temp);
    return file;
}

std::FILE* staged_stream(UnitTable& units, const StagedFile& file) {
    // The unit must still be open, as the result of find_unit is used unchecked.
    return find_unit(units, file.unit)->handle.get();
}

void mark_staged_complete(UnitTable& units, StagedFile& file) {
    std::FILE* stream = staged_stream(units, file);
    // Flushed first so that the marked bytes are in the file when a later failure cuts it to this
    // length.
    if (std::fflush(stream) != 0)
        raise_io_error(IoErrorKind::Write, place_of(file), std::strerror(errno));
    file.complete = std::ftell(stream);
}

void finish_staged_file(UnitTable& units, StagedFile& file) {
    close_unit(units, file.unit);
    if (file.temp.empty()) return;
    if (!moved_into_place(file)) {
        // Copied for the message, because drop_temporary clears file.temp.
        const std::string temp = file.temp;
        drop_temporary(file);
        raise_io_error(IoErrorKind::Write, place_of(file), "cannot rename " + temp);
    }
}

void finish_staged_file_after_failure(UnitTable& units, StagedFile& file) noexcept {
    UnitFile* open = find_unit(units, file.unit);
    if (open != nullptr) {
        open->handle.reset(); // what it flushes beyond the complete part is cut below
        units.files.erase(file.unit);
    }
    if (file.temp.empty()) return;
    // Cut before the rename, so the target never shows the unfinished tail: with 500 bytes marked
    // and 800 written, 500 remain. If nothing was marked, the target becomes empty.
    if (::truncate(file.temp.c_str(), file.complete) == 0 && moved_into_place(file)) return;
    drop_temporary(file);
}

// write_text_file also calls this after a failed finish_staged_file, so both the unit and temp may
// already be gone.
void abandon_staged_file(UnitTable& units, StagedFile& file) noexcept {
    UnitFile* open = find_unit(units, file.unit);
    if (open != nullptr) {
        open->handle.reset();
        units.files.erase(file.unit);
    }
    if (file.temp.empty()) return;
    drop_temporary(file);
}

void write_pending(TextFileWriter& out, bool all) {
    // Text is held back until it reaches TEXT_PIECE_BYTES; with all set, any remainder goes out.
    if (out.text.empty() || (!all && out.text.size() < TEXT_PIECE_BYTES)) return;
    write_text(*find_unit(out.units, out.file.unit), out.text);
    out.text.clear();
}

} // namespace gw
