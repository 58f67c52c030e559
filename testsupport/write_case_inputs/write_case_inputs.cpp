// write_case_inputs FOLDER NAME...: writes the binary inputs that the program cases' generators
// NAME make (testsupport/case_inputs.hpp) into FOLDER, so that a case can be run or fuzzed
// outside its test driver. Exit status 1 for an unknown generator.
#include <exception>
#include <filesystem>
#include <iostream>

#include "testsupport/case_inputs.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: write_case_inputs FOLDER NAME...\n";
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    const gw::testing::CaseInputs inputs = gw::testing::case_inputs();
    try {
        std::filesystem::create_directories(folder);
        for (int i = 2; i < argc; ++i) {
            const auto input = inputs.find(argv[i]);
            if (input == inputs.end()) {
                std::cerr << "write_case_inputs: no generator " << argv[i] << '\n';
                return 1;
            }
            input->second(folder);
        }
    } catch (const std::exception& e) {
        std::cerr << "write_case_inputs: " << e.what() << '\n';
        return 2;
    }
    return 0;
}
