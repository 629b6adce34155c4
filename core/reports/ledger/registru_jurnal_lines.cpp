/*
 * Stores journal lines in a spool while adding up days and totals, then maps printed row numbers
 * back to lines and subtotals. Append() must get the lines in date order, because it compares a
 * line with the last day alone. PrintedAt() works from the day list without reading the spool;
 * Reader decodes the line it points to.
 */
#include "core/reports/ledger/registru_jurnal_lines.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "core/common/text.h"

namespace tallyvane::reports {

namespace {

using repositories::RegistruJurnalRow;

std::chrono::year_month_day DayOf(const data::DbDateTime& moment) {
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(moment));
}

}  // namespace

RegistruJurnalLines::RegistruJurnalLines(std::size_t memory_limit, std::filesystem::path scratch_folder)
    : spool_(memory_limit, std::move(scratch_folder)) {}

void RegistruJurnalLines::Append(const RegistruJurnalRow& line) {
    const std::chrono::year_month_day day = DayOf(line.date);
    // Count() is read before the spool grows, so it is the number of the line about to be added.
    if (days_.empty() || days_.back().date != day) days_.push_back(Day{.date = day, .first = Count()});
    spool_.Append(RegistruJurnalRow::Encode(line));
    debit_accounts_.Add(line.debit_account);
    credit_accounts_.Add(line.credit_account);
    Day& current = days_.back();
    ++current.count;
    current.debit += line.debit;
    current.credit += line.credit;
    debit_ += line.debit;
    credit_ += line.credit;
}

void RegistruJurnalLines::LongestCodes::Add(const std::optional<std::string>& account) {
    if (!account) return;
    // Most codes are no longer than the shortest kept: they change nothing.
    if (codes.size() == kKept && account->size() <= codes.back().size()) return;
    std::string code = common::Trim(*account);
    if (code.empty() || (codes.size() == kKept && code.size() <= codes.back().size())) return;
    if (std::find(codes.begin(), codes.end(), code) != codes.end()) return;
    codes.push_back(std::move(code));
    // Stable, so among codes of equal length the one met first stays ahead.
    std::stable_sort(codes.begin(), codes.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    if (codes.size() > kKept) codes.pop_back();
}

RegistruJurnalLines::Printed RegistruJurnalLines::PrintedAt(std::size_t number) const {
    // Day d's subtotal is printed row first + count + d: the first day whose
    // subtotal is at or after `number` holds it.
    const auto day = std::partition_point(days_.begin(), days_.end(), [&](const Day& d) {
        return d.first + d.count + static_cast<std::size_t>(&d - days_.data()) < number;
    });
    if (day == days_.end()) throw std::out_of_range("No printed row " + std::to_string(number) + ".");
    const auto d = static_cast<std::size_t>(day - days_.begin());
    if (day->first + day->count + d == number) return Printed{.subtotal = true, .index = d};
    return Printed{.subtotal = false, .index = number - d};
}

RegistruJurnalRow RegistruJurnalLines::Reader::At(std::size_t index) {
    return RegistruJurnalRow::Decode(spool_.At(index));
}

}  // namespace tallyvane::reports
