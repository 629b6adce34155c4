#pragma once

#include <optional>
#include <string>

namespace tallyvane::models {

//! The three signature captions Saga keeps for a report.
struct ReportSignatures {
    std::optional<std::string> line1;
    std::optional<std::string> line2;
    std::optional<std::string> line3;

    //! At least one line is present and not blank.
    bool Any() const;

    bool operator==(const ReportSignatures&) const = default;
};

}  // namespace tallyvane::models
