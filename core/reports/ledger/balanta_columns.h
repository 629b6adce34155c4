#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/framework/report_columns.h"
#include "core/reports/ledger/balanta_table.h"
#include "core/repositories/ledger/balanta_layout.h"
#include "core/repositories/ledger/balanta_totals.h"

namespace tallyvane::repositories {
struct BalantaRow;
}

namespace tallyvane::reports {

//! The columns of the trial balances, declared once for every format: the
//! seventeen members the files carry (stored, then computed) and the figures
//! the layouts print. Each layout prints the code, the name and four or five
//! column groups of a Debit and a Credit column; a layout value outside the
//! four known ones prints as SumePrecedente.
class BalantaColumns {
public:
    static constexpr std::string_view kCodeHeading = "Cont";
    static constexpr std::string_view kNameHeading = "Denumire";
    static constexpr std::string_view kDebitHeading = "Debit";
    static constexpr std::string_view kCreditHeading = "Credit";
    //! The printed columns before the amounts (the code and the name), which
    //! the label of a subtotal or total row covers.
    static constexpr int kLabelColumns = 2;

    //! The columns of the layout: the same file columns for every layout, the
    //! printed ones in the layout's order and under its group labels.
    static const ReportColumns<BalantaTableLine>& For(repositories::BalantaLayout layout);

    //! The group labels in print order ("Sume precedente", "Rulaje perioadă" ...).
    static std::span<const std::string_view> GroupLabels(repositories::BalantaLayout layout);
    //! Number of column groups: 4 or 5.
    static int GroupCount(repositories::BalantaLayout layout) { return static_cast<int>(GroupLabels(layout).size()); }

    //! Every figure a layout can print of one line, from its six stored
    //! amounts; the closing pair is the closing balance split by the line's
    //! function letter.
    static repositories::BalantaTotals Figures(const repositories::BalantaRow& row);
    //! The amounts the layout prints for the figures, debit then credit for
    //! each group, in print order.
    static std::vector<common::Decimal> Amounts(const repositories::BalantaTotals& figures,
                                                repositories::BalantaLayout layout);
};

}  // namespace tallyvane::reports
