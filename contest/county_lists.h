#pragma once
// The contest exchanges: choosing a contest type loads its county list into a
// county table and the multiplier list, and sets the pool choice, the
// "international calls" box and the contest panel to suit the contest.
#include <string>

#include "contest/contest_view.h"
#include "contest/simulator_state.h"
#include "readers/data_files.h"

// The four county files, one per hidden loader button.
enum class CountyFile { kTxCounties, kCaCounties, kTxCountyStates, kCaCountyStates };

const char* county_file_name(CountyFile file);
// How many lines of the file the table takes.
int county_file_count(CountyFile file);

class CountyLists {
  public:
    // folder: where the county files are looked up; empty means the working folder.
    CountyLists(SimulatorState& sim, ContestView& view, std::string folder = {});
    // folders: looked at in turn for each county file; the first that has it wins.
    CountyLists(SimulatorState& sim, ContestView& view, DataFolders folders);

    // One loader: empties the multiplier list, shows the whole file there and copies
    // its first lines into the table. On a missing or too short file the error is
    // shown and false returned; the lines copied before the gap stay copied.
    bool load(CountyFile file);

    // The contest group's click handler, for the newly selected item.
    void contest_type_chosen(int item);

  private:
    void international_contest();

    SimulatorState& sim_;
    ContestView& view_;
    DataFolders folders_;
};
