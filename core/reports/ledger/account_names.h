#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/common/text_case.h"

namespace tallyvane::repositories {
struct ChartAccount;
}

namespace tallyvane::reports {

//! Account names of the firm's chart by code, for the lines a trial balance
//! prints without a name of their own (synthetic roll-ups and parent rows).
//! Codes are trimmed and compared ignoring letter case.
class AccountNames {
public:
    AccountNames() = default;

    //! The chart's names: entries whose trimmed code is empty or whose name
    //! is blank are skipped, and a later entry of a code replaces an earlier
    //! one. With `synthetic_only`, codes holding a '.' are skipped too.
    static AccountNames FromChart(std::span<const repositories::ChartAccount> chart, bool synthetic_only);

    void Set(std::string_view code, std::string name);
    //! The name of the code (trimmed before lookup), none when the chart has none.
    std::optional<std::string_view> Find(std::string_view code) const;
    std::size_t Size() const noexcept { return names_.size(); }

private:
    std::unordered_map<std::string, std::string, common::OrdinalIgnoreCaseHash, common::OrdinalIgnoreCaseEqual> names_;
};

}  // namespace tallyvane::reports
