// The county-list loader: any file in place of each of the four county lists,
// loaded as choosing its contest type would load it.
#include <cstdint>
#include <cstdlib>

#include "contest/county_lists.h"
#include "contest/fake_contest_view.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the list; the rest is the file.
    const auto which = static_cast<CountyFile>(data[0] % 4);
    static FuzzInputFile names[] = {
        FuzzInputFile(county_file_name(CountyFile::kTxCounties)),
        FuzzInputFile(county_file_name(CountyFile::kCaCounties)),
        FuzzInputFile(county_file_name(CountyFile::kTxCountyStates)),
        FuzzInputFile(county_file_name(CountyFile::kCaCountyStates)),
    };
    FuzzInputFile& file = names[static_cast<int>(which)];
    file.write(data + 1, size - 1);
    SimulatorState sim;
    FakeContestView view;
    CountyLists lists(sim, view, file.folder());
    lists.contest_type_chosen(kTxCounty + static_cast<int>(which));
    return 0;
}
