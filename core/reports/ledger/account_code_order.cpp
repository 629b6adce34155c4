/*
 * Sorts a list of row indices by trimmed code and then moves the rows into that order.
 */
#include "core/reports/ledger/account_code_order.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "core/common/printed_order.h"
#include "core/common/text.h"
#include "core/repositories/ledger/balanta_row.h"

namespace tallyvane::reports {

void AccountCodeOrder::StableSort(std::vector<repositories::BalantaRow>& rows) {
    // Trim once per row, not once per comparison.
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows) keys.push_back(common::Trim(row.account_code));
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Ties leave the lower index first, which keeps equal codes in their incoming order: " 401",
    // "3", "401" gives the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return common::PrintedOrder::Names.Compare(keys[a], keys[b]) < 0;
    });
    std::vector<repositories::BalantaRow> sorted;
    sorted.reserve(rows.size());
    // Each index occurs once, so no row is moved from twice.
    for (std::size_t index : order) sorted.push_back(std::move(rows[index]));
    rows = std::move(sorted);
}

}  // namespace tallyvane::reports
