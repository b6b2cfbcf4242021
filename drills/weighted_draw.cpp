/*
 * Turns learned weights into whole-number units and picks an index by walking through them.
 * WeightedCharacters keeps units_ parallel to characters_, so later changes in the model do not
 * affect its draws.
 */
#include "drills/weighted_draw.h"

#include <cmath>
#include <numeric>

std::size_t draw_index(RandomSource& random, const std::vector<std::uint32_t>& weights) {
    const std::uint64_t total = std::accumulate(weights.begin(), weights.end(), std::uint64_t{0});
    // random_below takes a 32-bit limit, so a larger sum cannot be drawn from.
    if (total == 0 || total > UINT32_MAX) return 0;
    std::uint32_t r = random.random_below(static_cast<std::uint32_t>(total));
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // With weights 2, 3, 5 and r = 6, the remainder goes 6, 4, 1 and index 2 is returned.
        if (r < weights[i]) return i;
        r -= weights[i];
    }
    return weights.size() - 1;
}

std::uint32_t draw_units(double weight) {
    // The negated test also turns NaN into 0. The cap keeps the result at 10,000,000 or less.
    if (!(weight > 0)) return 0;
    return static_cast<std::uint32_t>(std::lround(std::min(weight, 1000.0) * 10000));
}

WeightedCharacters::WeightedCharacters(const WeaknessModel& model, std::u16string_view characters)
    : characters_(characters) {
    for (char16_t ch : characters_) units_.push_back(draw_units(model.draw_weight(ch)));
}

char16_t WeightedCharacters::draw(RandomSource& random) const {
    if (characters_.empty()) return 0;
    return characters_[draw_index(random, units_)];
}

std::vector<double> WeightedCharacters::chances() const {
    const double total = std::accumulate(units_.begin(), units_.end(), 0.0);
    std::vector<double> out;
    for (std::uint32_t u : units_) out.push_back(total > 0 ? u / total : 0);
    return out;
}
