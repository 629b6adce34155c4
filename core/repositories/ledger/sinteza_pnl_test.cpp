#include "core/repositories/ledger/sinteza_pnl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyvane::repositories {
namespace {

using common::Decimal;

TEST(SintezaPnl, TellsTurnoverAccountsByTheirTrimmedCode) {
    struct Case {
        const char* code;
        bool turnover;
    };
    const Case cases[] = {
        {"701", true},   {"7071", true}, {"708.01", true}, {"7411", true},  {"74112", true},
        {" 704 ", true}, {"70", false},  {"709", false},   {"741", false},  {"7412", false},
        {"711", false},  {"", false},    {"   ", false},   {"6701", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SintezaPnl::IsCifraAfaceriCredit(c.code), c.turnover) << c.code;
    EXPECT_EQ(SintezaPnl::Code(std::nullopt), "");
    EXPECT_EQ(SintezaPnl::Code(" 704\t"), "704");
}

BalantaRow Line(std::string code, const char* debit, const char* credit, const char* ytd_debit = "0",
                const char* ytd_credit = "0") {
    BalantaRow row;
    row.account_code = std::move(code);
    row.debit_turnover = Decimal::Parse(debit);
    row.credit_turnover = Decimal::Parse(credit);
    row.current_year_debit_total = Decimal::Parse(ytd_debit);
    row.current_year_credit_total = Decimal::Parse(ytd_credit);
    return row;
}

TEST(SintezaPnl, TurnoverIsTurnoverCreditsLessTradeDiscountsGranted) {
    // 758 is revenue but no turnover; the debit of a turnover account and the
    // credit of 709 do not count.
    const std::vector<BalantaRow> lines = {Line("704", "20", "1000", "40", "3000"),
                                           Line("709", "100", "7", "300"),
                                           Line("7411", "0", "50", "0", "60"),
                                           Line("758", "0", "30"),
                                           Line(" 7071 ", "0", "5"),
                                           Line("", "9", "9")};
    EXPECT_EQ(SintezaPnl::CifraAfaceriIn(lines, SintezaPnl::ColsLuna()), Decimal::Parse("955"));
    EXPECT_EQ(SintezaPnl::CifraAfaceriIn(lines, SintezaPnl::ColsCumulat()), Decimal::Parse("2760"));
    EXPECT_EQ(SintezaPnl::CifraAfaceriIn({}, SintezaPnl::ColsLuna()), Decimal());
}

}  // namespace
}  // namespace tallyvane::repositories
