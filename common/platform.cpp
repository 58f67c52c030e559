/*
 * Asks the C runtime whether a stream's descriptor is a terminal, and takes error texts from
 * strerror.
 */
#include "common/platform.hpp"

#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace gw {

bool is_terminal(std::FILE* stream) {
    // A null stream has no descriptor to ask about, so it counts as no terminal.
    if (stream == nullptr) return false;
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return ::isatty(::fileno(stream)) != 0;
#endif
}

std::string system_error_text(int error) {
    return std::strerror(error);
}

} // namespace gw
