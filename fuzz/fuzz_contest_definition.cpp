// The contest definition reader: any file as a definition, loaded as the program
// loads one, and when it loads, stations drawn, copies judged and a log scored by it.
#include <cstdint>
#include <cstdlib>
#include <random>

#include "contests/contest_library.h"
#include "fuzz_input_file.h"

namespace {

// The seed is fixed and each input gets a new instance, so the same input meets the same draws
// again. Zero is handled apart because n - 1 would wrap to the largest value.
class Draws final : public RandomSource {
  public:
    std::uint32_t random_below(std::uint32_t n) override {
        return n == 0 ? 0 : std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine_);
    }

  private:
    std::mt19937 engine_{1};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzInputFile file("fuzz.toml");
    static FuzzInputFile list("list.txt");
    // Built once and shared by all inputs, which keeps the cost of each run down to the definition
    // itself.
    static const std::shared_ptr<const ReferenceData> lists = [] {
        auto d = std::make_shared<ReferenceData>();
        d->cty = CtyTable::parse(
            "United States: 05: 08: NA: 0: 0: 0: K:\n    K,N,W,W6(3)[6];\n"
            "Germany: 14: 28: EU: 0: 0: 0: DL:\n    DL,=DL1ZZ(15);\n",
            d->cty_error);
        d->scp = parse_scp("K1ABC\nW6XYZ\nDL1AA\n");
        return d;
    }();
    // The list is written once, into the folder handed to load_contest, so a definition has a real
    // file beside it. The size leaves out the literal's closing zero.
    static const bool listed = [] {
        const std::uint8_t words[] = "ALPHA\nBRAVO\n";
        list.write(words, sizeof words - 1);
        return true;
    }();
    (void)listed;
    const std::string& path = file.write(data, size);
    const ContestLoad load = load_contest(path, {list.folder()}, lists);
    if (!load.rules) return 0;
    Draws random;
    std::vector<ScoredContact> log;
    for (int i = 0; i < 8; ++i) {
        ScoredContact c;
        c.true_call = c.logged_call = load.rules->draw_call(random, [] { return std::string("W1AW"); });
        c.truth = load.rules->draw_station(random, c.true_call, "042");
        // Odd rounds judge what copy_of makes of the truth, even ones the exchange exactly as
        // sent, so both kinds end up in the log that is scored.
        c.copy = i % 2 ? load.rules->copy_of(c.truth) : c.truth.sent;
        load.rules->judge(c.truth, c.copy);
        log.push_back(std::move(c));
    }
    load.rules->score("K1ABC", log);
    load.rules->operator_exchange({}, "001");
    return 0;
}
