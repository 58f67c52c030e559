#include "common/console.hpp"

#include <iostream>
#include <istream>
#include <ostream>

#include "common/program_stop.hpp"

namespace gw {

Console standard_console() {
    return Console{std::cin, std::cout};
}

void say(Console& console, std::string_view text) {
    console.out << ' ' << text << '\n';
}

void say_empty(Console& console) {
    console.out << '\n';
}

std::string read_answer(Console& console, std::size_t max_chars) {
    console.out.flush();
    std::string line;
    if (!std::getline(console.in, line)) raise_io_error(IoErrorKind::EndOfFile, CONSOLE_PLACE);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > max_chars) line.resize(max_chars);
    return line;
}

std::string ask(Console& console, std::string_view question, std::size_t max_chars) {
    say(console, question);
    return read_answer(console, max_chars);
}

} // namespace gw
