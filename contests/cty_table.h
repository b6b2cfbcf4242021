#pragma once
// The country file the contest community keeps (cty.dat): for each country its
// name, continent, CQ and ITU zones and the prefixes that belong to it. A prefix may
// carry zones of its own, "(nn)" for the CQ zone and "[nn]" for the ITU zone, and an
// entry starting with "=" stands for that exact call only.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct CtyCountry {
    std::string name;
    std::string prefix;     // the primary prefix ("K", "VE", "DL")
    std::string continent;  // "NA", "EU", ...
    int cq_zone = 0;
    int itu_zone = 0;
};

// What a call maps to: its country and the zones that hold for it.
struct CtyMatch {
    const CtyCountry* country = nullptr;
    int cq_zone = 0;
    int itu_zone = 0;
    explicit operator bool() const { return country != nullptr; }
};

class CtyTable {
  public:
    // Reads the text of a cty.dat. An entry that cannot be read is skipped and counted;
    // a text with no country at all gives an error.
    static CtyTable parse(std::string_view text, std::string& error);
    static CtyTable load(const std::string& path, std::string& error);

    // The exact-call entry, else the longest prefix that starts the call. A call with
    // a portable prefix ("VP2E/K1ABC") is looked up by that prefix; "/P", "/M", "/QRP"
    // and the like are ignored.
    CtyMatch lookup(std::string_view call) const;

    const std::vector<CtyCountry>& countries() const { return countries_; }
    std::size_t prefix_count() const { return prefixes_.size() + exact_.size(); }
    std::size_t skipped_entries() const { return skipped_; }
    bool empty() const { return countries_.empty(); }

  private:
    struct Entry {
        std::size_t country = 0;
        int cq_zone = 0;
        int itu_zone = 0;
    };
    CtyMatch match(const Entry& e) const;

    std::vector<CtyCountry> countries_;
    std::unordered_map<std::string, Entry> prefixes_;
    std::unordered_map<std::string, Entry> exact_;
    std::size_t longest_prefix_ = 0;
    std::size_t skipped_ = 0;
};

// The call as the country file sees it: upper case, with the part after a "/" that
// names no place (P, M, MM, AM, QRP, a lone digit...) taken off, and a portable
// prefix chosen over the home call.
std::string cty_lookup_key(std::string_view call);
