#pragma once
// The generators of the program cases' binary inputs (apps/cases/PROGRAM/CASE/generate names
// them, one a line). Each program's generators live in case_inputs_PROGRAM.cpp and are added to
// the table by its add_PROGRAM_inputs().
//
//   const CaseInputs inputs = case_inputs();
//   inputs.at("headsplit_three_layers")(run_folder);

#include <filesystem>
#include <map>
#include <string>

namespace gw::testing {

// Writes one or more input files into the run's folder.
using CaseInput = void (*)(const std::filesystem::path& folder);
using CaseInputs = std::map<std::string, CaseInput>;

// Every program's generators, by name.
CaseInputs case_inputs();

void add_budobs_inputs(CaseInputs& inputs);
void add_conarc_inputs(CaseInputs& inputs);
void add_confill_inputs(CaseInputs& inputs);
void add_gridbuild_inputs(CaseInputs& inputs);
void add_headsplit_inputs(CaseInputs& inputs);
void add_hsuarrays_inputs(CaseInputs& inputs);
void add_obstools_inputs(CaseInputs& inputs); // obsdiff, obsshift and obstrim
void add_plotview_inputs(CaseInputs& inputs);
void add_postobs_inputs(CaseInputs& inputs);

} // namespace gw::testing
