/*
 * Turns trial-balance rows into the ordered lines a report prints. The constructor first picks the
 * rows that count, derives the grand total and one total per class from them, then walks the
 * display rows and closes each run of a class with its subtotal. Account lines keep pointers into
 * the caller's display rows, so those rows must outlive the table.
 */
#include "core/reports/ledger/balanta_table.h"

#include <map>

#include "core/reports/ledger/account_code_text.h"
#include "core/reports/ledger/balanta_columns.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/balanta_totals.h"

namespace tallyvane::reports {

using repositories::BalantaRow;
using repositories::BalantaTotals;

BalantaTable::BalantaTable(std::span<const BalantaRow> display_rows,
                           std::optional<std::span<const BalantaRow>> totals_rows, repositories::BalantaLayout layout)
    : layout_(layout), group_count_(BalantaColumns::GroupCount(layout)) {
    // Parent rows are filtered out only on the fallback path; explicit totals rows are all
    // counted, whatever their flag says.
    std::vector<const BalantaRow*> counted;
    if (totals_rows) {
        for (const BalantaRow& row : *totals_rows) counted.push_back(&row);
    } else {
        for (const BalantaRow& row : display_rows) {
            if (!row.is_synthetic_parent) counted.push_back(&row);
        }
    }
    grand_total_.figures = BalantaTotals::For(counted);

    // Grouping ignores position, so 401, 512, 461 put both class 4 accounts into one total.
    std::map<char32_t, std::vector<const BalantaRow*>> by_class;
    for (const BalantaRow* row : counted) by_class[ClassOf(row->account_code)].push_back(row);
    std::map<char32_t, BalantaTotals> class_totals;
    for (const auto& [account_class, rows] : by_class) class_totals[account_class] = BalantaTotals::For(rows);
    const auto subtotal = [&](char32_t account_class) {
        // A class without totals rows (only parent lines of it were drawn) totals zero.
        auto found = class_totals.find(account_class);
        const BalantaTotals figures = found != class_totals.end() ? found->second : BalantaTotals{};
        lines_.push_back(BalantaTableLine{.row = nullptr, .account_class = account_class, .figures = figures});
    };

    lines_.reserve(display_rows.size() + by_class.size() + 1);
    std::optional<char32_t> previous;
    for (const BalantaRow& row : display_rows) {
        const char32_t account_class = ClassOf(row.account_code);
        // The class changed, so the finished run is closed before the new row is added.
        if (previous && *previous != account_class) subtotal(*previous);
        previous = account_class;
        lines_.push_back(
            BalantaTableLine{.row = &row, .account_class = account_class, .figures = BalantaColumns::Figures(row)});
    }
    // No later row triggers the last run's subtotal; with no display rows nothing is added.
    if (previous) subtotal(*previous);
}

// Codes without a leading digit all share the class '?', and so one total.
char32_t BalantaTable::ClassOf(std::string_view account_code) {
    return AccountCodeText::LeadingDigit(account_code).value_or(U'?');
}

std::string BalantaTable::SubtotalLabel(char32_t account_class) {
    return "Total clasa " + AccountCodeText::Utf8(account_class);
}

}  // namespace tallyvane::reports
