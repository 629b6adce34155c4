#include "core/repositories/ledger/movement_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using Moment = std::chrono::local_time<std::chrono::microseconds>;

Moment Day(int year, unsigned month, unsigned day) {
    return Moment(std::chrono::local_days{std::chrono::year{year} / month / day});
}

//! Movements that a packing could mix up: absent texts beside empty ones, a
//! compound note's "%", texts shared between movements and fields, diacritics,
//! amounts of every sign and scale, a date before the epoch.
std::vector<DeferredMovementRow> Tricky() {
    return {
        {.account_code = "5121",
         .date = Day(2024, 3, 5),
         .document_number = "OP 17",
         .description = "Încasare factură 17 — client ștrăin",
         .counterpart_account = "4111",
         .debit = Decimal::Parse("1234.56"),
         .running_balance = Decimal::Parse("1234.56")},
        {.account_code = "5121",
         .date = Day(2024, 3, 6),
         .document_number = std::nullopt,
         .description = std::string(),
         .counterpart_account = "%",
         .credit = Decimal::Parse("0.0001"),
         .running_balance = Decimal::Parse("1234.5599")},
        {.account_code = "401",
         .date = Day(1969, 12, 31),
         .document_number = std::string(),
         .description = std::nullopt,
         .counterpart_account = std::nullopt,
         .debit = Decimal::Parse("-79228162514264337593543950335"),
         .running_balance = Decimal::Parse("-7.5")},
        {.account_code = "",
         .date = Moment(std::chrono::microseconds(1)),
         .document_number = "4111",  // the same text as another movement's counterpart
         .description = "OP 17",     // and as another's document
         .counterpart_account = std::string()},
        {},
    };
}

TEST(MovementListTest, EveryMovementComesBackAsItWasGiven) {
    const std::vector<DeferredMovementRow> rows = Tricky();

    MovementList added;
    for (const DeferredMovementRow& row : rows) added.Add(row);
    MovementList placed;
    placed.Resize(rows.size());
    for (std::size_t i = rows.size(); i-- > 0;) placed.Set(i, rows[i]);  // placed out of order, as sheets fill
    const MovementList listed(rows);

    for (const MovementList* list : {&std::as_const(added), &std::as_const(placed), &listed}) {
        ASSERT_EQ(list->size(), rows.size());
        EXPECT_EQ(list->Rows(), rows);
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(list->AccountCode(i), rows[i].account_code);
        std::vector<DeferredMovementRow> iterated;
        for (const DeferredMovementRow& row : *list) iterated.push_back(row);
        EXPECT_EQ(iterated, rows);
    }
    EXPECT_EQ(added, placed);
    EXPECT_THROW(placed.Set(rows.size(), DeferredMovementRow{}), std::out_of_range);
    EXPECT_THROW((void)placed.At(rows.size()), std::out_of_range);

    // A movement that differs in one field makes the lists differ.
    std::vector<DeferredMovementRow> other = rows;
    other[1].document_number = std::string();
    EXPECT_NE(MovementList(other), listed) << "an absent text is not an empty one";
}

TEST(MovementListTest, ACopyOwnsItsTexts) {
    auto original = std::make_unique<MovementList>(Tricky());
    MovementList copied(*original);
    MovementList assigned;
    assigned = *original;
    original.reset();
    EXPECT_EQ(copied.Rows(), Tricky());
    EXPECT_EQ(assigned.Rows(), Tricky());
}

//! A large firm's month of account sheets: 58,000 movements over a few hundred
//! accounts, each note's document and explanation on both its sides, the
//! counterparts a small chart. Held as rows they take 208 bytes each and a
//! heap block of 64 for each explanation, 272 in all; the list keeps in
//! memory only its texts, each note's once: 56 bytes a movement.
TEST(MovementListTest, ALargeMonthKeepsOnlyItsTextsInMemory) {
    constexpr int kMovements = 58'000;
    MovementList list;
    list.Resize(kMovements);
    for (int i = 0; i < kMovements; ++i) {
        const int note = i / 2;
        list.Set(
            static_cast<std::size_t>(i),
            DeferredMovementRow{.account_code = "4111." + std::to_string(i % 300),
                                .date = Day(2024, 3, 1 + static_cast<unsigned>(note % 28)),
                                .document_number = "FCT" + std::to_string(100000 + note),
                                .description = "Factură emisă pentru servicii de transport " + std::to_string(note),
                                .counterpart_account = std::to_string(700 + i % 40),
                                .debit = Decimal::FromScaled(12345 + i, 2),
                                .running_balance = Decimal::FromScaled(1000000 + i, 2)});
    }
    const double per_movement = static_cast<double>(list.Bytes()) / kMovements;
    EXPECT_LT(per_movement, 64.0);
    EXPECT_EQ(list.At(kMovements - 1).description, "Factură emisă pentru servicii de transport 28999");
}

//! However many movements a span has (a large firm's year among them), the
//! memory a list takes beyond its texts stays the same: the sheets of a year
//! are written from it as those of a month are. The movements are placed as
//! the sheets fill, each account's next place in turn, and read back whole.
TEST(MovementListTest, ItsMemoryBeyondItsTextsDoesNotGrowWithItsMovements) {
    for (const std::size_t count : {58'000u, 700'000u}) {
        SCOPED_TRACE(count);
        constexpr std::size_t kAccounts = 300;
        const auto movement = [](std::size_t i) {
            return DeferredMovementRow{.account_code = "4111." + std::to_string(i % kAccounts),
                                       .date = Day(2024, 1 + static_cast<unsigned>(i % 12), 1),
                                       .document_number = "FCT" + std::to_string(i % 500),
                                       .description = "Factură emisă",
                                       .counterpart_account = std::to_string(700 + i % 40),
                                       .debit = Decimal::FromScaled(static_cast<std::int64_t>(i), 2),
                                       .running_balance = Decimal::FromScaled(static_cast<std::int64_t>(i) * 3, 2)};
        };
        MovementList list;
        list.Resize(count);
        std::vector<std::size_t> next(kAccounts);
        for (std::size_t account = 1; account < kAccounts; ++account)
            next[account] = next[account - 1] + count / kAccounts + (account - 1 < count % kAccounts ? 1 : 0);
        std::vector<std::size_t> placed_at(count);
        for (std::size_t i = 0; i < count; ++i) {
            placed_at[i] = next[i % kAccounts]++;
            list.Set(placed_at[i], movement(i));
        }
        EXPECT_LT(list.Bytes(), 1u << 20);
        std::vector<std::size_t> given(count);
        for (std::size_t i = 0; i < count; ++i) given[placed_at[i]] = i;
        std::size_t index = 0;
        for (const DeferredMovementRow& row : list) ASSERT_EQ(row, movement(given[index++])) << index;
    }
}

}  // namespace
}  // namespace tallyvane::repositories
