#pragma once

#include <string>

#include "core/common/decimal.h"

namespace tallyvane::reports {

//! The company-contributions band of the payroll state and summary: the
//! work-insurance contribution (CAM) of the month's sheet with its base and
//! rate, both figures as Saga stored them. Nothing is computed from the rate.
class CamContribution {
public:
    //! 2.25, in percent.
    static const common::Decimal& Rate();
    //! The rate with a decimal point and at most two places: "2.25".
    static std::string RateText();
    //! "CAM (12.345,00 * 2.25/100) = 277,76": base and amount in ro-RO money
    //! form, the rate with its point.
    static std::string Band(const common::Decimal& base, const common::Decimal& amount);
    //! "Contribuții societate — " and the band.
    static std::string LabelledBand(const common::Decimal& base, const common::Decimal& amount);
};

}  // namespace tallyvane::reports
