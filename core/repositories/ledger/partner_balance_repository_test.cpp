#include "core/repositories/ledger/partner_balance_repository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/connection/firm_connection_scope.h"
#include "core/data/statement_recorder.h"
#include "testing/ledger/partner_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Ymd;

//! One expected line: code, name, then the three amounts in lei as text.
struct Expected {
    std::string code;
    std::optional<std::string> name;
    const char *opening, *charges, *settlements;
};

//! Rows compared in code order, so that the database's order does not matter.
void ExpectRows(std::vector<PartnerBalanceRow> rows, std::vector<Expected> expected) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.partner_code < b.partner_code; });
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].code);
        EXPECT_EQ(rows[i].partner_code, expected[i].code);
        EXPECT_EQ(rows[i].partner_name, expected[i].name);
        EXPECT_EQ(rows[i].opening_balance, Decimal::Parse(expected[i].opening));
        EXPECT_EQ(rows[i].charges_in_period, Decimal::Parse(expected[i].charges));
        EXPECT_EQ(rows[i].settlements_in_period, Decimal::Parse(expected[i].settlements));
    }
}

class PartnerBalanceRepositoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(test::PartnerBooks()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }
    //! 0001 double entry; 0002 and 0003 single entry.
    static models::FirmInfoPtr Firm(std::size_t index) {
        return test::FirmOf(saga_->Installation(), saga_->Installation().data.firms[index]);
    }
    std::vector<PartnerBalanceRow> March(PartnerSide side, bool include_unlisted = false) {
        return repository_.Get(*Firm(0), Ymd(2024, 3, 1), Ymd(2024, 3, 31), side, {}, nullptr, include_unlisted);
    }
    PartidaSimplaBalance SingleEntryMarch(PartnerSide side, std::size_t firm = 1) {
        return repository_.GetPartidaSimpla(*Firm(firm), Ymd(2024, 3, 1), Ymd(2024, 3, 31), side, {});
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    test::TestConnectionProvider provider_;
    PartnerBalanceRepository repository_{provider_};
};

// ----- double entry ------------------------------------------------------------------------------------------

const std::vector<Expected> kClients = {
    {"00001", "Beta Construct SRL", "1000", "0", "0"},  // only a balance brought forward
    {"00023", "Gama Trade SRL", "0", "500", "200"},     // 1 March and 31 March count; 1 April does not
    {"00041", "Primul Comun SRL", "0", "300", "0"},     // nobody owns 4111.00040: the first record shows
    {"", "Client Fără Cod SRL", "0", "70", "0"},        // a record without a code
    {"AB", "Litere Mari SRL", "0", "10", "0"},         {"ab", "litere mici SRL", "0", "20", "0"},
    {"00005", "Delta Avans SRL", "-250", "0", "0"},  // an advance
};

TEST_F(PartnerBalanceRepositoryTest, ClientsOfADoubleEntryFirm) {
    const auto rows = March(PartnerSide::Client);
    ExpectRows(rows, kClients);
    EXPECT_EQ(provider_.opens, 1) << "one connection for every statement";
    const auto beta =
        std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.partner_code == "00001"; });
    ASSERT_NE(beta, rows.end());
    EXPECT_EQ(beta->cif, "RO123") << "without the blanks Firebird pads CHAR columns with";
    EXPECT_EQ(beta->county, "CJ");
}

TEST_F(PartnerBalanceRepositoryTest, SuppliersOfADoubleEntryFirm) {
    // 00001 paid in full before the period shows nothing; 404.00002 is a
    // supplier account of its own; one payment settling two invoices counts once.
    ExpectRows(March(PartnerSide::Supplier), {
                                                 {"00002", "Utilaje Doi SRL", "0", "5000", "0"},
                                                 {"00004", "Marfă Patru SRL", "1190", "0", "1190"},
                                             });
}

TEST_F(PartnerBalanceRepositoryTest, UnlistedAccountsOnlyWhenAskedFor) {
    std::vector<Expected> clients = kClients;
    clients.push_back({"4111", "Fără partener (cont 4111)", "0", "0", "40"});
    clients.push_back({"4111.999", "Client ocazional", "0", "60", "0"});  // the chart's name, trimmed
    clients.push_back({"4111.998", "Cont 4111.998", "0", "5", "0"});      // the chart's name is blank
    ExpectRows(March(PartnerSide::Client, true), clients);
    // 404.00003 has no record and is no 401 account: it shows nowhere.
    ExpectRows(March(PartnerSide::Supplier, true), {
                                                       {"00002", "Utilaje Doi SRL", "0", "5000", "0"},
                                                       {"00004", "Marfă Patru SRL", "1190", "0", "1190"},
                                                       {"401.00057", "Cont 401.00057", "0", "80", "0"},
                                                   });
}

TEST_F(PartnerBalanceRepositoryTest, ASpanStartingLaterMovesThePeriodIntoTheOpeningBalance) {
    const auto rows = repository_.Get(*Firm(0), Ymd(2024, 4, 1), Ymd(2024, 4, 30), PartnerSide::Client, {});
    const auto gama =
        std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.partner_code == "00023"; });
    ASSERT_NE(gama, rows.end());
    EXPECT_EQ(gama->opening_balance, 300);
    EXPECT_EQ(gama->settlements_in_period, 99);
}

TEST_F(PartnerBalanceRepositoryTest, BorrowsTheScopesConnection) {
    connection::FirmConnectionScope scope(provider_, Firm(0));
    repository_.Get(*Firm(0), Ymd(2024, 3, 1), Ymd(2024, 3, 31), PartnerSide::Client, {}, &scope, true);
    repository_.GetPartidaSimpla(*Firm(0), Ymd(2024, 3, 1), Ymd(2024, 3, 31), PartnerSide::Supplier, {}, &scope);
    EXPECT_EQ(provider_.opens, 1);
}

//! A balance as text, one line per row in the order given, so that the order
//! and a sum's scale count too.
std::vector<std::string> Lines(const std::vector<PartnerBalanceRow>& rows) {
    std::vector<std::string> lines;
    for (const PartnerBalanceRow& row : rows) {
        lines.push_back(row.partner_code + "|" + row.partner_name.value_or("-") + "|" + row.cif.value_or("-") + "|" +
                        row.county.value_or("-") + "|" + row.opening_balance.ToString() + "|" +
                        row.charges_in_period.ToString() + "|" + row.settlements_in_period.ToString());
    }
    return lines;
}

//! The periods of a firm's run (their scopes sharing the run's notes) take
//! each side's sums from one read of the ledger by month, each period the
//! balance a read of its own gives; a period not of whole months is read as
//! it stands.
TEST_F(PartnerBalanceRepositoryTest, ThePeriodsOfARunShareOneReadOfThePartnersHistory) {
    const std::vector<std::pair<std::chrono::year_month_day, std::chrono::year_month_day>> periods = {
        {Ymd(2024, 3, 1), Ymd(2024, 3, 31)},    // a month
        {Ymd(2024, 1, 1), Ymd(2024, 3, 31)},    // a quarter
        {Ymd(2023, 10, 1), Ymd(2023, 10, 31)},  // a month of the previous year
        {Ymd(2024, 4, 1), Ymd(2024, 4, 30)},    // the month of the last posting
        {Ymd(2024, 12, 1), Ymd(2024, 12, 31)},  // after the last posting: balances brought forward only
        {Ymd(2024, 3, 15), Ymd(2024, 4, 30)},   // not whole months: read directly
        {Ymd(2024, 3, 1), Ymd(2024, 3, 30)},    // nor is this
    };
    for (const PartnerSide side : {PartnerSide::Client, PartnerSide::Supplier}) {
        for (const bool include_unlisted : {false, true}) {
            SCOPED_TRACE(std::string(side == PartnerSide::Client ? "clients" : "suppliers") +
                         (include_unlisted ? ", unlisted too" : ""));
            std::vector<std::vector<std::string>> own;
            for (const auto& [from, to] : periods)
                own.push_back(Lines(repository_.Get(*Firm(0), from, to, side, {}, nullptr, include_unlisted)));
            EXPECT_NE(own[0], own[3]) << "the months differ";
            EXPECT_FALSE(own[4].empty());
            const auto notes = std::make_shared<connection::FirmRunNotes>();
            const data::StatementRecorder recorder;
            for (std::size_t i = 0; i < periods.size(); ++i) {
                connection::FirmConnectionScope scope(provider_, Firm(0), notes);
                const auto& [from, to] = periods[i];
                EXPECT_EQ(Lines(repository_.Get(*Firm(0), from, to, side, {}, &scope, include_unlisted)), own[i]) << i;
            }
            std::vector<std::string> ledger_reads;
            for (const std::string& sql : recorder.Statements()) {
                if (sql.find("registru") != std::string::npos) ledger_reads.push_back(sql);
            }
            EXPECT_EQ(ledger_reads.size(), 3U) << "one read by month and the two periods not of whole months";
            EXPECT_EQ(std::set<std::string>(ledger_reads.begin(), ledger_reads.end()).size(), 2U);
        }
    }
}

TEST(PartnerDisplayTest, TheFirstOwningRecordShowsASharedAccount) {
    const auto record = [](const std::string& code, const std::string& account) {
        return PartnerInfo{code, "Firma " + code, std::nullopt, std::nullopt, account};
    };
    struct Case {
        std::vector<PartnerInfo> records;
        std::string shown;
    } cases[] = {
        {{record("00017", "4111.00023"), record("00023", "4111.00023")}, "00023"},
        {{record("00017", "4111.00031"), record("00018", "4111.00031")}, "00017"},
        {{record("00023 ", "4111.00023"), record(" 00023", "4111.00023")}, "00023 "},  // trimmed, the first owner wins
        {{record("ab", "4111"), record("AB", "4111")}, "ab"},  // nobody owns an account without a dot
    };
    for (const Case& c : cases) {
        const auto display = PartnerBalanceRepository::ResolveDisplayPartners(c.records);
        EXPECT_EQ(display.at(c.records[0].analitic).cod, c.shown);
    }
    EXPECT_TRUE(PartnerBalanceRepository::OwnsAnalitic(record("AB", "4011.ab"))) << "letter case ignored";
    EXPECT_TRUE(PartnerBalanceRepository::OwnsAnalitic(record(" 00023 ", "4111.00023")));
    EXPECT_FALSE(PartnerBalanceRepository::OwnsAnalitic(record("00023", "4111")));
    EXPECT_FALSE(PartnerBalanceRepository::OwnsAnalitic(record("00023", "4111.000230")));
}

// ----- single entry ------------------------------------------------------------------------------------------

TEST_F(PartnerBalanceRepositoryTest, ClientsOfASingleEntryFirm) {
    const PartidaSimplaBalance balance = SingleEntryMarch(PartnerSide::Client);
    // 00001: 1000 invoiced less 100 collected before March; in March 500 of
    // the "T" invoice, 4.01 of the export, the 50 article; 400 and 15 collected.
    ExpectRows(balance.rows, {
                                 {"00001", "Alfa Client SRL", "900", "554.01", "415"},
                                 {"00023", "Gama SRL", "0", "1000", "1000"},  // both records' invoices, one receipt
                                 {"00030", "Fără Cont SRL", "0", "120", "0"},
                                 {"00099", std::nullopt, "0", "200", "0"},  // invoices without a partner record
                             });
    ASSERT_EQ(balance.unattributed.size(), 1u) << "February's 80 on 4111 is dropped";
    const UnattributedSettlement& receipt = balance.unattributed[0];
    EXPECT_EQ(receipt.date, Ymd(2024, 3, 22));
    EXPECT_EQ(receipt.account, "4111");
    EXPECT_EQ(receipt.registru_cod, "00001");
    EXPECT_EQ(receipt.amount, 300);
    EXPECT_EQ(receipt.nota_id, 6);
    EXPECT_EQ(balance.shared_analytics, (std::vector<SharedAnalytic>{{"4111.00023", {"00017", "00023"}}}));
    EXPECT_EQ(balance.blank_conf_account, std::nullopt);
}

TEST_F(PartnerBalanceRepositoryTest, SuppliersOfASingleEntryFirm) {
    const PartidaSimplaBalance balance = SingleEntryMarch(PartnerSide::Supplier);
    ExpectRows(balance.rows, {
                                 // 200 of the "T" invoice, 238 associated, the 30 article; 1000 paid, 25 compensated
                                 {"00001", "Unu Furnizor SRL", "1190", "468", "1025"},
                                 {"00002", "Ion Popescu", "0", "947", "0"},  // 1000 less 20 income tax and 33 health
                                 {"00003", "Dublu SRL", "0", "500", "0"},    // two records share the code: counted once
                                 {"00004", "Extern GmbH", "0", "1492.50", "0"},  // 100 and 200 EUR at 4.975
                             });
    ASSERT_EQ(balance.unattributed.size(), 1u);
    EXPECT_EQ(balance.unattributed[0].account, "401");
    EXPECT_EQ(balance.unattributed[0].registru_cod, std::nullopt);
    EXPECT_EQ(balance.unattributed[0].amount, 60);
    EXPECT_EQ(balance.shared_analytics, (std::vector<SharedAnalytic>{{"401.00003", {"00003", "00003"}}}));
}

TEST_F(PartnerBalanceRepositoryTest, OpeningBalanceOfASingleEntryFirmCarriesEverythingBefore) {
    // From April the March movements are history.
    const auto balance =
        repository_.GetPartidaSimpla(*Firm(1), Ymd(2024, 4, 1), Ymd(2024, 4, 30), PartnerSide::Client, {});
    ExpectRows(balance.rows, {
                                 {"00001", "Alfa Client SRL", "1039.01", "999", "0"},
                                 {"00030", "Fără Cont SRL", "120", "0", "0"},
                                 {"00099", std::nullopt, "200", "0", "0"},
                             });
    EXPECT_TRUE(balance.unattributed.empty()) << "March's receipt on 4111 is before the period";
    EXPECT_TRUE(balance.shared_analytics.empty()) << "4111.00023 is settled and prints no row";
}

TEST_F(PartnerBalanceRepositoryTest, ASingleEntrySettlementOnThePeriodsFirstDayCountsInThePeriod) {
    // Late-March spans over the same books: 00001 collected 400 on the 20th and
    // 15 on the 24th; one receipt of 1000 on the 21st settled both invoices of
    // 4111.00023; 300 reached 4111 itself on the 22nd.
    struct Case {
        unsigned first_day;
        std::vector<Expected> rows;
        std::size_t unattributed;
    } cases[] = {
        {20,
         {{"00001", "Alfa Client SRL", "1454.01", "0", "415"},
          {"00023", "Gama SRL", "1000", "0", "1000"},
          {"00030", "Fără Cont SRL", "120", "0", "0"},
          {"00099", std::nullopt, "200", "0", "0"}},
         1},
        {21,
         {{"00001", "Alfa Client SRL", "1054.01", "0", "15"},
          {"00023", "Gama SRL", "1000", "0", "1000"},
          {"00030", "Fără Cont SRL", "120", "0", "0"},
          {"00099", std::nullopt, "200", "0", "0"}},
         1},
        {22,  // 4111.00023 is settled before the span and prints nothing; the receipt on 4111 is the span's
         {{"00001", "Alfa Client SRL", "1054.01", "0", "15"},
          {"00030", "Fără Cont SRL", "120", "0", "0"},
          {"00099", std::nullopt, "200", "0", "0"}},
         1},
        {23,  // the receipt on 4111 is before the span: dropped without a trace
         {{"00001", "Alfa Client SRL", "1054.01", "0", "15"},
          {"00030", "Fără Cont SRL", "120", "0", "0"},
          {"00099", std::nullopt, "200", "0", "0"}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from March " + std::to_string(c.first_day));
        const auto balance = repository_.GetPartidaSimpla(*Firm(1), Ymd(2024, 3, c.first_day), Ymd(2024, 3, 31),
                                                          PartnerSide::Client, {});
        ExpectRows(balance.rows, c.rows);
        EXPECT_EQ(balance.unattributed.size(), c.unattributed);
    }
}

TEST_F(PartnerBalanceRepositoryTest, AnOlderSingleEntryFirmWithoutOptionalTablesOrSupplierAccount) {
    const auto suppliers = SingleEntryMarch(PartnerSide::Supplier, 2);
    ExpectRows(suppliers.rows, {{"00001", "Furnizor Imobilizări SRL", "0", "100", "0"}});  // 401.00002 is not read
    EXPECT_EQ(suppliers.blank_conf_account, "FUR");
    const auto clients = SingleEntryMarch(PartnerSide::Client, 2);
    ExpectRows(clients.rows, {{"00001", "Client Vechi SRL", "0", "200", "0"}});
    EXPECT_EQ(clients.blank_conf_account, std::nullopt);
}

}  // namespace
}  // namespace tallyvane::repositories
