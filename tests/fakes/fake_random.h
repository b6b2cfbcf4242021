#pragma once
// Draws scripted by the test: each call takes the next scripted value (checked
// against n), and 0 once the script is used up.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "keyer/random_source.h"

class FakeRandom final : public RandomSource {
public:
    FakeRandom() = default;
    FakeRandom(std::initializer_list<std::uint32_t> draws) : script_(draws) {}
    void script(std::initializer_list<std::uint32_t> draws) { script_.insert(script_.end(), draws); }
    std::uint32_t random_below(std::uint32_t n) override {
        asked_.push_back(n);
        if (script_.empty()) return 0;
        std::uint32_t v = script_.front();
        script_.pop_front();
        if (n != 0 && v >= n)
            throw std::logic_error("scripted draw " + std::to_string(v) + " not below " +
                                   std::to_string(n));
        return n == 0 ? 0 : v;
    }
    // The n of every draw so far, in order.
    const std::vector<std::uint32_t>& asked() const { return asked_; }
    bool used_up() const { return script_.empty(); }

private:
    std::deque<std::uint32_t> script_;
    std::vector<std::uint32_t> asked_;
};
