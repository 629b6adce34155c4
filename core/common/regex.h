#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::common {

//! A regular expression (PCRE2, UTF-8) compiled once and shared by every thread: each match makes
//! its own match data. `\d` and the other classes match ASCII only.
class Regex {
public:
    enum Options : unsigned {
        kNone = 0,
        kCaseless = 1u << 0,
        //! "$" matches only at the very end, never before a final line feed.
        kDollarEndOnly = 1u << 1,
    };

    //! Throws std::invalid_argument when the pattern does not compile.
    explicit Regex(std::string_view pattern, unsigned options = kNone);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    //! Whether the pattern matches somewhere in `text`.
    bool IsMatch(std::string_view text) const;
    //! The first match: the whole match, then each group (empty for a group that took no part);
    //! none without a match.
    std::optional<std::vector<std::string>> Match(std::string_view text) const;
    //! The text with every match, scanning left to right without overlap, replaced by what
    //! `replacement` gives for it (called with the whole match, then each group as Match gives
    //! them). An empty match moves the scan on by one character.
    std::string ReplaceAll(std::string_view text,
                           const std::function<std::string(const std::vector<std::string>& groups)>& replacement) const;

private:
    struct Code;
    std::unique_ptr<Code> code_;
};

}  // namespace tallyvane::common
