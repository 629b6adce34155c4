#pragma once

#include <optional>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/closing/rules/closing_check_context.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::reports {

//! Check "capital" (A12): subscribed capital not yet paid in (1011), activity
//! without any recorded share capital, and a share capital in the books that
//! differs from the one typed in the firm's Saga settings (the figure every
//! report's letterhead prints).
struct CapitalSocialRule {
    //! The settings capital when it is worth a caveat: the settings were read,
    //! both it and the all-time capital are known and above 0,01 lei like
    //! `capital` (the books' capital at the span's end), the books still hold
    //! their current capital (`capital` and the all-time one agree in whole
    //! lei), and the settings differ from it in whole lei. None otherwise.
    static std::optional<common::Decimal> DifferingSettingsCapital(const ClosingCheckContext& context,
                                                                   const common::Decimal& capital);
    //! The finding on the settings capital: missing or different; none when
    //! they agree or cannot be compared.
    static std::optional<repositories::Finding> SettingsFinding(const ClosingCheckContext& context,
                                                                const common::Decimal& capital);
    //! Unpaid capital, no capital, then the settings finding.
    static std::vector<repositories::Finding> Evaluate(const ClosingCheckContext& context);
};

}  // namespace tallyvane::reports
