#include "core/repositories/operations/gestiune_zilnic_repository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/operation_canceled.h"
#include "core/connection/firm_connection_scope.h"
#include "testing/ledger/stock_test_books.h"
#include "testing/saga/firebird_database.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Ymd;

//! One expected ledger row: day of March 2024, document, description, receipts, issues (lei as text).
struct Row {
    unsigned day;
    const char* document;
    const char* description;
    const char *receipts, *issues;
};

//! One expected day: day of March 2024, opening, closing (lei as text).
struct Day {
    unsigned day;
    const char *opening, *closing;
};

void ExpectLedger(const GestiuneLedger& ledger, const char* cod, const char* caption, const char* opening,
                  const std::vector<Row>& rows, const std::vector<Day>& days) {
    SCOPED_TRACE(caption);
    EXPECT_EQ(ledger.cod, cod);
    EXPECT_EQ(ledger.gestiune, caption);
    EXPECT_EQ(ledger.sold_initial, Decimal::Parse(opening));
    ASSERT_EQ(ledger.rows.size(), rows.size());
    Decimal receipts, issues;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].document);
        EXPECT_EQ(ledger.rows[i].gestiune, caption);
        EXPECT_EQ(ledger.rows[i].date, data::Midnight(Ymd(2024, 3, rows[i].day)));
        EXPECT_EQ(ledger.rows[i].document_number, rows[i].document);
        EXPECT_EQ(ledger.rows[i].description, rows[i].description);
        EXPECT_EQ(ledger.rows[i].intrari, Decimal::Parse(rows[i].receipts));
        EXPECT_EQ(ledger.rows[i].iesiri, Decimal::Parse(rows[i].issues));
        receipts += ledger.rows[i].intrari;
        issues += ledger.rows[i].iesiri;
    }
    EXPECT_EQ(ledger.Intrari(), receipts);
    EXPECT_EQ(ledger.Iesiri(), issues);
    EXPECT_EQ(ledger.SoldFinal(), ledger.sold_initial + receipts - issues);
    const std::vector<GestiuneDay> cut = ledger.Days();
    ASSERT_EQ(cut.size(), days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        SCOPED_TRACE(days[i].day);
        EXPECT_EQ(cut[i].date, data::Midnight(Ymd(2024, 3, days[i].day)));
        EXPECT_EQ(cut[i].sold_initial, Decimal::Parse(days[i].opening));
        EXPECT_EQ(cut[i].SoldFinal(), Decimal::Parse(days[i].closing));
    }
    if (!cut.empty()) EXPECT_EQ(cut.back().SoldFinal(), ledger.SoldFinal());
}

class GestiuneZilnicRepositoryTest : public test::StockBooksTest {
protected:
    GestiuneZilnicRepository repository_{provider_};
};

// Warehouse 01 opens with the procedure's opening line (50: its goods, not
// its material) and has three days, the third with two documents; 02 keeps
// a document typed "si" and drops the one typed "SI" (the procedure's
// opening lines); 03 did not move in March and opens with what its stock
// movements hold before it (8: its goods, not the service or the
// material); 04, 05 (moved only in April) and 06 hold nothing and are left
// out; 09 has no name and is captioned by its code.
TEST_F(GestiuneZilnicRepositoryTest, OneLedgerPerWarehouseThatMovedOrHoldsAValue) {
    const std::vector<GestiuneLedger> ledgers = repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
    ASSERT_EQ(ledgers.size(), 4u);
    ExpectLedger(ledgers[0], "01", "Depozit central", "50",
                 {{1, "11", "NIR 11", "20", "0"},
                  {2, "5", "Bon de consum 5", "0", "20"},
                  {3, "10", "NIR 10", "10", "0"},
                  {3, "20", "Factură 20", "0", "5"}},
                 {{1, "50", "70"}, {2, "70", "50"}, {3, "50", "55"}});
    ExpectLedger(ledgers[1], "02", "Magazin", "0", {{10, "X1", "Corectare", "1", "0"}}, {{10, "0", "1"}});
    ExpectLedger(ledgers[2], "03", "Depozit fără cont", "8", {}, {});
    ExpectLedger(ledgers[3], "09", "09", "0", {{15, "12", "NIR 12", "2", "0"}}, {{15, "0", "2"}});
}

// Each global-value shop's ledger is read with its own code: the merged
// ledger opens with the sum of the shops' openings (100 + 30), and every
// row carries the figures of the shop it came from, dated in one order.
TEST_F(GestiuneZilnicRepositoryTest, TwoGlobalValueShopsMakeOneLedgerOfTheirOwnFigures) {
    connection::FirmConnectionScope scope(provider_, Firm(2));
    const std::vector<GestiuneLedger> ledgers =
        repository_.Get(*Firm(2), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}, &scope);
    ASSERT_EQ(ledgers.size(), 1u);
    ExpectLedger(ledgers[0], "371", "Gestiune globala 371", "130",
                 {{5, "3", "NIR 3", "40", "0"}, {12, "8", "Factură 8", "0", "30"}, {20, "7", "Factură 7", "0", "20"}},
                 {{5, "130", "170"}, {12, "170", "140"}, {20, "140", "120"}});
    EXPECT_EQ(provider_.opens, 1) << "the scope's connection, borrowed";

    // February: only M1 moved (+100 on the 10th, from nothing). M2, which
    // did not, still holds what it took in on 5 January, a service as
    // much as goods at global value: its 30 opens the merged ledger.
    const std::vector<GestiuneLedger> february = repository_.Get(*Firm(2), Ymd(2024, 2, 1), Ymd(2024, 2, 29), {});
    ASSERT_EQ(february.size(), 1u);
    EXPECT_EQ(february[0].sold_initial, Decimal::Parse("30"));
    EXPECT_EQ(february[0].SoldFinal(), Decimal::Parse("130"));
}

// Shops that did not move keep what they hold: in June M1 holds 120 (100 +
// 40 − 20) and M2 nothing (30 − 30), one ledger opening and closing at 120
// without a day.
TEST_F(GestiuneZilnicRepositoryTest, IdleGlobalValueShopsKeepTheirValue) {
    const std::vector<GestiuneLedger> june = repository_.Get(*Firm(2), Ymd(2024, 6, 1), Ymd(2024, 6, 30), {});
    ASSERT_EQ(june.size(), 1u);
    ExpectLedger(june[0], "371", "Gestiune globala 371", "120", {}, {});
}

TEST_F(GestiuneZilnicRepositoryTest, NothingToShowGivesNoLedger) {
    // Global-value shops before anything came in.
    EXPECT_TRUE(repository_.Get(*Firm(2), Ymd(2023, 12, 1), Ymd(2023, 12, 31), {}).empty());
    // No warehouses of either kind.
    EXPECT_TRUE(repository_.Get(*Firm(3), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}).empty());
}

TEST_F(GestiuneZilnicRepositoryTest, FailuresAndCancellationPropagate) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), stop.get_token()),
                 common::OperationCanceled);

    // Warehouses but no stock-ledger procedure.
    const testing::TempFolder folder("tallyvane-gestiune-zilnic");
    const auto file = folder.Path() / "fara_procedura.fdb";
    {
        auto db = testing::FirebirdDatabase::Create(file);
        db.ExecuteScript(
            "CREATE TABLE GESTIUNI_GV (COD CHAR(4), DENUMIRE VARCHAR(60));\n"
            "CREATE TABLE GESTIUNI (COD CHAR(4), DENUMIRE VARCHAR(60));");
        db.ExecuteScript("INSERT INTO GESTIUNI VALUES ('01', 'Depozit');");
        db.Close();
    }
    provider_.database = file;
    try {
        repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
        FAIL() << "there is no R_GESTIUNE";
    } catch (const std::exception& failure) {
        EXPECT_TRUE(std::string(failure.what()).starts_with("Interogarea a eșuat (SELECT r.data")) << failure.what();
    }
}

GestiuneLedgerRow RowOn(unsigned day, const char* document) {
    return {"G", data::Midnight(Ymd(2024, 3, day)), document, std::nullopt, Decimal(10), Decimal(), ""};
}

TEST(GestiuneLedgerDays, RowsSortByDateKeepingTheProcedureOrderAndEachDayOpensWithTheLastClose) {
    const std::vector<GestiuneLedgerRow> ordered =
        GestiuneZilnicRepository::Ordered({RowOn(3, "a"), RowOn(1, "b"), RowOn(3, "c"), RowOn(2, "d")});
    std::vector<std::string> documents;
    for (const GestiuneLedgerRow& row : ordered) documents.push_back(*row.document_number);
    EXPECT_EQ(documents, (std::vector<std::string>{"b", "d", "a", "c"}));

    GestiuneLedger ledger{"01", "G", ordered, Decimal(5)};
    ledger.rows[1].intrari = Decimal();
    ledger.rows[1].iesiri = Decimal(4);
    const std::vector<GestiuneDay> days = ledger.Days();
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].sold_initial, Decimal(5));
    EXPECT_EQ(days[1].sold_initial, Decimal(15));
    EXPECT_EQ(days[2].sold_initial, Decimal(11));
    EXPECT_EQ(days[2].rows.size(), 2u);
    EXPECT_EQ(days[2].SoldFinal(), Decimal(31));
    EXPECT_EQ(ledger.SoldFinal(), Decimal(31));
    EXPECT_TRUE((GestiuneLedger{"01", "G", {}, Decimal(7)}).Days().empty());
}

TEST(GestiuneLedgerCaption, TheNameOrElseTheCode) {
    EXPECT_EQ(GestiuneZilnicRepository::CaptionFor({" 07", " Depozit  "}), "Depozit");
    EXPECT_EQ(GestiuneZilnicRepository::CaptionFor({" 07", "   "}), "07");
    EXPECT_EQ(GestiuneZilnicRepository::CaptionFor({" 07", std::nullopt}), "07");
}

}  // namespace
}  // namespace tallyvane::repositories
