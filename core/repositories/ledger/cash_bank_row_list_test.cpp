#include "core/repositories/ledger/cash_bank_row_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace tallyvane::repositories {
namespace {

using common::Decimal;

data::DbDateTime Day(int year, unsigned month, unsigned day) {
    return data::Midnight(std::chrono::year{year} / month / day);
}

//! Lines that a packing could mix up: absent texts beside empty ones, texts
//! shared between lines and fields, diacritics, a currency leg whole and in
//! part, amounts of every sign and scale, a date before the epoch.
std::vector<CashBankRow> Tricky() {
    return {
        {.line_number = 1,
         .document_number = "OP 17",
         .date = Day(2024, 3, 5),
         .description = "Încasare factură 17 — client ștrăin",
         .counterpart_account = "4111",
         .inflow = Decimal::Parse("1234.56"),
         .opening_balance = Decimal::Parse("0"),
         .closing_balance = Decimal::Parse("1234.56"),
         .currency_amount = Decimal::Parse("248.10"),
         .exchange_rate = Decimal::Parse("4.9760"),
         .currency = "EUR"},
        {.line_number = 2,
         .document_number = std::nullopt,
         .date = Day(2024, 3, 5),
         .description = std::string(),
         .counterpart_account = "5124",
         .outflow = Decimal::Parse("0.0001"),
         .opening_balance = Decimal::Parse("1234.56"),
         .closing_balance = Decimal::Parse("1234.5599"),
         .exchange_rate = Decimal::Parse("5.0000")},
        {.line_number = 1,
         .document_number = std::string(),
         .date = Day(1969, 12, 31),
         .description = std::nullopt,
         .counterpart_account = std::nullopt,
         .inflow = Decimal::Parse("-79228162514264337593543950335"),
         .closing_balance = Decimal::Parse("-7.5"),
         .currency = "   "},
        {.line_number = 7,
         .document_number = "4111",  // the same text as another line's counterpart
         .date = data::DbDateTime(std::chrono::microseconds(1)),
         .description = "OP 17",  // and as another's document
         .counterpart_account = std::string(),
         .currency_amount = Decimal::Parse("0")},
        {},
    };
}

TEST(CashBankRowListTest, EveryLineComesBackAsItWasGiven) {
    const std::vector<CashBankRow> rows = Tricky();
    CashBankRowList added;
    for (const CashBankRow& row : rows) added.Add(row);
    const CashBankRowList listed(rows);

    for (const CashBankRowList* list : {&std::as_const(added), &listed}) {
        ASSERT_EQ(list->size(), rows.size());
        EXPECT_EQ(list->Rows(), rows);
        std::vector<CashBankRow> iterated;
        for (const CashBankRow& row : *list) iterated.push_back(row);
        EXPECT_EQ(iterated, rows);
    }
    EXPECT_THROW((void)added.At(rows.size()), std::out_of_range);
    EXPECT_TRUE(CashBankRowList().empty());

    std::vector<CashBankRow> other = rows;
    other[1].document_number = std::string();
    EXPECT_NE(CashBankRowList(other).Rows(), rows) << "an absent text is not an empty one";
}

//! A large firm's bank account over a month: 20,000 lines, each with its own
//! document and explanation, the counterparts a small chart. Held as rows
//! they take 288 bytes each and a heap block of 64 for each explanation, 352
//! in all; the list keeps in memory only the texts, which no two lines share.
TEST(CashBankRowListTest, ALargeMonthKeepsOnlyItsTextsInMemory) {
    constexpr int kLines = 20'000;
    CashBankRowList list;
    list.Reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
        list.Add(CashBankRow{.line_number = 1 + i % 700,
                             .document_number = "OP" + std::to_string(100000 + i),
                             .date = Day(2024, 3, 1 + static_cast<unsigned>(i / 700)),
                             .description = "Încasare factură client pentru servicii " + std::to_string(i),
                             .counterpart_account = std::to_string(4111 + i % 40),
                             .inflow = Decimal::FromScaled(12345 + i, 2),
                             .opening_balance = Decimal::FromScaled(1000000 + i, 2),
                             .closing_balance = Decimal::FromScaled(1012345 + 2 * i, 2)});
    }
    const double per_line = static_cast<double>(list.Bytes()) / kLines;
    EXPECT_LT(per_line, (sizeof(CashBankRow) + 64) / 3.0);
    EXPECT_EQ(list.At(kLines - 1).description, "Încasare factură client pentru servicii 19999");
}

//! However many lines a register has (a large firm's bank account over a
//! year among them), the memory its list takes beyond its texts stays the
//! same, and every line comes back, those in a foreign currency with theirs.
TEST(CashBankRowListTest, ItsMemoryBeyondItsTextsDoesNotGrowWithItsLines) {
    const auto line = [](int i) {
        CashBankRow row{.line_number = 1 + i % 700,
                        .document_number = "OP" + std::to_string(i % 300),
                        .date = Day(2024, 1 + static_cast<unsigned>(i % 12), 1),
                        .description = "Încasare",
                        .counterpart_account = std::to_string(4111 + i % 40),
                        .inflow = Decimal::FromScaled(i, 2),
                        .closing_balance = Decimal::FromScaled(3 * i, 2)};
        if (i % 1000 == 0) {
            row.currency = "EUR";
            row.currency_amount = Decimal::FromScaled(i, 2);
            row.exchange_rate = Decimal::Parse("4.9750");
        }
        return row;
    };
    for (const int count : {20'000, 250'000}) {
        SCOPED_TRACE(count);
        CashBankRowList list;
        for (int i = 0; i < count; ++i) list.Add(line(i));
        EXPECT_LT(list.Bytes(), 1u << 20);
        int index = 0;
        for (const CashBankRow& row : list) ASSERT_EQ(row, line(index++)) << index;
        EXPECT_EQ(index, count);
    }
}

}  // namespace
}  // namespace tallyvane::repositories
