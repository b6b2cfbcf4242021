/*
 * Turns a choice in the contest group into a filled table and matching controls.
 * contest_type_chosen finds the row for the item, load fills the simulator's table and the
 * multiplier list from that row's file, and after a good load the pool choice, the international
 * box and the panel follow. The set-up that needs no file sits in international_contest. File
 * name, line count and table are each looked up from the same CountyFile value, so a new file
 * needs an entry in all three.
 */
#include "contest/county_lists.h"

#include <algorithm>
#include <span>

#include "readers/text_file.h"

namespace {

// A view of the table inside sim, not a copy, so writing through it changes the simulator. The
// line count of a file must not exceed its table's size, since the span does not check an index.
std::span<Text> table_of(SimulatorState& sim, CountyFile file) {
    switch (file) {
        case CountyFile::kTxCounties:
            return sim.tx_counties;
        case CountyFile::kCaCounties:
            return sim.ca_counties;
        case CountyFile::kTxCountyStates:
            return sim.tx_county_states;
        case CountyFile::kCaCountyStates:
            return sim.ca_county_states;
    }
    return {};
}

struct ContestRow {
    CountyFile file;
    int pool;
    const char16_t* panel;
};

// Items 1 to 4 of the contest group.
constexpr ContestRow kCountyContests[] = {
    {CountyFile::kTxCounties, kPool5, u" Texas QSO Party "},
    {CountyFile::kCaCounties, kPool6, u" California QSO Party "},
    {CountyFile::kTxCountyStates, kPoolUsa, u" Texas QSO Party (in TX)"},
    {CountyFile::kCaCountyStates, kPoolUsa, u" California QSO Party (in CA)"},
};

}  // namespace

const char* county_file_name(CountyFile file) {
    switch (file) {
        case CountyFile::kTxCounties:
            return "txcounty2.txt";
        case CountyFile::kCaCounties:
            return "cacounty.txt";
        case CountyFile::kTxCountyStates:
            return "txcounty2states.txt";
        case CountyFile::kCaCountyStates:
            return "CaCountystate.txt";
    }
    return "";
}

int county_file_count(CountyFile file) {
    switch (file) {
        case CountyFile::kTxCounties:
            return 253;
        case CountyFile::kCaCounties:
            return 58;
        case CountyFile::kTxCountyStates:
            return 302;
        case CountyFile::kCaCountyStates:
            return 107;
    }
    return 0;
}

CountyLists::CountyLists(SimulatorState& sim, ContestView& view, std::string folder)
    : CountyLists(sim, view, DataFolders{std::move(folder)}) {}

CountyLists::CountyLists(SimulatorState& sim, ContestView& view, DataFolders folders)
    : sim_(sim), view_(view), folders_(std::move(folders)) {}

bool CountyLists::load(CountyFile file) {
    // Emptied before the read, so that a missing file leaves no multipliers of the previous
    // contest on show.
    view_.set_county_list({});
    const std::string name = county_file_name(file);
    const std::string path = find_data_file(folders_, name);
    TextLines read = read_text_lines(path);
    if (!read.ok()) {
        // With several places to look, say which were tried: the one in the message
        // is only the last of them.
        if (folders_.size() > 1 && !data_file_exists(folders_, name))
            read.error += " The folders tried were: " + folders_tried(folders_) + ".";
        view_.show_error(text_from_utf8(read.error));
        return false;
    }
    std::span<Text> table = table_of(sim_, file);
    const std::size_t count = static_cast<std::size_t>(county_file_count(file));
    const std::size_t lines = read.lines.size();
    // The smaller of the two: a California file of 60 lines still fills 58 entries, and a short
    // file is not read past its end.
    const std::size_t have = std::min(count, lines);
    for (std::size_t i = 0; i < have; ++i) table[i] = read.lines[i];
    // The table is filled first because this move gives the lines away; their number was saved for
    // the message below.
    view_.set_county_list(std::move(read.lines));
    if (have < count) {
        view_.show_error(text_from_utf8("The county list \"" + path + "\" has only " +
                                        std::to_string(lines) + " lines; " + std::to_string(count) +
                                        " are needed."));
        return false;
    }
    return true;
}

void CountyLists::international_contest() {
    view_.set_contest_panel_text(u" International Contest ");
    view_.set_international_calls(true);
    view_.set_county_list({});
}

void CountyLists::contest_type_chosen(int item) {
    if (item == kRstSerial) {
        international_contest();
        return;
    }
    if (item >= kTxCounty && item <= kCaCountyState) {
        // Rows stand in the order of the item numbers, so kTxCounty gives row 0; the range check
        // above keeps the index inside the array.
        const ContestRow& row = kCountyContests[item - kTxCounty];
        // A failed load leaves the rest of the set-up as it was.
        if (!load(row.file)) return;
        view_.set_pool_choice(row.pool);
        view_.set_international_calls(false);
        view_.set_contest_panel_text(row.panel);
        return;
    }
    if (item == kUserDefined) {
        view_.set_contest_panel_text(u" International Contest ");
        view_.set_county_list({});
        view_.show_info(u"Not yet available");
        // Selecting the item does not run the click handler, so the set-up is called directly.
        view_.set_contest_type(kRstSerial);
        international_contest();
    }
}
