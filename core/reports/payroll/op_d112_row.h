#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/common/decimal.h"
#include "core/reports/framework/report_columns.h"

namespace tallyvane::reports {

//! One payment order as the files carry it (the payload's "orders", and the
//! CSV and the workbook when the run writes them). The payer's address is
//! not exported.
struct OpD112Row {
    std::int32_t nr_op = 0;
    common::Decimal suma;
    std::string platitor;
    std::string cif_platitor;
    std::string iban_platitor;
    std::string bic_platitor;
    std::string banca_platitor;
    std::string iban_beneficiar;
    std::string trezorerie;
    std::string reprezentand;
    std::chrono::year_month_day data_emiterii{};

    //! Its members under their Romanian names, in order.
    static const ReportColumns<OpD112Row>& Columns();

    bool operator==(const OpD112Row&) const = default;
};

}  // namespace tallyvane::reports
