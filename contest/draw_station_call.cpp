#include "contest/draw_station_call.h"

#include "contest/call_pools.h"
#include "contest/simulator_state.h"

namespace {

// A sound generator gives a call other than the operator's within a few draws. One
// that has failed answers 0 to every draw and would give the same call for ever, so
// after this many tries the pool is searched in order instead.
constexpr int kMaxDraws = 1000;

}  // namespace

std::span<const std::u16string_view> call_pool(int pool_choice, int contest_type) {
    switch (pool_choice) {
        case kPool5:
            return calls_5;
        case kPool6:
            return calls_6;
        case kPoolUsa:
            if (contest_type == kTxCountyState) return calls_tx;
            return calls_ca;
        default:
            return calls_intl;
    }
}

Text randomise_call_tail(RandomSource& random, std::u16string_view call) {
    Text result(call);
    const int length = static_cast<int>(result.size());
    const std::size_t slash = result.find(u'/');
    const int slash_position = slash == Text::npos ? 0 : static_cast<int>(slash) + 1;
    if (!(slash_position < length - 3)) return result;
    // Last character first: the order of the draws is part of the behaviour.
    for (int position = length; position >= length - 2; --position) {
        char16_t& c = result[static_cast<std::size_t>(position - 1)];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(random.random_between(u'A', u'Z'));
    }
    return result;
}

Text draw_station_call(RandomSource& random, int pool_choice, int contest_type,
                       std::u16string_view my_call) {
    const std::span<const std::u16string_view> pool = call_pool(pool_choice, contest_type);
    for (int tries = 0; tries < kMaxDraws; ++tries) {
        const std::u16string_view drawn =
            pool[random.random_below(static_cast<std::uint32_t>(pool.size()))];
        Text call = randomise_call_tail(random, drawn);
        if (!same_text_ignoring_case(call, my_call)) return call;
    }
    for (const std::u16string_view entry : pool)
        if (!same_text_ignoring_case(entry, my_call)) return Text(entry);
    return Text(pool.front());  // unreachable: every pool holds different calls
}
