/*
 * Checks the sales reader against small stock books: the order and content of the lines, the
 * warehouse flag, a database without exports, and failures. Three firms play different parts: the
 * first has sales of both kinds, the second lacks exports, and the third reports no warehouses.
 * The percentage is also tested alone, on rows built by hand with no database.
 */
#include "core/repositories/operations/vanzari_repository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/operation_canceled.h"
#include "testing/ledger/stock_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Ymd;

class VanzariRepositoryTest : public test::StockBooksTest {
protected:
    VanzariRepository repository_{provider_};
};

// Sales in lei and exports interleaved by warehouse code (none first), then
// date and document; the first and the last day of March included.
TEST_F(VanzariRepositoryTest, LinesOfBothSalesKindsByWarehouseDateAndDocument) {
    // The span's end days matter: the expected rows include documents dated the 1st and the 31st.
    const VanzariRepository::SalesListing listing = repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
    EXPECT_TRUE(listing.firm_has_gestiuni);
    struct Expected {
        std::optional<std::string> warehouse_code;
        unsigned day;
        const char* document;
        const char *value, *markup, *percent;
        std::optional<std::string> customer;
    };
    // S1 appears first and last because sorting by warehouse separates a document's lines. For E1
    // the cost is 200 - (-10) = 210, and -10 × 100 / 210 gives -4.76…; the first row has a cost of
    // 0, so its percentage is 0.
    const Expected expected[] = {
        {std::nullopt, 1, "S1", "100", "100", "0", "Client Unu SRL"},
        {"01", 15, "E1", "200", "-10", "-4.7619047619047619047619047619", "Kunde GmbH"},
        {"01", 31, "S2", "0", "0", "0", std::nullopt},
        {"02", 1, "S1", "120", "20", "20", "Client Unu SRL"},
    };
    const std::vector<VanzareRow>& rows = listing.rows;
    // Stops the test on a wrong count, since the loop indexes `expected` by the rows read.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::to_string(i) + " " + expected[i].document);
        EXPECT_EQ(rows[i].warehouse_code, expected[i].warehouse_code);
        EXPECT_EQ(rows[i].date, data::Midnight(Ymd(2024, 3, expected[i].day)));
        EXPECT_EQ(rows[i].document_number, expected[i].document);
        EXPECT_EQ(rows[i].value, Decimal::Parse(expected[i].value));
        EXPECT_EQ(rows[i].markup, Decimal::Parse(expected[i].markup));
        // Both sides are rounded because -1000 / 210 has no finite decimal form.
        EXPECT_EQ(rows[i].MarkupPercent().Round(10), Decimal::Parse(expected[i].percent).Round(10));
        EXPECT_EQ(rows[i].customer_name, expected[i].customer);
    }
    // The amounts hang together: 2 × 60 = 120, 19% of it is 22.80, and the total is 142.80.
    // in_currency is left at its default, false.
    const VanzareRow expected_goods{.date = data::Midnight(Ymd(2024, 3, 1)),
                                    .document_number = "S1",
                                    .warehouse = "Magazin",
                                    .product_name = "Mărfuri A1",
                                    .product_code = "A1",
                                    .unit = "buc",
                                    .vat_rate = Decimal(19),
                                    .quantity = Decimal(2),
                                    .unit_price = Decimal(60),
                                    .value = Decimal(120),
                                    .markup = Decimal(20),
                                    .vat = Decimal::Parse("22.80"),
                                    .total = Decimal::Parse("142.80"),
                                    .customer_name = "Client Unu SRL",
                                    .customer_code = "C1",
                                    .line_note = "Livrare",
                                    .warehouse_code = "02",
                                    .document_id = 1};
    // Compares a whole row at once. Its seven amounts all differ, and so do its nine texts, so two
    // columns swapped in the mapping would show.
    EXPECT_EQ(rows[3], expected_goods);
    EXPECT_EQ(rows[1].document_id, 1) << "the export's own id";
    EXPECT_TRUE(rows[1].in_currency) << "numbered apart from the sale S1 in lei of the same id";
    for (const std::size_t i : {0u, 2u, 3u}) EXPECT_FALSE(rows[i].in_currency) << i;
    EXPECT_EQ(rows[0].product_code, std::nullopt);
    EXPECT_EQ(rows[0].quantity, Decimal()) << "no quantity reads 0";
}

TEST_F(VanzariRepositoryTest, WhetherTheFirmKeepsWarehousesIsReadEvenWithoutSales) {
    // No sale is dated in May, which shows that the flag comes from its own statement and not from
    // the rows.
    const VanzariRepository::SalesListing none = repository_.Get(*Firm(1), Ymd(2024, 5, 1), Ymd(2024, 5, 31), {});
    EXPECT_TRUE(none.rows.empty());
    EXPECT_TRUE(none.firm_has_gestiuni);
    // The opposite case: a firm whose gestiuni table has no row.
    EXPECT_FALSE(repository_.Get(*Firm(3), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}).firm_has_gestiuni);
}

TEST_F(VanzariRepositoryTest, AnOlderDatabaseWithoutExportsReadsTheSalesInLei) {
    const VanzariRepository::SalesListing listing = repository_.Get(*Firm(2), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
    ASSERT_EQ(listing.rows.size(), 1u);
    EXPECT_EQ(listing.rows[0].document_number, "GS1");
    // A markup of half the cost, which is a third of the value.
    EXPECT_EQ(listing.rows[0].MarkupPercent(), Decimal(50));
    EXPECT_TRUE(listing.firm_has_gestiuni) << "its warehouses kept by quantity";
}

TEST_F(VanzariRepositoryTest, FailuresAndCancellationPropagate) {
    std::stop_source stop;
    // Requested before the call, so the read meets a stop that is already pending.
    stop.request_stop();
    EXPECT_THROW(repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), stop.get_token()),
                 common::OperationCanceled);
    // Points the provider at the master database instead of a firm's. The read must throw, but the
    // kind of exception is left open.
    provider_.database = Installation().master;
    EXPECT_THROW(repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}), std::exception);
}

TEST(VanzareRowMarkup, APercentageOfTheCostExactly) {
    struct Case {
        const char *value, *markup, *percent;
    };
    // Traced for 50 with 60: the cost is 50 - 60 = -10, and 6000 / -10 = -600. For 0.03 with 0.01
    // the cost is 0.02 and the result exactly 50, which is compared without rounding.
    const Case cases[] = {
        {"120", "20", "20"},   // cost 100
        {"100", "100", "0"},   // cost 0
        {"0", "0", "0"},       // nothing sold
        {"80", "0", "0"},      // sold at cost
        {"50", "60", "-600"},  // a negative cost gives a negative percentage
        {"110", "10", "10"},  {"0.03", "0.01", "50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " with " + c.markup);
        VanzareRow row;
        row.value = Decimal::Parse(c.value);
        row.markup = Decimal::Parse(c.markup);
        EXPECT_EQ(row.MarkupPercent(), Decimal::Parse(c.percent));
    }
}

}  // namespace
}  // namespace tallyvane::repositories
