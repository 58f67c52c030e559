/*
 * Writes the whole content to a new file in the target's folder, closes it, copies the permissions
 * and renames it over the target. The target's name is touched only by that last step, so each
 * earlier failure leaves the old content in place.
 */
#include "common/replace_file.hpp"

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace gw {

void replace_file_contents(std::string_view path, std::string_view contents, const IoPlace& place) {
    const std::filesystem::path target{std::string(path)};
    // The temporary file is created new ("x"), so that no file already there is overwritten.
    std::random_device seed;
    std::filesystem::path temp;
    std::FILE* handle = nullptr;
    for (int attempt = 0; attempt < 100 && handle == nullptr; ++attempt) {
        // The same folder keeps the rename within one file system. Each attempt draws a new
        // number, giving names such as "sim.txt.tmp4711".
        temp = target.parent_path() /
               (target.filename().string() + ".tmp" + std::to_string(seed() % 1000000));
        handle = std::fopen(temp.string().c_str(), "wbx");
    }
    if (handle == nullptr)
        raise_io_error(IoErrorKind::Write, place, "cannot create " + temp.string());
    const bool written =
        std::fwrite(contents.data(), 1, contents.size(), handle) == contents.size();
    // Closes the handle even after a failed write; buffered bytes may reach the disk only here, so
    // a full disk can show up first as a failed close.
    const bool closed = std::fclose(handle) == 0;
    std::error_code ignored;
    if (!written || !closed) {
        std::filesystem::remove(temp, ignored);
        raise_io_error(IoErrorKind::Write, place);
    }
    // The new file keeps the permissions of the one it replaces.
    const auto status = std::filesystem::status(target, ignored);
    // Done before the rename, so the file already has these permissions when it appears under the
    // target's name.
    if (std::filesystem::exists(status))
        std::filesystem::permissions(temp, status.permissions(), ignored);
    std::error_code renamed;
    std::filesystem::rename(temp, target, renamed);
    if (renamed) {
        std::filesystem::remove(temp, ignored);
        raise_io_error(IoErrorKind::Write, place, renamed.message());
    }
}

} // namespace gw
