#pragma once

#include <string_view>

#include "core/reports/framework/report_columns.h"
#include "core/repositories/ledger/partner_balance_row.h"
#include "core/repositories/ledger/partner_side.h"

namespace tallyvane::reports {

//! The columns of the client and supplier balances, declared once for every
//! format: the files carry the seven members of a partner's line; the
//! printed table adds the closing balance ("Neachitat"). The two balances
//! differ only in the heading of the settlements column.
class PartnerBalanceColumns {
public:
    static constexpr std::string_view kClientSettlementsHeading = "Încasări";
    static constexpr std::string_view kSupplierSettlementsHeading = "Plăți";
    //! The printed text columns (code, name, tax id, county), which the total's label covers.
    static constexpr int kLabelColumns = 4;

    static const ReportColumns<repositories::PartnerBalanceRow>& For(repositories::PartnerSide side);
};

}  // namespace tallyvane::reports
