#pragma once

#include <string>
#include <string_view>

namespace tallyvane::ui {

//! The report list's search: the typed text, as one piece, inside the label, the key or a synonym,
//! with letter case and Romanian diacritics ignored.
class ReportSearch {
public:
    //! An empty or blank query matches every row.
    static bool Matches(std::string_view key, std::string_view label, std::string_view query);
    //! Trimmed, lower-cased by the invariant rules, without diacritics: "Balanță" gives "balanta".
    static std::string Normalize(std::string_view text);
};

}  // namespace tallyvane::ui
