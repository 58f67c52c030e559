/*
 * Builds the failure reports and throws them as IoError or InputRefused. The three refuse
 * functions differ only in which of the two texts they fill and how.
 */
#include "system/errors.hpp"

#include <string>

namespace gw {

std::string_view io_error_name(IoErrorKind kind) {
    switch (kind) {
    case IoErrorKind::EndOfFile:
        return "end of file";
    case IoErrorKind::Conversion:
        return "conversion error";
    case IoErrorKind::Read:
        return "read error";
    case IoErrorKind::Write:
        return "write error";
    case IoErrorKind::Open:
        return "open error";
    }
    // Reached only by a value outside the enumerators; with no default label, a compiler can still
    // warn about a new kind left out above.
    return "input/output error";
}

void raise_io_error(IoErrorKind kind, const IoPlace& place, std::string_view detail) {
    IoError error;
    error.kind = kind;
    // The file name is copied into the text, so the report outlives the view in place.
    error.text = "run-time error: " + std::string(io_error_name(kind)) + " on unit " +
                 std::to_string(place.unit) + ", file " + std::string(place.file);
    if (!detail.empty()) error.text += " (" + std::string(detail) + ")";
    throw error;
}

void refuse_with_message(std::string_view console_line, std::string_view reason) {
    throw InputRefused{std::string(console_line) + "\n", std::string(reason)};
}

void refuse_input(std::string_view reason) {
    throw InputRefused{{}, std::string(reason)};
}

void refuse_file(std::string_view file, std::string_view reason) {
    throw InputRefused{{}, std::string(file) + ": " + std::string(reason)};
}

} // namespace gw
