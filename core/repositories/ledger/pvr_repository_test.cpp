/*
 * Checks which fixed assets PvrRepository lists for a given day, in what order and with what
 * values. The fixture's books hold one firm whose assets differ in a single respect at a time,
 * chiefly in whether they enter or leave on a probed day or the day after. Numbers reduces a
 * result to its inventory numbers, so the selection tests read as plain lists. The last test swaps
 * the hand-made books for generated ones, works out the held assets in memory and compares them
 * with the query row by row.
 */
#include "core/repositories/ledger/pvr_repository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Ymd;

// Builds one asset with fixed amounts, so a test varies just the number, account and dates. The
// account needs at least two characters, since substr(2) throws on a shorter one.
testing::SagaFixedAsset Asset(std::string number, std::string account, std::chrono::year_month_day entered,
                              std::optional<std::chrono::year_month_day> disposed = std::nullopt) {
    testing::SagaFixedAsset asset;
    asset.inventory_number = std::move(number);
    // Reads the number back from the asset, because the parameter was moved from on the line
    // above.
    asset.name = "Mijloc fix " + asset.inventory_number;
    asset.account = std::move(account);
    // Drops the first two characters of the account and puts 281 in front: 2131 gives 28131 and
    // 214 gives 2814.
    asset.depreciation_account = "281" + asset.account.substr(2);
    asset.date = entered;
    asset.disposed = disposed;
    // Amounts are whole hundredths: 1200000 is 12000.00. The three agree with each other, 12000.00
    // less 3000.00 leaving 9000.00.
    asset.value = 1200000;
    asset.depreciation = 300000;
    asset.remaining = 900000;
    asset.remaining_months = 36;
    return asset;
}

//! Firm 0001 "Mijloace Fixe SRL", read at 31 March 2024: assets entered on
//! the date and the day after, disposed of on the date and the day after,
//! one without an entry date, and several sharing an account and a date.
testing::SagaInstallationData FixedAssetBooks() {
    testing::SagaFirm firm = test::NamedFirm(1, "Mijloace Fixe SRL");
    // The list follows neither number nor account order, so rows coming back in this order would
    // fail the expected lists. The flags set below it go by position, so a new asset belongs at
    // the end.
    firm.fixed_assets = {
        Asset("00007", "2133", Ymd(2024, 3, 31)),                   // entered on the date
        Asset("00008", "2133", Ymd(2024, 4, 1)),                    // the day after
        Asset("00003", "2131", Ymd(2022, 5, 1), Ymd(2024, 3, 31)),  // disposed of on the date
        Asset("00004", "2131", Ymd(2022, 5, 1), Ymd(2024, 4, 1)),   // the day after
        Asset("00005", "2131", Ymd(2021, 1, 1)),                    // no entry date
        Asset("00002", "2131", Ymd(2022, 5, 1)),                    // same account and date as 00004
        Asset("00010", "214", Ymd(2020, 2, 2)),
        Asset("00001", "2131", Ymd(2023, 1, 15)),
    };
    // Position 4 is 00005. Its 2021 date would otherwise put it among the assets held in March
    // 2024, so its absence there shows that the missing date decides.
    firm.fixed_assets[4].date_missing = true;
    // Position 6 is 00010. The blank replaces the derived 2814, and it is also the one asset given
    // a method here; ValuesAsStored reads both back from its last row.
    firm.fixed_assets[6].depreciation_account = "";
    firm.fixed_assets[6].method = "D";
    return test::InstallationOf({std::move(firm)});
}

// provider_ is declared ahead of repository_ because members are built in declaration order and
// the repository is constructed from it.
class PvrRepositoryTest : public testing::BooksTest<&FixedAssetBooks> {
protected:
    // Keeps the order and any duplicates of the result, so comparing the lists checks sorting as
    // well as selection.
    std::vector<std::string> Numbers(std::chrono::year_month_day as_of) {
        std::vector<std::string> numbers;
        for (const ImobilizareRow& row : repository_.Get(*Firm(), as_of, {})) numbers.push_back(row.numar_inventar);
        return numbers;
    }

    test::TestConnectionProvider provider_;
    PvrRepository repository_{provider_};
};

// An asset is held from its entry day up to, but not including, its disposal day. Accounts sort as
// text, which puts 214 after 2133. Within 2131 the entry date comes first, so 00001 of 2023
// follows 00002 and 00004 of 2022, and those two, sharing a date, fall back on the number.
TEST_F(PvrRepositoryTest, AssetsHeldAtTheDateByAccountEntryDateAndNumber) {
    // 00008 enters the day after; 00003 left on the date; 00005 has no entry date.
    EXPECT_EQ(Numbers(Ymd(2024, 3, 31)), (std::vector<std::string>{"00002", "00004", "00001", "00007", "00010"}));
    // One day earlier 00003 is still held and 00007 has not entered yet.
    EXPECT_EQ(Numbers(Ymd(2024, 3, 30)), (std::vector<std::string>{"00002", "00003", "00004", "00001", "00010"}));
    // One day later 00004 is gone, its disposal falling on this day, and 00008 has come in.
    EXPECT_EQ(Numbers(Ymd(2024, 4, 1)), (std::vector<std::string>{"00002", "00001", "00007", "00008", "00010"}));
    // The day before 00010, the earliest dated asset, enters. The undated 00005 does not show up
    // here either.
    EXPECT_TRUE(Numbers(Ymd(2020, 2, 1)).empty());
}

TEST_F(PvrRepositoryTest, ValuesAsStored) {
    const auto rows = repository_.Get(*Firm(), Ymd(2024, 3, 31), {});
    // Stops the test on a wrong count, since rows 0 and 4 are read by index below.
    ASSERT_EQ(rows.size(), 5u);
    // Row 0 is 00002, the lower number of the two assets that share account 2131 and the entry
    // date.
    EXPECT_EQ(rows[0], (ImobilizareRow{.numar_inventar = "00002",
                                       .denumire = "Mijloc fix 00002",
                                       .cont = "2131",
                                       .cont_amortizare = "28131",
                                       .data_intrare = Ymd(2022, 5, 1),
                                       .valoare = Decimal::Parse("12000.00"),
                                       .amortizare = Decimal::Parse("3000.00"),
                                       .valoare_ramasa = Decimal::Parse("9000.00"),
                                       .durata_ramasa = 36,
                                       .tip_amortizare = "L"}));
    EXPECT_EQ(rows[4].cont_amortizare, "") << "a blank account stays blank";
    EXPECT_EQ(rows[4].tip_amortizare, "D");
}

TEST_F(PvrRepositoryTest, FailuresPropagate) {
    // The repository was built earlier, yet the new path counts because the provider is asked
    // again on the call. The master database stands in for one the query cannot run on.
    provider_.database = Installation().master;
    EXPECT_THROW(repository_.Get(*Firm(), Ymd(2024, 3, 31), {}), std::exception);
}

TEST(PvrRepositoryOnGeneratedBooks, TheAssetsOfTheTakeOverNote) {
    testing::SagaFixtureOptions options;
    options.seed = 26;
    options.firms = 3;
    options.history_years = 2;
    const testing::SagaFixture saga(options);
    test::TestConnectionProvider provider;
    const PvrRepository repository(provider);
    // Counts the compared rows over the whole run. Without the final check, firms with no assets
    // would pass by matching empty with empty.
    int listed = 0;
    for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
        SCOPED_TRACE(firm.name);
        for (const auto as_of : {Ymd(2021, 6, 30), Ymd(2024, 3, 31)}) {
            std::vector<const testing::SagaFixedAsset*> held;
            for (const testing::SagaFixedAsset& asset : firm.fixed_assets) {
                // The same half-open rule as in the query, written in memory: entry day included,
                // disposal day excluded. It does not look at date_missing, so it presumes
                // generated assets that have an entry date.
                if (asset.date <= as_of && (!asset.disposed || as_of < *asset.disposed)) held.push_back(&asset);
            }
            // Repeats the query's order of account, entry date and number, because the rows are
            // matched by position below.
            std::sort(held.begin(), held.end(), [](const auto* a, const auto* b) {
                return std::tie(a->account, a->date, a->inventory_number) <
                       std::tie(b->account, b->date, b->inventory_number);
            });
            const auto rows = repository.Get(*test::FirmOf(saga.Installation(), firm), as_of, {});
            // Leaves the test when the sizes differ, before held is indexed with a row's position.
            ASSERT_EQ(rows.size(), held.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i].numar_inventar, held[i]->inventory_number);
                // The generated amounts are whole hundredths, so scale 2 turns 1200000 into
                // 12000.00.
                EXPECT_EQ(rows[i].valoare, Decimal::FromScaled(held[i]->value, 2));
                EXPECT_EQ(rows[i].valoare_ramasa, Decimal::FromScaled(held[i]->remaining, 2));
                EXPECT_EQ(rows[i].durata_ramasa, held[i]->remaining_months);
            }
            listed += static_cast<int>(rows.size());
        }
    }
    EXPECT_GT(listed, 0);
}

}  // namespace
}  // namespace tallyvane::repositories
