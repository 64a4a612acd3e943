// The front end's program-wide record: one instance (frontend::fe) alive for
// the whole run of ESTIMO, reset by InitFrontEnd. The functions menu, the
// parameters menu, the data checks and the save and launch steps read and
// write its fields directly.
//
// Slot-indexed arrays (slot names, dimension table) are 1-based: index s is
// slot s (1..8); index 0 is unused. Entry modes are kept per slot mod 5
// (EntryModeCell).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/picker.h"
#include "common/modes.h"

namespace frontend {

// File names of the run's parameters, by slot (index 0 unused).
using SlotNames = std::array<std::string, common::kSlotCount + 1>;
// Entry mode of each cell (values of EntryMode), indexed by EntryModeCell.
using EntryModes = std::array<int, common::kEntryModeCells>;

// Rows and columns of one slot's data file, as its header gives them.
struct Dimension {
  int rows = 0;
  int cols = 0;
};
// The dimension table, by slot (index 0 unused).
using DimensionTable = std::array<Dimension, common::kSlotCount + 1>;

// The parameters menu's own state while it runs (frontend/params_menu.h).
struct ParametersMenu {
  std::array<std::string, common::kSlotCount + 1> names;  // by menu position (0 unused)
  int mode = common::kNoMode;
  int current = 1;
  common::PickerRecord picker;  // (1,22)-(80,25), list 2/15, header 4/14, mark 15/0
};

struct FrontEnd {
  // Selected mode type 0..9, kAnalysisUtility (10) to start ANALYX, or
  // kNoMode before any choice (so that a first choice by key is a change).
  int mode = common::kNoMode;
  int previousMode = common::kNoMode;       // mode saved when 10 is chosen
  bool modeNotRecognised = false;   // the parameter file names no mode type
  bool modeShown = false;           // the menu shows a mode type: Enter leaves
  std::string parameterFileName;    // typed or picked in the functions menu
  std::string programDirectory;     // full path form, final backslash
  SlotNames slotNames;              // all empty at start
  bool checksPassed = false;
  // The menu position of the parameter whose file the last failed check
  // named (0: none, or the checks passed); the parameters menu starts its
  // selection there.
  int faultPosition = 0;
  bool changed = false;             // the parameter set differs from the file
  bool back = false;                // leave the parameters menu
  bool exit = false;                // leave the program
  common::PickerRecord functionsPicker;  // picker of the functions menu
  // estimo --check: the checks keep their messages (whole, in checkLines)
  // instead of pausing, and ask no overwrite question.
  bool batch = false;
  std::vector<std::string> checkLines;

  // Carried by the parameter file; set by the checks and by LoadParameterFile.
  int n = 0;  // state dimension
  int m = 0;  // measurement dimension
  int r = 0;  // reduced-order dimension (COV_SCHMIDT, MONTE_SCHMIDT)
  EntryModes entryModes{};      // set by the checks from the headers
  DimensionTable dimensions{};  // set by the checks from the headers

  ParametersMenu menu;  // the parameters menu while it runs
};

// The one instance (defined in front_end.cpp; InitFrontEnd resets it).
extern FrontEnd fe;

}  // namespace frontend
