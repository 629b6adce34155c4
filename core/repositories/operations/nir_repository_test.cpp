/*
 * Runs NirRepository on the stock fixture's books and compares the results with values written out
 * by hand. One test reads the warehouses of three firms, one the receipt lines of a month, and the
 * last checks how a stopped token and a failing query surface. Warehouse lists are compared whole,
 * so their order counts; receipt lines are picked by position once their number is known. Firm 1
 * supplies both warehouses and receipts, so a change to its books can touch more than one test.
 */
#include "core/repositories/operations/nir_repository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/operation_canceled.h"
#include "testing/ledger/stock_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Ymd;

class NirRepositoryTest : public test::StockBooksTest {
protected:
    // The provider belongs to the base class, so it is constructed before the repository takes a
    // reference to it and destroyed after it.
    NirRepository repository_{provider_};
};

// Named warehouses of both kinds sorted by name, the global-value shop
// before the warehouse of the same name; the one with a blank name left
// out; codes, names, accounts and keepers trimmed; a blank account is
// empty, a missing one none.
TEST_F(NirRepositoryTest, WarehousesByNameWithTheirAccountsAndKeepers) {
    // "Depozit" has no code and is still listed, since only a blank name drops a warehouse. M1 and
    // D1 share a name and keep the order of the union, global value first.
    EXPECT_EQ(repository_.GetGestiuni(*Firm(2), {}), (std::vector<NirGestiune>{
                                                         {"", "Depozit", std::nullopt, false, std::nullopt},
                                                         {"M1", "Magazin Centru", "371", true, "Gestionar Centru"},
                                                         {"D1", "Magazin Centru", "371", false, "Ion Depozit"},
                                                         {"M2", "Magazin Gară", "371", true, std::nullopt},
                                                     }));
    // The codes come out as 04, 01, 03, 05, 02, 06, which shows that the names alone decide the
    // order.
    EXPECT_EQ(repository_.GetGestiuni(*Firm(1), {}), (std::vector<NirGestiune>{
                                                         {"04", "Cont gol", "", false, std::nullopt},
                                                         {"01", "Depozit central", "371", false, "Ion Popescu"},
                                                         {"03", "Depozit fără cont", std::nullopt, false, "Ana Pop"},
                                                         {"05", "Depozit gol", "371.05", false, std::nullopt},
                                                         {"02", "Magazin", "371.02", false, std::nullopt},
                                                         {"06", "Magazin vechi", "371.02", false, std::nullopt},
                                                     }));
    EXPECT_TRUE(repository_.GetGestiuni(*Firm(3), {}).empty());
}

// March's receipts by note number then receipt, the lines of one receipt
// in the order they were entered: F-200 (a blank note number sorts first)
// of a supplier without a partner record, kept under the name the receipt
// gives; F-100, whose supplier code two partner records share, read once,
// with the first record's name and tax id; F-500, whose supplier has a
// blank name. The receipts of 29 February and 1 April stay out.
TEST_F(NirRepositoryTest, ReceiptLinesOfThePeriodWithTheirSupplierAndArticle) {
    // Both bounds fall on receipt dates: F-100 is dated 1 March and F-200 31 March, so leaving out
    // either end day would lose lines.
    const std::vector<NirRow> rows = repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
    // This must be fatal, as the indexing below would run past the end of a shorter list. The four
    // lines are one of F-200, two of F-100 and one of F-500.
    ASSERT_EQ(rows.size(), 4u);

    // Receipt 2 comes before receipt 1 although its id and its date are the later ones, because
    // the note number is compared first.
    const NirRow& unknown = rows[0];
    EXPECT_EQ(unknown.document_id, 2);
    EXPECT_EQ(unknown.date, data::Midnight(Ymd(2024, 3, 31)));
    EXPECT_EQ(unknown.supplier_name, "Furnizor Necunoscut SRL");
    EXPECT_EQ(unknown.supplier_code, "00009");
    // The statement has a fallback for the supplier's name but none for the tax id, so without a
    // partner record the id is none.
    EXPECT_EQ(unknown.supplier_cif, std::nullopt);
    EXPECT_EQ(unknown.receipt_number, std::nullopt) << "a blank note number";
    EXPECT_EQ(unknown.document_number, "F-200");
    EXPECT_EQ(unknown.warehouse_code, "02");
    EXPECT_EQ(unknown.warehouse_name, "Magazin");
    EXPECT_EQ(unknown.line_base, Decimal::Parse("20"));
    EXPECT_EQ(unknown.line_total, Decimal::Parse("23.80"));
    EXPECT_EQ(unknown.deductible_vat, Decimal::Parse("3.80"));
    EXPECT_EQ(unknown.markup, Decimal()) << "null amounts read 0";
    EXPECT_EQ(unknown.barcode, std::nullopt) << "an article without codes";

    const NirRow& goods = rows[1];
    // Sets all the fields of NirRow, so a column mapped to the wrong member shows up here, unless
    // the two hold equal values as quantity and markup do. The amounts agree with each other: 2 x
    // 5 = 10, 19 % of 10 is 1.90, and the total is 11.90.
    const NirRow expected_goods{.date = data::Midnight(Ymd(2024, 3, 1)),
                                .document_id = 1,
                                .warehouse_name = "Depozit central",
                                .supplier_name = "Furnizor Unu SRL",
                                .supplier_code = "00001",
                                .supplier_cif = "RO111",
                                .document_number = "F-100",
                                .document_note = "Aviz 12",
                                .receipt_number = "7",
                                .warehouse_code = "01",
                                .product_code = "A1",
                                .product_name = "Mărfuri A1",
                                .unit = "buc",
                                .line_note = "Lot 5",
                                .quantity = Decimal::Parse("2"),
                                .unit_price = Decimal::Parse("5"),
                                .line_base = Decimal::Parse("10"),
                                .line_total = Decimal::Parse("11.90"),
                                .markup = Decimal::Parse("2"),
                                .selling_price = Decimal::Parse("6"),
                                .vat_rate = Decimal(19),
                                .deductible_vat = Decimal::Parse("1.90"),
                                .stock_account = "371",
                                .barcode = "5940000000012",
                                .nomenclature_code = "21011100",
                                .cpv_code = "15860000-4"};
    EXPECT_EQ(goods, expected_goods);

    // The second line of receipt 1. Its product code matches no article, and the left join keeps
    // the line with the article columns null.
    const NirRow& service = rows[2];
    EXPECT_EQ(service.document_id, 1);
    EXPECT_EQ(service.product_name, "Transport");
    EXPECT_EQ(service.stock_account, "628");
    EXPECT_EQ(service.warehouse_code, std::nullopt) << "a blank warehouse code";
    // This none has another cause than the code's: Text gives none only for null, so the name is
    // null in the table, while the code is blank and NonBlank drops it.
    EXPECT_EQ(service.warehouse_name, std::nullopt);
    EXPECT_EQ(service.product_code, "SRV9");
    EXPECT_EQ(service.barcode, std::nullopt) << "no article record";
    EXPECT_EQ(service.nomenclature_code, std::nullopt);
    EXPECT_EQ(service.cpv_code, std::nullopt);
    EXPECT_EQ(service.quantity, Decimal()) << "no quantity reads 0";
    EXPECT_EQ(service.unit_price, Decimal());

    const NirRow& blank_supplier = rows[3];
    EXPECT_EQ(blank_supplier.document_id, 5);
    // COALESCE replaces null only, and Text keeps a blank column as "", so the blank name reaches
    // the caller.
    EXPECT_EQ(blank_supplier.supplier_name, "") << "a blank name is not made null";
    EXPECT_EQ(blank_supplier.receipt_number, "8");
    EXPECT_EQ(blank_supplier.warehouse_code, "02") << "trimmed at both ends";

    EXPECT_TRUE(repository_.Get(*Firm(1), Ymd(2024, 5, 1), Ymd(2024, 5, 31), {}).empty());
}

TEST_F(NirRepositoryTest, FailuresAndCancellationPropagate) {
    std::stop_source stop;
    // The stop is requested before the calls, so this covers a token already stopped on entry, not
    // a stop that arrives while a query runs.
    stop.request_stop();
    EXPECT_THROW(repository_.GetGestiuni(*Firm(1), stop.get_token()), common::OperationCanceled);
    EXPECT_THROW(repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), stop.get_token()),
                 common::OperationCanceled);
    // From here on the reads go to the installation's master database, where the firm's tables are
    // not found.
    provider_.database = Installation().master;
    EXPECT_THROW(repository_.GetGestiuni(*Firm(1), {}), std::exception);
    // A try block in place of EXPECT_THROW, because the message is checked as well as the throw.
    try {
        repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
        FAIL() << "the master database has no receipts";
    } catch (const std::exception& failure) {
        // The message quotes the start of the failed statement, so this expectation depends on the
        // SELECT list of LinesSql beginning with h.data.
        EXPECT_TRUE(std::string(failure.what()).starts_with("Interogarea a eșuat (SELECT h.data")) << failure.what();
    }
}

}  // namespace
}  // namespace tallyvane::repositories
