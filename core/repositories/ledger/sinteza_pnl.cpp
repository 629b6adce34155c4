#include "core/repositories/ledger/sinteza_pnl.h"

#include <array>

#include "core/common/text.h"

namespace tallyvane::repositories {

namespace {

constexpr std::array<std::string_view, 9> kTurnoverPrefixes = {"701", "702", "703", "704", "705",
                                                               "706", "707", "708", "7411"};

}  // namespace

const SintezaPnl::Cols& SintezaPnl::ColsCumulat() {
    static const Cols cols{[](const BalantaRow& row) { return row.current_year_debit_total; },
                           [](const BalantaRow& row) { return row.current_year_credit_total; }};
    return cols;
}

const SintezaPnl::Cols& SintezaPnl::ColsLuna() {
    static const Cols cols{[](const BalantaRow& row) { return row.debit_turnover; },
                           [](const BalantaRow& row) { return row.credit_turnover; }};
    return cols;
}

std::string SintezaPnl::Code(const std::optional<std::string_view>& account_code) {
    return account_code ? common::Trim(*account_code) : std::string();
}

bool SintezaPnl::IsCifraAfaceriCredit(std::string_view account_code) {
    const std::string code = common::Trim(account_code);
    if (code.empty()) return false;
    for (const auto prefix : kTurnoverPrefixes) {
        if (code.starts_with(prefix)) return true;
    }
    return false;
}

bool SintezaPnl::IsTradeDiscountGranted(std::string_view account_code) {
    const std::string code = common::Trim(account_code);
    return code.size() >= 3 && code.starts_with("709");
}

common::Decimal SintezaPnl::CifraAfaceriIn(std::span<const BalantaRow> lines, const Cols& cols) {
    common::Decimal total;
    for (const auto& line : lines) {
        if (IsCifraAfaceriCredit(line.account_code)) {
            total += cols.credit(line);
        } else if (IsTradeDiscountGranted(line.account_code)) {
            total -= cols.debit(line);
        }
    }
    return total;
}

}  // namespace tallyvane::repositories
