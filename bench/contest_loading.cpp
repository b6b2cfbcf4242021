// What the contest definitions add to start-up: reading cty.dat and MASTER.SCP and
// loading every shipped definition, as the window does when it is made. Prints the
// median and the largest of several rounds; asserts nothing.
//
//   contest_loading [DATA_FOLDER] [ROUNDS]   (default: the source tree's data/, 15)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "contests/contest_library.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void print(const char* what, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::printf("%-34s median %7.2f ms   max %7.2f ms\n", what, v[v.size() / 2], v.back());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string data = argc > 1 ? argv[1] : std::string(DW_SOURCE_DIR) + "/data";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    std::vector<double> cty, scp, defs, total;
    std::size_t loaded = 0, skipped = 0, calls = 0;
    for (int i = 0; i < rounds; ++i) {
        const Clock::time_point start = Clock::now();
        auto lists = std::make_shared<ReferenceData>();
        lists->folder = kHamradioFilesFolder;
        Clock::time_point t = Clock::now();
        lists->cty = CtyTable::load(std::string(kHamradioFilesFolder) + "/cty.dat", lists->cty_error);
        cty.push_back(ms_since(t));
        t = Clock::now();
        lists->scp = load_scp(std::string(kHamradioFilesFolder) + "/MASTER.SCP");
        scp.push_back(ms_since(t));
        t = Clock::now();
        const ContestLibrary lib = load_contest_library({data + "/contests"}, {data}, lists);
        defs.push_back(ms_since(t));
        total.push_back(ms_since(start));
        loaded = lib.contests.size();
        skipped = lib.skipped.size();
        calls = lists->scp.calls.size();
    }
    std::printf("%zu definitions loaded, %zu skipped, %zu calls in MASTER.SCP, %d rounds\n", loaded,
                skipped, calls, rounds);
    print("cty.dat", cty);
    print("MASTER.SCP", scp);
    print("definitions", defs);
    print("all of it", total);
    return 0;
}
