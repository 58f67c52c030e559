// Runs obsdiff's dialogue on a fixed instruction file and observation file with the input as
// its definition file; the output file is written in the target's folder.

#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "obstools/obs_tools.hpp"

namespace {

constexpr std::string_view INSTRUCTIONS = "pif #\n"
                                          "l1 [JP8_W01]21:40\n"
                                          "l1 [JP8_W02]21:40\n";
constexpr std::string_view OBSERVATIONS = "JP8 W01                          101.523\n"
                                          "JP8 W02                           99.871\n"
                                          "JP11 W01                          87.402\n"
                                          "JP11 W02                          88.116\n"
                                          "JP8 W01B                           1.5\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool written = [] {
        gw::fuzz::folder().write("diff.ins", INSTRUCTIONS.data(), INSTRUCTIONS.size());
        gw::fuzz::folder().write("diff.obs", OBSERVATIONS.data(), OBSERVATIONS.size());
        return true;
    }();
    (void)written;
    gw::fuzz::folder().write("diff.def", data, size);
    gw::fuzz::InFolder in_folder;
    gw::fuzz::run_reader([&] {
        gw::fuzz::TextConsole console("diff.ins\ndiff.obs\ndiff.def\ndiff.out\n");
        gw::run_obsdiff(console.console);
    });
    return 0;
}
