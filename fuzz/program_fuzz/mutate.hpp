#pragma once
// Mutations of a program's inputs for the program fuzzer: bytes of binary files, lines and words
// of text files (answers and arguments are text too). Every choice comes from the generator
// passed in, so a run is the same for the same seed number.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace gw::fuzz {

using Random = std::mt19937_64;

// Words and lines met in the seeds of one program, to put in place of others.
struct Dictionary {
    std::vector<std::string> words;
    std::vector<std::string> lines;
};

// Adds the words and lines of `text` (the words that could name a place outside the run's
// folder, such as "/x" or "../x", are left out).
void add_to_dictionary(Dictionary& dictionary, const std::string& text);
// Sorts the dictionary and removes repeats, so that it does not depend on the order of reading.
void settle(Dictionary& dictionary);

// True when `bytes` look like a binary file (a NUL byte or many control bytes near the start).
bool is_binary(const std::string& bytes);

// One mutation of `bytes`, a binary file; returns what was done, in words.
std::string mutate_binary(std::string& bytes, Random& random);
// One mutation of `text`, a text file or the answers; returns what was done, in words.
std::string mutate_text(std::string& text, const Dictionary& dictionary, Random& random);
// One mutation of a program's arguments.
std::string mutate_arguments(std::vector<std::string>& args, const Dictionary& dictionary,
                             Random& random);

// A number in [0, n) (n > 0).
std::size_t below(Random& random, std::size_t n);

} // namespace gw::fuzz
