#pragma once
// The output-control file: its header (word form or numeric form), the budget-term tables the
// extraction uses, and the output control of one time step.
//
//   OutputControl oc;
//   read_output_control_header(files, oc, layers, package_unit(files, SLOT_OC),
//                              files.LIST_UNIT, free_format);
//   read_step_output_control(files, oc, 1, 1); // for a program that runs time steps

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "flowinput/flow_files.hpp"

namespace gw {

struct OutputControl {
    std::vector<std::array<std::int32_t, 5>> IOFLG; // per layer: print head, print drawdown,
                                                    // save head, save drawdown, save IBOUND
    int HEAD_PRINT_CODE = 0;
    int DRAWDOWN_PRINT_CODE = 0;
    int HEAD_SAVE_UNIT = 0;
    int DRAWDOWN_SAVE_UNIT = 0;
    int IBOUND_SAVE_UNIT = 0;
    std::string HEAD_SAVE_LAYOUT = std::string(LAYOUT_TEXT_LENGTH, ' ');
    std::string DRAWDOWN_SAVE_LAYOUT = std::string(LAYOUT_TEXT_LENGTH, ' ');
    std::string IBOUND_SAVE_LAYOUT = "(20I4)" + std::string(LAYOUT_TEXT_LENGTH - 6, ' ');
    bool HEAD_LABELS = false;
    bool DRAWDOWN_LABELS = false;
    bool IBOUND_LABELS = false;
    int BUDGET_OPTION = 1; // 1 full cell-by-cell records, 2 compact
    bool SAVE_AUXILIARY = false;
    int OC_PERIOD = -1; // the next time step with output control
    int OC_STEP = -1;
    bool RESET_DRAWDOWN_REFERENCE = false;
    bool RESET_DRAWDOWN_REFERENCE_NEXT = false;
    std::vector<std::array<float, 4>> BUDGET_VOLUMES; // per budget term
    std::vector<std::string> BUDGET_TERM_NAMES;       // 16 characters each

    // Per time step.
    bool print_heads_or_drawdown = false;
    bool print_budget = false;
    int save_cell_by_cell = 0;

    // How the file is read on.
    int unit = 0;
    int layers = 0;
    bool word_form = false;
    bool free_format = false;
    bool cross_section = false; // one flag record per step in the numeric form
};

// Creates the tables with their defaults and reads the head of the file on `oc_unit` (0 or
// less: no file, the default output control).
void read_output_control_header(FlowFiles& files, OutputControl& oc, int layers, int oc_unit,
                                int listing_unit, bool free_format,
                                int table_size = BUDGET_TERM_COUNT);

// Reads the output control of time step `step` of stress period `period`.
void read_step_output_control(FlowFiles& files, OutputControl& oc, int period, int step);

} // namespace gw
