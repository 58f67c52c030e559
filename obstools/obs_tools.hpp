#pragma once
// The observation-file utilities, each a whole console dialogue:
//   obsshift  expresses DIFFER observations relative to the latest SET_HEAD reference;
//   obsdiff   writes named differences of two observations;
//   obstrim   raises selected simulated values to their measured lower bound.

#include "cli/console.hpp"

namespace gw {

void run_obsshift(Console& console);
void run_obsdiff(Console& console);
void run_obstrim(Console& console);

} // namespace gw
