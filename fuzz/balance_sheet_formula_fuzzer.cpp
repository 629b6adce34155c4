// The balance-sheet formulas as Saga's database stores them (a user may edit
// them): the expression parser, the account references, the substitution and
// the sum rows take any text and give a value or a failed row, never a crash,
// a hang or a deep recursion that runs out of stack.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_balance_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tallyvane::common::Decimal;
    using tallyvane::reports::SintezaBalanceSheet;
    if (size > SintezaBalanceSheet::kMaxFormulaLength) return 0;
    const std::string_view formula(reinterpret_cast<const char*>(data), size);
    SintezaBalanceSheet::Parse(formula, true);
    SintezaBalanceSheet::Parse(formula, false);
    SintezaBalanceSheet::References(formula);
    const auto one = [](std::string_view, std::string_view) { return Decimal::Parse("1.25"); };
    SintezaBalanceSheet::Substitute(formula, one);
    SintezaBalanceSheet::EvaluateLeaf(formula, one);
    SintezaBalanceSheet::EvaluateSum(formula, [](std::string_view key) -> std::optional<Decimal> {
        if (key.empty() || key.size() > 3) return std::nullopt;
        return Decimal::Parse("-7.5");
    });
    SintezaBalanceSheet::TryParseLunaan(formula);
    return 0;
}
