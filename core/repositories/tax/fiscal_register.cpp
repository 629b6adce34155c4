#include "core/repositories/tax/fiscal_register.h"

namespace tallyvane::repositories {

const std::vector<RegistruFiscalRow>& FiscalRegister::Rows() const {
    static const std::vector<RegistruFiscalRow> none;
    return rows ? *rows : none;
}

std::chrono::year_month_day FiscalRegister::ClosingDate() const {
    using namespace std::chrono;
    const year_month_day_last last{std::chrono::year{year},
                                   month_day_last{std::chrono::month{static_cast<unsigned>(month)}}};
    return year_month_day{last};
}

FiscalRegister FiscalRegister::Unavailable(FiscalRegisterAvailability availability) {
    static const auto no_rows = std::make_shared<const std::vector<RegistruFiscalRow>>();
    return {availability, 0, 0, no_rows, RegistruFiscalFooter::Empty()};
}

}  // namespace tallyvane::repositories
