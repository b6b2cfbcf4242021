#pragma once
// The benches' options: numbers within a range, or a refusal. A bench refuses what it
// cannot use (a speed of 0 would divide by zero) rather than run on a made-up value.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// A whole number within [low, high], or nothing.
inline std::optional<int> parse_number(const std::string& item, int low, int high) {
    if (item.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(item.c_str(), &end, 10);
    if (errno != 0 || *end != 0 || v < low || v > high) return std::nullopt;
    return static_cast<int>(v);
}

// A number of seconds within (0, high], or nothing.
inline std::optional<double> parse_seconds(const std::string& item, double high) {
    if (item.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(item.c_str(), &end);
    if (errno != 0 || *end != 0 || !std::isfinite(v) || v <= 0 || v > high) return std::nullopt;
    return v;
}

// A comma-separated list of whole numbers within [low, high]; nothing when any item is
// bad or none is given.
inline std::optional<std::vector<int>> parse_list(const std::string& s, int low, int high) {
    std::vector<int> v;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = s.find(',', from);
        const auto n = parse_number(s.substr(from, comma - from), low, high);
        if (!n) return std::nullopt;
        v.push_back(*n);
        if (comma == std::string::npos) return v;
        from = comma + 1;
    }
}

// The refusal, with status 2.
inline int refuse_option(const char* bench, const std::string& option, const std::string& value,
                         const char* rule) {
    std::fprintf(stderr, "%s: %s '%s' is not %s\n", bench, option.c_str(), value.c_str(), rule);
    return 2;
}

// Walks "--name value" pairs: `take(name, value)` returns 0 for a value taken, or the
// status to exit with. An unknown option or one without its value is refused.
template <class Take>
int read_options(const char* bench, int argc, char** argv, Take take) {
    for (int i = 1; i < argc; i += 2) {
        const std::string opt = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s: %s needs a value\n", bench, opt.c_str());
            return 2;
        }
        if (const int status = take(opt, std::string(argv[i + 1])); status != 0) return status;
    }
    return 0;
}

inline int unknown_option(const char* bench, const std::string& option) {
    std::fprintf(stderr, "%s: unknown option %s\n", bench, option.c_str());
    return 2;
}
