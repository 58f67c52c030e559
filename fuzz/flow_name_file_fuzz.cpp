// Reads the input as a flow model's name file and opens what it lists. The folder holds a
// basic and a discretization file for the lines that name them; the listing files the input
// names (ZZZ_...) are removed after each run.

#include <cstdint>
#include <filesystem>
#include <string>

#include "flowinput/name_file.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

void remove_listings() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(gw::fuzz::folder().path, error))
        if (entry.path().filename().string().starts_with("ZZZ_"))
            std::filesystem::remove(entry.path(), error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = [] {
        gw::fuzz::folder().write("run.ba6", "\n", 1);
        gw::fuzz::folder().write("run.dis", "1 1 1 1\n", 8);
        return true;
    }();
    (void)prepared;
    gw::fuzz::folder().write("run.nam", data, size);
    {
        gw::fuzz::InFolder in_folder;
        gw::fuzz::run_reader([&] {
            gw::FlowFiles files;
            gw::UnitFile& in = gw::open_name_file(files, "run.nam");
            gw::SGWF2BAS7OPEN(files, in, gw::FILE_TYPE_NAMES, "1.0", "");
            if (files.BASIC_UNIT == 0) __builtin_trap(); // a normal end has a basic file
        });
    }
    remove_listings();
    return 0;
}
