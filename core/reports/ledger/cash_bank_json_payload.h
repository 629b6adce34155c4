#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/common/decimal.h"
#include "core/models/account_descriptor.h"
#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"
#include "core/reports/framework/report_columns.h"
#include "core/repositories/ledger/cash_bank_row_list.h"

namespace tallyvane::common {
class JsonWriter;
}

namespace tallyvane::reports {

//! The JSON payload of one cash or bank register: "firm", "register",
//! "account", "currency" (left out when the register has none), "period",
//! "openingBalance" and "rows". A row carries the register's file columns
//! except the computed HasCurrencyLeg, and leaves out each of its three
//! currency members while it is absent.
struct CashBankJsonPayload {
    models::FirmDescriptor firm;
    std::string_view register_title;
    models::AccountDescriptor account;
    std::optional<std::string> currency;
    models::PeriodFromTo period;
    common::Decimal opening_balance;
    const repositories::CashBankRowList& rows;
    //! The register's columns; they must outlive the payload.
    const ReportColumns<repositories::CashBankRow>* columns = nullptr;

    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
