/*
 * Runs the repository against the test books and checks what it returns for whole months, for a
 * single day and for an empty period, then how it fails. The main test reads the result by index,
 * so it fixes the order of the rows as well as their contents.
 */
#include "core/repositories/operations/bon_consum_repository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/operation_canceled.h"
#include "testing/ledger/stock_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Ymd;

class BonConsumRepositoryTest : public test::StockBooksTest {
protected:
    // Keeps a reference to the base class's provider_, which is constructed before this member and
    // destroyed after it. A test can therefore change provider_ and the repository sees it.
    BonConsumRepository repository_{provider_};
};

// The vouchers of March, the first and the last day included, each voucher's
// lines by value; the voucher without lines is not read. Then the ledger's
// consumptions of March (60x but not 607, credited to class 3): 603 = 303 on
// the first day, 602 = 302, 6022 = 3022 on the last day. 607 = 371, 602 =
// 401 and the 6028 = 3028 posted under voucher 101's note are not, nor
// April's.
TEST_F(BonConsumRepositoryTest, VoucherLinesThenTheConsumptionsPostedWithoutAVoucher) {
    const std::vector<BonConsumRow> rows = repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
    // Two lines of voucher 101, one of voucher 102 and three postings.
    ASSERT_EQ(rows.size(), 6u);

    const BonConsumRow no_quantity = rows[0];
    // The number keeps its leading blanks, as only trailing ones are removed. The two accounts are
    // not named here, so they are expected to be null.
    const BonConsumRow expected_first{.document_number = "  12",
                                      .date = data::Midnight(Ymd(2024, 3, 1)),
                                      .warehouse = "Depozit central",
                                      .explanation = "Consum propriu",
                                      .product_name = "Mărfuri A2",
                                      .product_code = "A2",
                                      .unit = "buc",
                                      .type = "Mărfuri",
                                      .quantity = Decimal(),
                                      .unit_price = Decimal(),
                                      .value = Decimal::Parse("2"),
                                      .source = "Bon de consum",
                                      .voucher_id = 101,
                                      .keeper = "Ion Popescu",
                                      .recipient = "Maria Pop"};
    // Compares every member, so a new field in the row is checked here too.
    EXPECT_EQ(no_quantity, expected_first) << "a line without quantity or price reads 0 for both";
    EXPECT_FALSE(no_quantity.IsLedgerNote());

    EXPECT_EQ(rows[1].voucher_id, 101);
    EXPECT_EQ(rows[1].value, Decimal::Parse("5"));
    EXPECT_EQ(rows[1].quantity, Decimal::Parse("1"));
    EXPECT_EQ(rows[1].unit_price, Decimal::Parse("5"));

    // Its date, the last of the month, shows that the upper bound is included.
    EXPECT_EQ(rows[2].voucher_id, 102);
    EXPECT_EQ(rows[2].date, data::Midnight(Ymd(2024, 3, 31)));
    EXPECT_EQ(rows[2].keeper, std::nullopt) << "its warehouse is not in GESTIUNI";
    EXPECT_EQ(rows[2].recipient, std::nullopt);

    struct Posting {
        unsigned day;
        const char *document, *debit, *credit, *value;
    };
    const Posting postings[] = {
        {1, "BC-L1", "603", "303", "15"}, {20, "C1", "602", "302", "25"}, {31, "C2", "6022", "3022", "7"}};
    for (std::size_t i = 0; i < std::size(postings); ++i) {
        // The first three rows are voucher lines, so posting i stands at 3 + i: the one of the
        // 20th is rows[4].
        const BonConsumRow& row = rows[3 + i];
        SCOPED_TRACE(postings[i].document);
        EXPECT_TRUE(row.IsLedgerNote());
        EXPECT_EQ(row.source, "Notă contabilă");
        EXPECT_EQ(row.date, data::Midnight(Ymd(2024, 3, postings[i].day)));
        EXPECT_EQ(row.document_number, postings[i].document);
        EXPECT_EQ(row.debit_account, postings[i].debit);
        EXPECT_EQ(row.credit_account, postings[i].credit);
        EXPECT_EQ(row.value, Decimal::Parse(postings[i].value));
        // Empty, not 0: this is where a posting differs from a voucher line that lacks a quantity.
        EXPECT_EQ(row.quantity, std::nullopt);
        EXPECT_EQ(row.unit_price, std::nullopt);
        EXPECT_EQ(row.voucher_id, 0);
        EXPECT_EQ(row.warehouse, std::nullopt);
        EXPECT_EQ(row.product_name, std::nullopt);
    }
    EXPECT_EQ(rows[3].explanation, "Obiecte de inventar");

    EXPECT_TRUE(repository_.Get(*Firm(1), Ymd(2024, 5, 1), Ymd(2024, 5, 31), {}).empty());
    // 1 April: voucher 104, then the 602 = 302 posted that day.
    const std::vector<BonConsumRow> april = repository_.Get(*Firm(1), Ymd(2024, 4, 1), Ymd(2024, 4, 1), {});
    // With from equal to to, the period is that one day.
    ASSERT_EQ(april.size(), 2u);
    EXPECT_EQ(april[0].voucher_id, 104);
    EXPECT_TRUE(april[1].IsLedgerNote());
}

TEST_F(BonConsumRepositoryTest, FailuresAndCancellationPropagate) {
    std::stop_source stop;
    // Stop is requested before the call, so the test does not depend on timing.
    stop.request_stop();
    EXPECT_THROW(repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), stop.get_token()),
                 common::OperationCanceled);
    // Points the provider at a database without the voucher tables, so the first statement fails.
    provider_.database = Installation().master;
    try {
        repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
        // Records the failure and returns from the test, so a call that does not throw cannot pass
        // unnoticed.
        FAIL() << "the master database has no vouchers";
    } catch (const std::exception& failure) {
        // The prefix names the voucher statement, which shows that it runs before the ledger one.
        EXPECT_TRUE(std::string(failure.what()).starts_with("Interogarea a eșuat (SELECT b.id")) << failure.what();
    }
}

}  // namespace
}  // namespace tallyvane::repositories
