#pragma once
// gridbuild: asks for a root name R, converts the head-array series R1, R2, ... into the
// binary head file R.BINARY.heads, reads the 3-D grid file R.GR3.txt and writes the flow-model
// input file set R.NAME, R.LIST.txt, R.BAS6.txt, R.DIS.txt, R.BCF6.txt and R.OC.txt, whose
// name file lists the head file; each converted file is one stress period of length 1.
//
// Refused (exit status 1, one line on standard error): an empty root, and a head array whose
// columns, rows or layers differ from the grid file's (checked once the grid file is read; the
// head file is then written, the model files are not). Said on standard error once the model
// files are written: a series without its first file (no stress period), a series ended by a
// file that exists but does not open, and a file after the 99th, which is not converted.

#include <string>
#include <vector>

#include "cli/console.hpp"
#include "gridbuild/grid3d.hpp"
#include "gridbuild/grid_file_lists.hpp"
#include "gridbuild/head_series.hpp"
#include "textio/unit_table.hpp"

namespace gw {

struct GridbuildState {
    UnitTable units;
    std::string answer; // the root question's answer, ROOT_ANSWER_LENGTH characters at most
    std::string root;   // the answer up to its first pair of blanks
    HeadSeriesState series;
    std::vector<HeadSeriesSizes> converted; // the files of the series, as converted
    std::string series_end;                 // the file whose open ended the series, or empty
    int series_end_error = 0;               // the system's error number of that open
    int NPER = 0;
    std::vector<float> TIME; // TIME[0] = 0 .. TIME[NPER] = NPER
    ValueList list;
    Grid3D grid;
};

// The whole program, on a state of its own.
void run_gridbuild(Console& console);

} // namespace gw
