#pragma once

#include <chrono>
#include <optional>
#include <span>

#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"
#include "core/repositories/tax/registru_fiscal_footer.h"

namespace tallyvane::common {
class JsonWriter;
}
namespace tallyvane::repositories {
struct FiscalRegister;
struct RegistruFiscalRow;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportRequest;

//! The JSON payload of the fiscal register of profit-tax payers: the firm,
//! the period, the last day of the closing shown (null without one), the
//! closing record's figures with whether they are all zero, and the
//! closing's account lines.
struct RegistruFiscalJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    std::optional<std::chrono::year_month_day> closing;     //!< "closing"
    repositories::RegistruFiscalFooter footer;              //!< "footer"
    std::span<const repositories::RegistruFiscalRow> rows;  //!< "rows"

    static RegistruFiscalJsonPayload From(const ReportRequest& request, const repositories::FiscalRegister& reg);

    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
