#include "system/platform.hpp"

#include <cstring>

#include <thread>

#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sched.h>
#include <unistd.h>
#endif

namespace gw {

bool is_terminal(std::FILE* stream) {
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

unsigned usable_processors() {
#if defined(_WIN32)
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        unsigned count = 0;
        for (; process != 0; process &= process - 1) ++count;
        return count;
    }
#elif defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
#endif
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? hardware : 1;
}

std::int64_t open_file_size(std::FILE* handle) {
    struct stat info;
    if (handle == nullptr || fstat(fileno(handle), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return static_cast<std::int64_t>(info.st_size);
}

std::int64_t bytes_used(std::FILE* handle, std::size_t unread) {
    if (handle == nullptr) return 0;
    const off_t position = ftello(handle);
    if (position < 0) return 0;
    return static_cast<std::int64_t>(position) - static_cast<std::int64_t>(unread);
}

} // namespace gw
