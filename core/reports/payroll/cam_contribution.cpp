/*
 * Builds the band in layers: the labelled form wraps the plain one, which reads its rate from a
 * single constant, so a changed rate reaches both texts.
 */
#include "core/reports/payroll/cam_contribution.h"

#include "core/common/number_format.h"
#include "core/reports/framework/pdf_report.h"

namespace tallyvane::reports {

const common::Decimal& CamContribution::Rate() {
    // 225 scaled by two places is 2.25; the static is built on the first call.
    static const common::Decimal rate = common::Decimal::FromScaled(225, 2);
    return rate;
}

std::string CamContribution::RateText() { return common::FormatUpToTwoPlaces(Rate(), '.'); }

std::string CamContribution::Band(const common::Decimal& base, const common::Decimal& amount) {
    return "CAM (" + PdfReport::Money(base) + " * " + RateText() + "/100) = " + PdfReport::Money(amount);
}

std::string CamContribution::LabelledBand(const common::Decimal& base, const common::Decimal& amount) {
    return "Contribuții societate — " + Band(base, amount);
}

}  // namespace tallyvane::reports
