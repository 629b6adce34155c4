#include "core/repositories/operations/aprovizionari_repository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/operation_canceled.h"
#include "testing/ledger/stock_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Ymd;

class AprovizionariRepositoryTest : public test::StockBooksTest {
protected:
    AprovizionariRepository repository_{provider_};
};

// Receipts in lei and in euro interleaved by warehouse code (none first,
// then a blank one, then " 02 " before "01" and "02", as the codes are
// stored), then date and receipt; the first and the last day of March
// included, 29 February and 1 April not.
TEST_F(AprovizionariRepositoryTest, LinesOfBothReceiptKindsByWarehouseDateAndReceipt) {
    const std::vector<AprovizionareRow> rows = repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
    struct Expected {
        std::optional<std::string> warehouse_code;
        unsigned day;
        const char* document;
        std::int32_t id;
        bool in_currency;
        std::optional<std::string> account;
        const char *value, *vat, *total;
    };
    const Expected expected[] = {
        {std::nullopt, 31, "V2", 2, true, std::nullopt, "49", "0", "49"},
        {"", 1, "F-100", 1, false, "628", "5", "0.95", "5.95"},
        {" 02", 15, "F-500", 5, false, "371", "1", "0.19", "1.19"},
        {"01", 1, "F-100", 1, false, "371", "10", "1.90", "11.90"},
        {"01", 10, "V1", 1, true, "371", "500", "95", "595"},
        {"02", 31, "F-200", 2, false, "371", "20", "3.80", "23.80"},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].document);
        EXPECT_EQ(rows[i].warehouse_code, expected[i].warehouse_code);
        EXPECT_EQ(rows[i].date, data::Midnight(Ymd(2024, 3, expected[i].day)));
        EXPECT_EQ(rows[i].document_number, expected[i].document);
        EXPECT_EQ(rows[i].document_id, expected[i].id);
        EXPECT_EQ(rows[i].in_currency, expected[i].in_currency) << "the ids of the two kinds overlap";
        EXPECT_EQ(rows[i].account, expected[i].account);
        EXPECT_EQ(rows[i].value, Decimal::Parse(expected[i].value));
        EXPECT_EQ(rows[i].vat, Decimal::Parse(expected[i].vat));
        EXPECT_EQ(rows[i].total, Decimal::Parse(expected[i].total));
    }

    // The receipt in euro is read in lei: its unit price and value in lei,
    // its VAT rate, its supplier as the receipt names it.
    const AprovizionareRow expected_import{.date = data::Midnight(Ymd(2024, 3, 10)),
                                           .document_number = "V1",
                                           .warehouse = "Depozit central",
                                           .account = "371",
                                           .product_name = "Mărfuri A1 import",
                                           .product_code = "A1",
                                           .unit = "buc",
                                           .vat_rate = Decimal(19),
                                           .quantity = Decimal(10),
                                           .unit_price = Decimal(50),
                                           .value = Decimal(500),
                                           .vat = Decimal(95),
                                           .total = Decimal(595),
                                           .supplier_name = "Lieferant GmbH",
                                           .supplier_code = "00003",
                                           .warehouse_code = "01",
                                           .document_id = 1,
                                           .in_currency = true};
    EXPECT_EQ(rows[4], expected_import);
    // The receipt in lei names its supplier as typed on it, not as the partner list does.
    EXPECT_EQ(rows[3].supplier_name, "Furnizor Unu (pe document)");
    EXPECT_EQ(rows[3].line_note, "Lot 5") << "trailing blanks removed";
    EXPECT_EQ(rows[3].unit_price, Decimal(5));
    EXPECT_EQ(rows[3].quantity, Decimal(2));
    // A line without account, code or unit keeps them null.
    EXPECT_EQ(rows[0].product_code, std::nullopt);
    EXPECT_EQ(rows[0].unit, std::nullopt);
    EXPECT_EQ(rows[0].warehouse, std::nullopt);

    EXPECT_TRUE(repository_.Get(*Firm(1), Ymd(2024, 5, 1), Ymd(2024, 5, 31), {}).empty());
}

TEST_F(AprovizionariRepositoryTest, AnOlderDatabaseWithoutReceiptsInACurrencyReadsThoseInLei) {
    const std::vector<AprovizionareRow> rows = repository_.Get(*Firm(2), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].document_number, "G-1");
    EXPECT_EQ(rows[0].value, Decimal(40));
}

TEST_F(AprovizionariRepositoryTest, FailuresAndCancellationPropagate) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), stop.get_token()),
                 common::OperationCanceled);
    provider_.database = Installation().master;
    try {
        repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
        FAIL() << "the master database has no receipts";
    } catch (const std::exception& failure) {
        EXPECT_TRUE(std::string(failure.what()).starts_with("Interogarea a eșuat (SELECT x.data")) << failure.what();
    }
}

}  // namespace
}  // namespace tallyvane::repositories
