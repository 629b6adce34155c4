/*
 * Tests the footer for emptiness by amount and prints it, so the IsEmpty shown in the text is
 * worked out at each call, not stored.
 */
#include "core/repositories/tax/registru_fiscal_footer.h"

namespace tallyvane::repositories {

bool RegistruFiscalFooter::IsEmpty() const {
    const common::Decimal zero;
    return prior_year_loss == zero && legal_reserve == zero && bonus == zero && sponsorship_credit == zero;
}

std::string RegistruFiscalFooter::ToString() const {
    return "RegistruFiscalFooter { PriorYearLoss = " + prior_year_loss.ToString() +
           ", LegalReserve = " + legal_reserve.ToString() + ", Bonus = " + bonus.ToString() +
           ", SponsorshipCredit = " + sponsorship_credit.ToString() + ", IsEmpty = " + (IsEmpty() ? "True" : "False") +
           " }";
}

// Built on the first call, once even when threads race for it, and kept until the program ends, so
// the reference may be held.
const RegistruFiscalFooter& RegistruFiscalFooter::Empty() {
    static const RegistruFiscalFooter empty{};
    return empty;
}

}  // namespace tallyvane::repositories
