#pragma once

#include <string>
#include <string_view>

namespace tallyvane::reports {
struct ReportDescriptor;
}

namespace tallyvane::ui {

//! The report list's search: the typed text, as one piece, inside the label, the key or one of the
//! report's aliases, with letter case and Romanian diacritics ignored.
class ReportSearch {
public:
    //! An empty or blank query matches every report.
    static bool Matches(const reports::ReportDescriptor& report, std::string_view query);
    //! Trimmed, lower-cased by the invariant rules, without diacritics: "Balanță" gives "balanta".
    static std::string Normalize(std::string_view text);
};

}  // namespace tallyvane::ui
