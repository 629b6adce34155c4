#include "core/reports/payroll/cam_contribution.h"

#include "core/common/number_format.h"
#include "core/reports/framework/pdf_report.h"

namespace tallyvane::reports {

const common::Decimal& CamContribution::Rate() {
    static const common::Decimal rate = common::Decimal::FromScaled(225, 2);
    return rate;
}

std::string CamContribution::RateText() {
    // "0.##" in the invariant culture: two places at most, no trailing zeros.
    std::string text = common::FormatFixed(Rate(), 2);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string CamContribution::Band(const common::Decimal& base, const common::Decimal& amount) {
    return "CAM (" + PdfReport::Money(base) + " * " + RateText() + "/100) = " + PdfReport::Money(amount);
}

std::string CamContribution::LabelledBand(const common::Decimal& base, const common::Decimal& amount) {
    return "Contribuții societate — " + Band(base, amount);
}

}  // namespace tallyvane::reports
