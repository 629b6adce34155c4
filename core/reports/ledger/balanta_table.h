#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/repositories/ledger/balanta_layout.h"
#include "core/repositories/ledger/balanta_totals.h"

namespace tallyvane::repositories {
struct BalantaRow;
}

namespace tallyvane::reports {

//! One line of a trial balance: an account line (a parent line among them),
//! the subtotal of an account class or the grand total; the row type of the
//! trial balances' columns (BalantaColumns).
struct BalantaTableLine {
    //! The account line; null for a subtotal or the total.
    const repositories::BalantaRow* row = nullptr;
    //! The class character of the line ('1' ... '9', or '?').
    char32_t account_class = U'?';
    //! Every figure a layout can print: the account's own, or the class's or
    //! the balance's totals.
    repositories::BalantaTotals figures;

    bool IsSubtotal() const noexcept { return row == nullptr; }
};

//! The lines a trial balance prints, in the same order in the PDF and in the
//! workbook: every display row, a subtotal after each run of rows of one
//! account class, and the grand total. Totals come from the totals rows,
//! never from the drawn lines, so parent rows never count twice; a class
//! whose rows are not contiguous gets one subtotal per run, each with the
//! whole class's totals.
class BalantaTable {
public:
    //! Shown under the selection label of a trial balance limited to some accounts.
    static constexpr std::string_view kPartialBalanceNote =
        "Balanță parțială — conține doar conturile selectate, deci totalurile nu se închid (debit ≠ credit). "
        "Pentru verificarea egalităților partidei duble folosiți balanța completă.";

    //! `totals_rows` are the rows the totals are computed from; none means the
    //! display rows without their parent rows.
    BalantaTable(std::span<const repositories::BalantaRow> display_rows,
                 std::optional<std::span<const repositories::BalantaRow>> totals_rows,
                 repositories::BalantaLayout layout);

    repositories::BalantaLayout Layout() const noexcept { return layout_; }
    int GroupCount() const noexcept { return group_count_; }
    int AmountColumnCount() const noexcept { return 2 * group_count_; }
    const std::vector<BalantaTableLine>& Lines() const noexcept { return lines_; }
    //! The grand total as a line of its own, without a row.
    const BalantaTableLine& GrandTotal() const noexcept { return grand_total_; }

    //! The account class of a code: its first character when that is a
    //! decimal digit (of any script), else '?' (blank codes included).
    static char32_t ClassOf(std::string_view account_code);
    //! "Total clasa " and the class character.
    static std::string SubtotalLabel(char32_t account_class);

private:
    repositories::BalantaLayout layout_;
    int group_count_ = 4;
    std::vector<BalantaTableLine> lines_;
    BalantaTableLine grand_total_;
};

}  // namespace tallyvane::reports
