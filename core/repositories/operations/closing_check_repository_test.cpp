/*
 * Checks the repository at two levels. The statement tests compare generated SQL text and need no
 * database; the others run the real queries against databases built for them. Books() supplies one
 * hand-computed firm that the fixture builds once and its tests share, so those tests must only
 * read it. Cases that need another schema script their own small installation inside the test.
 */
#include "core/repositories/operations/closing_check_repository.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <vector>

#include "core/connection/firm_connection_scope.h"
#include "core/data/statement_recorder.h"
#include "core/models/firm_info.h"
#include "testing/connection/embedded_saga_provider.h"
#include "testing/connection/scripted_installation.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::repositories {
namespace {

using namespace std::chrono;
using common::Decimal;
using testing::SagaDocument;
using testing::SagaLedgerLine;

// Puts a line break between lines and none after the last, as the builder does: its text ends
// right after "ORDER BY k.ord".
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

TEST(ClosingCheckStatement, OnlyTheQualifyingKindsInTheTablesOrder) {
    // STATE is listed before INTRARI and its columns are shuffled, so the expected order can only
    // come from the kind table.
    const std::vector<ClosingCheckRepository::TableColumn> probed = {
        {"STATE", "an"},       {"STATE", "LUNA"},      {"STATE", "VALIDAT"},
        {"INTRARI", "DATA"},   {"INTRARI", "VALIDAT"}, {"IESIRI", "DATA"},  // IESIRI lacks VALIDAT
        {"BONURI", "VALIDAT"}, {"BONURI", "DATA"},                          // BONURI lacks IS_OI
    };
    // Two of the four probed tables survive. INTRARI opens the union with the column names, and
    // STATE follows as number 5 with the month condition in place of the dates.
    EXPECT_EQ(ClosingCheckRepository::BuildUnvalidatedDocumentsSql(probed),
              Lines({"SELECT k.ord, k.kind, k.n FROM (",
                     "  SELECT 1 AS ord, CAST('intrari' AS VARCHAR(20)) AS kind, COUNT(*) AS n FROM intrari",
                     "    WHERE data >= @d1 AND data <= @d2 AND COALESCE(validat,'') <> 'V'",
                     "  UNION ALL SELECT 5, 'state', COUNT(*) FROM state",
                     "    WHERE luna = @luna AND \"an\" = @an AND COALESCE(validat,'') <> 'V'", ") k", "WHERE k.n > 0",
                     "ORDER BY k.ord"}));
}

TEST(ClosingCheckStatement, BonuriFeedsTwoKindsAndNothingQualifiesGivesNoStatement) {
    // The mixed spellings check that case is ignored. SPECIAL has DATA but no VALIDAT, so it must
    // not show up.
    const std::vector<ClosingCheckRepository::TableColumn> bonuri = {
        {"bonuri", "validat"}, {"BONURI", "DATA"}, {"Bonuri", "Is_Oi"}, {"SPECIAL", "DATA"}};
    // Both branches count the same table and differ only in the is_oi condition, so a voucher with
    // 0 or 1 there lands in one kind.
    EXPECT_EQ(ClosingCheckRepository::BuildUnvalidatedDocumentsSql(bonuri),
              Lines({"SELECT k.ord, k.kind, k.n FROM (",
                     "  SELECT 6 AS ord, CAST('bonuri' AS VARCHAR(20)) AS kind, COUNT(*) AS n FROM bonuri",
                     "    WHERE data >= @d1 AND data <= @d2 AND COALESCE(validat,'') <> 'V' AND is_oi = 0",
                     "  UNION ALL SELECT 7, 'darefolosinta', COUNT(*) FROM bonuri",
                     "    WHERE data >= @d1 AND data <= @d2 AND COALESCE(validat,'') <> 'V' AND is_oi = 1", ") k",
                     "WHERE k.n > 0", "ORDER BY k.ord"}));
    EXPECT_EQ(ClosingCheckRepository::BuildUnvalidatedDocumentsSql({}), "");
    // A probed name is only ever compared: it never reaches the statement.
    const std::vector<ClosingCheckRepository::TableColumn> hostile = {{"INTRARI'; DROP TABLE x; --", "VALIDAT"},
                                                                      {"INTRARI", "DATA) OR (1=1"}};
    EXPECT_EQ(ClosingCheckRepository::BuildUnvalidatedDocumentsSql(hostile), "");
    EXPECT_EQ(ClosingCheckRepository::DocumentKinds().size(), 11u);
}

TEST(ClosingCheckStatement, TheProbeNamesTheKindTablesAndColumns) {
    // BONURI and VALIDAT each appear once although several kinds name them, in order of first use.
    EXPECT_EQ(ClosingCheckRepository::DocumentColumnsProbeSql(),
              "SELECT TRIM(r.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME)\n"
              "FROM RDB$RELATION_FIELDS rf\n"
              "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME\n"
              "WHERE r.RDB$SYSTEM_FLAG = 0\n"
              "  AND TRIM(r.RDB$RELATION_NAME) IN ('INTRARI', 'INTRD', 'IESIRI', 'EXPORT', 'STATE', 'BONURI', "
              "'PRED_DET', 'TRANSFERURI', 'SPECIAL', 'INVENTAR')\n"
              "  AND TRIM(rf.RDB$FIELD_NAME) IN ('VALIDAT', 'DATA', 'LUNA', 'an', 'IS_OI')");
}

//! Firm 0001, books of 2024 worked out by hand:
//!
//!   suppliers 00001 and one without a code; clients 00001
//!   receipts in March: 00001 (listed), S9 twice ("Zeta", " Alfa ", both unvalidated), B7, a blank code;
//!            in April: S8 (after the span)
//!   sales in March: 00001 (listed), C9 (unvalidated), B7 (missing from both lists)
//!   ledger:  2023-12-31 5121 = 1012 1 000,00      (capital)
//!            2024-01-05 1012 = 5121   200,00      (capital withdrawn)
//!            2024-03-04 628 = 401.01   10,00      (628 not in the chart)
//!            2024-03-10 4111.00002 = 628 5,00     (a blank name; 628 on both sides)
//!            2024-03-10 % = 456 50,00, resolved 456 = 1011  (the credit resolves to 1011)
//!            2024-03-20 8035 = "" 70,00           (a blank side)
//!            2024-05-02 999 = 401.01 1,00         (after the span)
testing::SagaInstallationData Books() {
    testing::SagaFirm firm;
    firm.id = 1;
    firm.code = "0001";
    firm.name = "Verificare SRL";
    firm.cif = "RO18547290";
    firm.tables = {false, false, false, false, false};
    firm.suppliers = {{"00001", "Furnizor Unu SRL"}, {"", "Fără cod SRL"}};
    // A null code in the partner list must not hide orphans. With NOT EXISTS such a row simply
    // matches nothing, whereas NOT IN over a list with a null would return no orphan at all.
    firm.suppliers[1].null_code = true;
    firm.clients = {{"00001", "Client Unu SRL"}};
    // The id also serves as document number, and the due date equals the date, since these tests
    // look at neither.
    const auto document = [](int id, std::string code, year_month_day date, std::string name = "") {
        SagaDocument d;
        d.id = id;
        d.number = std::to_string(id);
        d.date = date;
        d.due = date;
        d.partner_code = std::move(code);
        d.partner_name = std::move(name);
        return d;
    };
    firm.purchases = {document(1, "00001", 2024y / 3 / 2, "Furnizor Unu SRL"),
                      document(2, "S9", 2024y / 3 / 3, "Zeta"),
                      document(3, "S9", 2024y / 3 / 4, " Alfa "),
                      document(4, "B7", 2024y / 3 / 5, "Beta"),
                      document(5, "   ", 2024y / 3 / 6, "Blanc"),
                      document(6, "S8", 2024y / 4 / 1, "După")};
    firm.sales = {document(1, "00001", 2024y / 3 / 2), document(2, "C9", 2024y / 3 / 31),
                  document(3, "B7", 2024y / 3 / 1)};
    // Indexes run one behind the ids: purchases[1] and [2] are receipts 2 and 3, both of S9, and
    // sales[1] is sale 2 of C9.
    firm.purchases[1].validated = firm.purchases[2].validated = firm.sales[1].validated = false;
    // Returns a pointer into the ledger so that a caller can adjust the new line. Use it at once:
    // the next push_back may move the lines and leave it dangling.
    const auto line = [&firm](year_month_day date, std::string debit, std::string credit, testing::Bani amount) {
        SagaLedgerLine l;
        // Taken before the line is added, so keys run from 1 without gaps.
        l.pk = static_cast<int>(firm.ledger.size()) + 1;
        l.note = l.pk;
        l.date = date;
        l.debit_account = std::move(debit);
        l.credit_account = std::move(credit);
        l.amount = amount;
        l.journal = "Diverse";
        firm.ledger.push_back(l);
        return &firm.ledger.back();
    };
    // Amounts are in bani, so 100000 stands for 1 000,00.
    line(2023y / 12 / 31, "5121", "1012", 100000);
    line(2024y / 1 / 5, "1012", "5121", 20000);
    line(2024y / 3 / 4, "628", "401.01", 1000);
    line(2024y / 3 / 10, "4111.00002", "628", 500);
    // The posted credit 456 and the resolved credit 1011 differ on purpose. The account check
    // reads cont_c and finds 456, which has a name; the capital sum reads id_cont_c and finds
    // 1011, which adds 50,00.
    line(2024y / 3 / 10, "%", "456", 5000)->resolved_credit = "1011";
    line(2024y / 3 / 20, "8035", "", 7000);
    line(2024y / 5 / 2, "999", "401.01", 100);
    // An account can lack a description in two ways: 628 and 999 have no entry here, while
    // 4111.00002 has one whose name is only blanks.
    firm.chart = {{"1011", "Capital subscris nevărsat", "P"},
                  {"1012", "Capital subscris vărsat", "P"},
                  {"401.01", "Furnizor Unu", "P"},
                  {"4111.00002", "   ", "A"},
                  {"456", "Decontări cu asociații", "B"},
                  {"5121", "Conturi la bănci în lei", "A"},
                  {"8035", "Obiecte de inventar în folosință", "A"}};
    testing::SagaInstallationData data;
    data.people = {{1, "", "Supervizor"}};
    data.firms = {std::move(firm)};
    return data;
}

class ClosingCheckRepositoryTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the installation is built a single time for
    // all of them.
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(Books()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }
    // Reads saga_, so it works only between SetUpTestSuite and TearDownTestSuite.
    static models::FirmInfo Firm() {
        return {.code = "0001", .install_root = saga_->Installation().root.string(), .name = "Verificare SRL"};
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    // Each test gets a new fixture object and with it a new provider, so firm_opens starts afresh.
    // It must stay declared before repository_, which keeps a reference to it.
    testing::EmbeddedSagaProvider provider_;
    ClosingCheckRepository repository_{provider_};
};

TEST_F(ClosingCheckRepositoryTest, OrphanSuppliersWithTheirNameThenCustomers) {
    // The empty braces give a stop token without a source, which can never request a stop.
    const auto partners = repository_.GetOrphanPartners(Firm(), 2024y / 3 / 1, 2024y / 3 / 31, {});
    const std::vector<OrphanPartner> expected = {
        {true, "B7", "Beta"},
        {true, "S9", "Alfa"},  // the smallest name as stored, then trimmed
        {false, "B7", std::nullopt},
        {false, "C9", std::nullopt},
    };
    // B7 appears on both sides because the two lists are checked separately. The sale of C9 on 31
    // March shows that the last day counts; S8, dated 1 April, and the blank code of receipt 5 are
    // absent.
    EXPECT_EQ(partners, expected);
    EXPECT_TRUE(repository_.GetOrphanPartners(Firm(), 2024y / 6 / 1, 2024y / 6 / 30, {}).empty());
}

TEST_F(ClosingCheckRepositoryTest, UndescribedAccountsOfTheSpanOnce) {
    // 628 is debited on 4 March and credited on 10 March, yet comes back once, because UNION
    // removes duplicates across the two sides.
    const auto accounts = repository_.GetUndescribedAccounts(Firm(), 2024y / 3 / 1, 2024y / 3 / 31, {});
    EXPECT_EQ(accounts, (std::vector<UndescribedAccount>{{"4111.00002"}, {"628"}}))
        << "% and the blank side are never accounts; 999 is after the span";
    // The whole year brings in the May line and so 999. 5121 and 1012, posted in January, have
    // names and stay out.
    EXPECT_EQ(repository_.GetUndescribedAccounts(Firm(), 2024y / 1 / 1, 2024y / 12 / 31, {}),
              (std::vector<UndescribedAccount>{{"4111.00002"}, {"628"}, {"999"}}));
}

TEST_F(ClosingCheckRepositoryTest, PostedMonthsAndCapitalOverAllTime) {
    connection::FirmConnectionScope scope(provider_, std::make_shared<const models::FirmInfo>(Firm()));
    // Four ledger lines fall in March but give one month. April is missing although receipt 6 is
    // dated then, because only the register is read.
    EXPECT_EQ(repository_.GetPostedMonths(Firm(), {}, &scope),
              (std::vector<PostedMonth>{{2023, 12}, {2024, 1}, {2024, 3}, {2024, 5}}));
    // 1 000 credited to 1012, 200 debited back, 50 credited to 1011 through its resolved account.
    EXPECT_EQ(repository_.GetCapitalAllTime(Firm(), {}, &scope), Decimal::Parse("850.00"));
    // The results are dropped; these calls are here to use the connection, so that the count of
    // opens below covers all five reads.
    repository_.GetOrphanPartners(Firm(), 2024y / 3 / 1, 2024y / 3 / 31, {}, &scope);
    repository_.GetUndescribedAccounts(Firm(), 2024y / 3 / 1, 2024y / 3 / 31, {}, &scope);
    repository_.GetUnvalidatedDocuments(Firm(), 2024y / 3 / 1, 2024y / 3 / 31, {}, &scope);
    EXPECT_EQ(provider_.firm_opens, 1) << "the reads of one firm share the scope's connection";
}

TEST_F(ClosingCheckRepositoryTest, TheAllTimeReadsAreSentOncePerFirmRun) {
    // Each reads the whole register and tells every period of a run the same.
    const auto notes = std::make_shared<connection::FirmRunNotes>();
    // Must exist before the first read, since the counts below expect that one among the recorded
    // statements.
    const data::StatementRecorder recorder;
    for (int period = 0; period < 3; ++period) {
        // A new scope for each period, as in a run over several periods; only the notes are shared
        // between them.
        connection::FirmConnectionScope scope(provider_, std::make_shared<const models::FirmInfo>(Firm()), notes);
        EXPECT_EQ(repository_.GetPostedMonths(Firm(), {}, &scope).size(), 4u);
        EXPECT_EQ(repository_.GetCapitalAllTime(Firm(), {}, &scope), Decimal::Parse("850.00"));
    }
    // Passing no scope leaves no notes to look in, so this call must query the register.
    repository_.GetPostedMonths(Firm(), {});  // no run: read again
    const std::vector<std::string> sent = recorder.Statements();
    // One statement from the three periods together and one from the call without a scope.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), ClosingCheckRepository::kPostedMonthsSql), 2);
    // The capital was read only inside the run, so a single statement serves all three periods.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), ClosingCheckRepository::kCapitalAllTimeSql), 1);
}

TEST_F(ClosingCheckRepositoryTest, UnvalidatedReceiptsAndSalesOfTheFixtureTables) {
    // Receipts 2 and 3 and sale 2 wait unvalidated (VALIDAT null); the firm
    // keeps no currency documents, whose tables it does not have.
    EXPECT_EQ(repository_.GetUnvalidatedDocuments(Firm(), 2024y / 3 / 1, 2024y / 3 / 31, {}),
              (std::vector<UnvalidatedDocuments>{{"intrari", 2}, {"iesiri", 1}}));
    // The statement does run for June, but each count is zero and the outer condition leaves no
    // row.
    EXPECT_TRUE(repository_.GetUnvalidatedDocuments(Firm(), 2024y / 6 / 1, 2024y / 6 / 30, {}).empty());
}

TEST_F(ClosingCheckRepositoryTest, AnEmptyRegisterHasNoMonthsAndNoCapital) {
    // The register has just the columns that the two all-time statements name, and no rows.
    const testing::ScriptedInstallation install({"CREATE TABLE FIRME (COD INTEGER);"},
                                                {{"E",
                                                  {"CREATE TABLE REGISTRU (PK INTEGER, DATA DATE, CONT_D CHAR(20), "
                                                   "CONT_C CHAR(20), ID_CONT_D CHAR(20), ID_CONT_C CHAR(20), "
                                                   "SUMA NUMERIC(15,2));"}}});
    const models::FirmInfo empty{.code = "E", .install_root = install.root().string()};
    EXPECT_TRUE(repository_.GetPostedMonths(empty, {}).empty());
    // SUM over no rows is null; the COALESCE around each sum makes it 0, and 0 - 0 gives zero, not
    // a null to convert.
    EXPECT_EQ(repository_.GetCapitalAllTime(empty, {}), Decimal());
}

// Document tables as Saga versions keep them: all the kinds' columns, a
// payroll statement per month with its lower-case year, the vouchers told
// apart by IS_OI; rows in and out of the span, validated and not.
constexpr const char* kDocumentTables = R"sql(
CREATE TABLE INTRARI (ID INTEGER, DATA DATE, VALIDAT CHAR(1));
CREATE TABLE IESIRI (ID INTEGER, DATA DATE, VALIDAT CHAR(1));
CREATE TABLE STATE (ID INTEGER, LUNA SMALLINT, "an" SMALLINT, VALIDAT CHAR(1));
CREATE TABLE BONURI (ID INTEGER, DATA DATE, VALIDAT CHAR(1), IS_OI SMALLINT);
CREATE TABLE INVENTAR (ID INTEGER, DATA DATE, VALIDAT CHAR(1));
CREATE TABLE TRANSFERURI (ID INTEGER, DATA DATE);
CREATE TABLE SPECIAL (ID INTEGER, DATA DATE, VALIDAT CHAR(1));
)sql";
// For February to March, INTRARI counts rows 1 and 2: the first day of the span with a null mark,
// and the last day with 'N'. Row 3 is validated, and rows 4 and 5 lie one day outside either end.
// BONURI row 2 shows that an empty mark counts like a null one. TRANSFERURI has a row in the span
// but no VALIDAT column, so it is left out; SPECIAL and IESIRI hold only validated rows and drop
// out at zero.
constexpr const char* kDocumentRows = R"sql(
INSERT INTO INTRARI VALUES (1, '2024-02-01', NULL);
INSERT INTO INTRARI VALUES (2, '2024-03-31', 'N');
INSERT INTO INTRARI VALUES (3, '2024-03-15', 'V');
INSERT INTO INTRARI VALUES (4, '2024-04-01', NULL);
INSERT INTO INTRARI VALUES (5, '2024-01-31', NULL);
INSERT INTO IESIRI VALUES (1, '2024-03-01', 'V');
INSERT INTO STATE VALUES (1, 3, 2024, NULL);
INSERT INTO STATE VALUES (2, 2, 2024, NULL);
INSERT INTO STATE VALUES (3, 3, 2023, NULL);
INSERT INTO STATE VALUES (4, 3, 2024, 'V');
INSERT INTO BONURI VALUES (1, '2024-02-10', NULL, 0);
INSERT INTO BONURI VALUES (2, '2024-02-11', '', 0);
INSERT INTO BONURI VALUES (3, '2024-02-12', NULL, 1);
INSERT INTO BONURI VALUES (4, '2024-02-12', 'V', 1);
INSERT INTO INVENTAR VALUES (1, '2024-03-31', NULL);
INSERT INTO TRANSFERURI VALUES (1, '2024-03-01');
INSERT INTO SPECIAL VALUES (1, '2024-03-01', 'V');
)sql";

TEST_F(ClosingCheckRepositoryTest, UnvalidatedDocumentsOfTheTablesAFirmHas) {
    // Each firm stands for one outcome of the probe: A has most of the tables, B has look-alikes
    // that must not qualify, C has no document table at all, and D has only the monthly one.
    const testing::ScriptedInstallation install(
        {"CREATE TABLE FIRME (COD INTEGER);"},
        {{"A", {kDocumentTables, kDocumentRows}},
         // Older layouts: vouchers without IS_OI, the year column in upper case,
         // currency purchases only.
         {"B",
          {"CREATE TABLE BONURI (ID INTEGER, DATA DATE, VALIDAT CHAR(1));\n"
           "CREATE TABLE STATE (ID INTEGER, LUNA SMALLINT, AN SMALLINT, VALIDAT CHAR(1));\n"
           "CREATE TABLE INTRD (ID INTEGER, DATA DATE, VALIDAT CHAR(1));",
           "INSERT INTO BONURI VALUES (1, '2024-03-01', NULL);\n"
           "INSERT INTO STATE VALUES (1, 3, 2024, NULL);\n"
           "INSERT INTO INTRD VALUES (1, '2024-03-01', NULL);"}},
         {"C", {"CREATE TABLE REGISTRU (PK INTEGER);"}},
         {"D",
          {"CREATE TABLE STATE (ID INTEGER, LUNA SMALLINT, \"an\" SMALLINT, VALIDAT CHAR(1));",
           "INSERT INTO STATE VALUES (1, 3, 2024, NULL);"}}});
    // Captures the installation by reference, so it can be called only while `install` is alive.
    const auto firm = [&install](const char* code) {
        return models::FirmInfo{.code = code, .install_root = install.root().string()};
    };
    // February to March: the payroll statements count for March only.
    EXPECT_EQ(repository_.GetUnvalidatedDocuments(firm("A"), 2024y / 2 / 1, 2024y / 3 / 31, {}),
              (std::vector<UnvalidatedDocuments>{
                  {"intrari", 2}, {"state", 1}, {"bonuri", 2}, {"darefolosinta", 1}, {"inventar", 1}}));
    // With the span ending in February, luna is 2 and STATE row 2 is counted in place of row 1.
    // INTRARI keeps only its row of 1 February, and the inventory of 31 March falls outside.
    EXPECT_EQ(repository_.GetUnvalidatedDocuments(firm("A"), 2024y / 2 / 1, 2024y / 2 / 29, {}),
              (std::vector<UnvalidatedDocuments>{{"intrari", 1}, {"state", 1}, {"bonuri", 2}, {"darefolosinta", 1}}));
    // BONURI without IS_OI fails both of its kinds, and the upper-case AN is not what the probe
    // asks for, so only INTRD is counted although all three tables hold an unvalidated row.
    EXPECT_EQ(repository_.GetUnvalidatedDocuments(firm("B"), 2024y / 3 / 1, 2024y / 3 / 31, {}),
              (std::vector<UnvalidatedDocuments>{{"intrd", 1}}));
    // The probe finds no column, the built text is empty and the call returns before any counting.
    EXPECT_TRUE(repository_.GetUnvalidatedDocuments(firm("C"), 2024y / 3 / 1, 2024y / 3 / 31, {}).empty());
    // The statement then binds only the month and the year.
    EXPECT_EQ(repository_.GetUnvalidatedDocuments(firm("D"), 2024y / 1 / 1, 2024y / 3 / 31, {}),
              (std::vector<UnvalidatedDocuments>{{"state", 1}}));
}

}  // namespace
}  // namespace tallyvane::repositories
