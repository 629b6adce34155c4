#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::ui {

//! The synonyms the report search also matches, per report key (letter case ignored): the words an
//! accountant types for a report whose label says it otherwise.
class ReportAliases {
public:
    //! The key's synonyms in order; empty for a key without any.
    static const std::vector<std::string>& For(std::string_view key);
};

}  // namespace tallyvane::ui
