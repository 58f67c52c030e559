#pragma once
// postobs: posts observation values, PEST residuals or pilot-point values at their map
// locations as Points plot-attribute files, one per model layer and time period.
//
// Dialogue: the posting-instructions file (default "Get_post.PP-K1.txt"; when it does not
// open every setting keeps its default), the coordinates file (default
// "PEST_HSKT.Hcond01.PP.txt") and, outside pilot-point mode, PEST's residual file (default
// "pest_hskt.res"); the last two are asked for again until they open. An answer whose first
// five characters are blanks takes the default.

#include <string>
#include <string_view>
#include <vector>

#include "cli/console.hpp"
#include "cli/program_stop.hpp"
#include "postobs/post_records.hpp"
#include "postobs/post_settings.hpp"
#include "textio/unit_table.hpp"

namespace gw {

inline constexpr std::size_t POST_ANSWER_LENGTH = 256;
inline constexpr int POST_INSTRUCTIONS_UNIT = 10;
inline constexpr int POST_COORDINATES_UNIT = 11;
inline constexpr int POST_RESIDUALS_UNIT = 12;

inline constexpr std::string_view POST_DEFAULT_INSTRUCTIONS = "Get_post.PP-K1.txt";
inline constexpr std::string_view POST_DEFAULT_COORDINATES = "PEST_HSKT.Hcond01.PP.txt";
inline constexpr std::string_view POST_DEFAULT_RESIDUALS = "pest_hskt.res";
inline constexpr std::string_view POST_CLOSING_MESSAGE = " See files .... l#sp##.<suffix>. ";

struct PostobsState {
    PostSettings settings;
    std::vector<PostRecord> records;
    UnitTable units;
};

// The file name an answer gives: the default when its first five characters are blanks,
// otherwise the answer without its trailing blanks.
std::string post_file_answer(std::string_view answer, std::string_view default_name);

// The whole program, on a state of its own; at its normal end it returns the closing message.
ClosingMessage run_postobs(Console& console);

} // namespace gw
