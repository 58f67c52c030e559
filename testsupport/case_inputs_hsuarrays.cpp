// Inputs of the hsuarrays cases that a folder of files cannot hold: empty folders and long
// runs of files.
#include <cstdio>
#include <filesystem>

#include "testsupport/case_inputs.hpp"
#include "testsupport/program_runner.hpp"

namespace gw::testing {

namespace {

namespace fs = std::filesystem;

// The empty folders codes.d, d0002.txt and m.txt, named as a code file, a unit array and a
// multiplier would be.
void hsuarrays_folders_named_as_files(const fs::path& folder) {
    for (const char* name : {"codes.d", "d0002.txt", "m.txt"}) fs::create_directory(folder / name);
}

// The unit arrays u0001.txt to u0100.txt, each of the one value 1.
void hsuarrays_a_hundred_unit_arrays(const fs::path& folder) {
    for (int i = 1; i <= 100; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "u%04d.txt", i);
        write_file(folder / name, "1\n");
    }
}

} // namespace

void add_hsuarrays_inputs(CaseInputs& inputs) {
    inputs["hsuarrays_folders_named_as_files"] = hsuarrays_folders_named_as_files;
    inputs["hsuarrays_a_hundred_unit_arrays"] = hsuarrays_a_hundred_unit_arrays;
}

} // namespace gw::testing
