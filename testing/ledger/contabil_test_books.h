#pragma once

// Test support only (no production code includes it): a Saga installation of
// hand-made books whose trial balances are worked out by hand in the tests,
// and a connection provider that opens its firms as the tests ask.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/connection/fb_connection.h"
#include "core/connection/i_connection_provider.h"
#include "core/models/firm_info.h"
#include "testing/connection/fb_test_connection.h"
#include "testing/ledger/ledger_test_files.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::repositories::test {

using testing::Bani;
using testing::SagaAccount;
using testing::SagaFirm;
using testing::SagaLedgerLine;

inline std::chrono::year_month_day Ymd(int y, unsigned m, unsigned d) {
    return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

//! One ledger line of its own note; "" leaves a side blank.
inline SagaLedgerLine Line(std::chrono::year_month_day date, std::string debit, std::string credit, Bani amount) {
    SagaLedgerLine line;
    line.date = date;
    line.debit_account = std::move(debit);
    line.credit_account = std::move(credit);
    line.amount = amount;
    line.journal = "Diverse";
    return line;
}

//! Gives every line its own key and note, in order.
inline void NumberLines(SagaFirm& firm) {
    for (std::size_t i = 0; i < firm.ledger.size(); ++i)
        firm.ledger[i].pk = firm.ledger[i].note = static_cast<int>(i) + 1;
}

//! A firm with nothing in it yet: its number, its folder ("0001" for 1), its
//! name and a tax id made of its number.
inline SagaFirm NamedFirm(int id, std::string name) {
    SagaFirm firm;
    firm.id = id;
    const std::string number = std::to_string(id);
    firm.code = std::string(4 - std::min<std::size_t>(4, number.size()), '0') + number;
    firm.name = std::move(name);
    firm.cif = "RO" + std::to_string(10000000 + id);
    return firm;
}

//! An installation of these firms, with Saga's built-in operator.
inline testing::SagaInstallationData InstallationOf(std::vector<SagaFirm> firms) {
    testing::SagaInstallationData data;
    data.people = {{1, "", "Supervizor"}};
    data.firms = std::move(firms);
    return data;
}

//! Firm 0001, books worked out by hand (amounts in bani). Every year before
//! 2024 ends on 31 December 2023; March 2024 is the period most tests read.
//!
//!   prior years   5121 = 1012 1000.00; 401 = 5121 100.00; 628 = 401 100.00 (401 nets to zero);
//!                 5121 = 462 60.00 and 462.X = 5121 60.00 (the family 462 nets to zero, its
//!                 parts do not); 461 = 5121 and back 40.00; 4111.A = 707 300.00;
//!                 5121 = 4111.A 200.00 on 31 December; 903 off the balance sheet 10.00
//!   Jan-Feb 2024  5311 = 5121 50.00 on 1 January; 4111.A = 707 120.00 on 29 February
//!   March 2024    371 = 401.A 250.00 on the 1st (posted as % = 401.A, resolved to 371);
//!                 5311 = 5311 50.00; 8035 = "" 70.00;
//!                 compound % = 401.A 119.00 with 371 = % 100.00 and 4426 = % 19.00;
//!                 ".401" = "" 5.00; 4282 = 5121 20.00 (not in the chart); 4011 = 5121 3.00;
//!                 5121 = 4111.A 150.00 on the 31st; a line of 444.00 without accounts on the 28th
//!                 (its account columns null) and 607 = 371 on the 29th without an amount (null)
//!   April 2024    5121 = 4111.B 999.00 on the 1st
inline SagaFirm HandMadeFirm() {
    SagaFirm firm;
    firm.id = 1;
    firm.code = "0001";
    firm.name = "Contabil Test SRL";
    firm.cif = "RO14399840";
    firm.company.capital = 100000;
    firm.ledger = {
        Line(Ymd(2022, 5, 10), "5121", "1012", 100000),
        Line(Ymd(2023, 2, 1), "401", "5121", 10000),
        Line(Ymd(2023, 2, 2), "628", "401", 10000),
        Line(Ymd(2023, 3, 1), "5121", "462", 6000),
        Line(Ymd(2023, 3, 2), "462.X", "5121", 6000),
        Line(Ymd(2023, 1, 10), "461", "5121", 4000),
        Line(Ymd(2023, 2, 10), "5121", "461", 4000),
        Line(Ymd(2023, 6, 1), "4111.A", "707", 30000),
        Line(Ymd(2023, 12, 31), "5121", "4111.A", 20000),
        Line(Ymd(2023, 11, 11), "903", "", 1000),
        Line(Ymd(2024, 1, 1), "5311", "5121", 5000),
        Line(Ymd(2024, 2, 29), "4111.A", "707", 12000),
        Line(Ymd(2024, 3, 1), "371", "401.A", 25000),
        Line(Ymd(2024, 3, 10), "5311", "5311", 5000),
        Line(Ymd(2024, 3, 12), "8035", "", 7000),
        Line(Ymd(2024, 3, 15), "%", "401.A", 11900),
        Line(Ymd(2024, 3, 15), "371", "%", 10000),
        Line(Ymd(2024, 3, 15), "4426", "%", 1900),
        Line(Ymd(2024, 3, 20), ".401", "", 500),
        Line(Ymd(2024, 3, 21), "4282", "5121", 2000),
        Line(Ymd(2024, 3, 25), "4011", "5121", 300),
        Line(Ymd(2024, 3, 31), "5121", "4111.A", 15000),
        Line(Ymd(2024, 4, 1), "5121", "4111.B", 99900),
        // Lines whose stored columns test the readers: a line left without
        // accounts, a line left without an amount.
        Line(Ymd(2024, 3, 28), "", "", 44400),
        Line(Ymd(2024, 3, 29), "607", "371", 0),
    };
    // The purchase of 1 March posted as Saga posts a note on "%": the posted
    // debit is "%", the line resolves to 371.
    firm.ledger[12].debit_account = "%";
    firm.ledger[12].resolved_debit = "371";
    firm.ledger[firm.ledger.size() - 2].null_accounts = true;
    firm.ledger.back().null_amount = true;
    NumberLines(firm);
    // As Saga stores them: some codes twice, blocked flags and currencies
    // null, blank or set, codes with letters.
    firm.chart = {
        {"1012", "Capital subscris vărsat", "P", 0, std::nullopt},
        {"1512", "Cont de test", "A", 0, std::nullopt},
        {"371", "Mărfuri", "A", 0, std::nullopt},
        {"401", "Furnizori", "P", 0, std::nullopt},
        {"401.A", "Furnizor A", "P", 0, std::nullopt},
        {"4111.A", "Client A", "A", 0, std::nullopt},
        {"4426", "TVA deductibilă", "A", 0, std::nullopt},
        {"461", "Debitori diverși", "A", 0, std::nullopt},
        {"462", "Alte datorii", "P", 0, std::nullopt},
        {"462", "Creditori diverși", "B", 0, std::nullopt},
        {"462.X", "Creditor X", "P", 0, std::nullopt},
        {"512", "Conturi curente la bănci", "A", std::nullopt, std::nullopt},
        {"5121", "Conturi la bănci în lei", "A", 0, "   "},
        {"5124.01", "Cont în euro", "A", 0, "EUR"},
        {"5124.02", "Cont în dolari", "A", 0, "US"},
        {"5311", "Casa în lei", "A", 1, std::nullopt},
        {"628", "Alte cheltuieli cu serviciile executate de terți", "A", 0, std::nullopt},
        {"707", "Venituri din vânzarea mărfurilor", "P", 0, std::nullopt},
        {"8035", "Obiecte de inventar în folosință", "A", 0, std::nullopt},
        {"903", "Decontări interne", "B", 0, std::nullopt},
        {"abc.1", "Cont cu litere", "B", 0, std::nullopt},
        {"ABD", "Alt cont cu litere", "B", 0, std::nullopt},
    };
    return firm;
}

//! Firm 0002: a few postings and an empty chart of accounts.
inline SagaFirm FirmWithoutChart() {
    SagaFirm firm;
    firm.id = 2;
    firm.code = "0002";
    firm.name = "Fără Plan SRL";
    firm.cif = "14399840";
    firm.ledger = {Line(Ymd(2024, 3, 5), "5311", "1012", 20000), Line(Ymd(2024, 3, 6), "371", "5311", 5000)};
    NumberLines(firm);
    return firm;
}

//! One ledger line of its own note with a document number and an explanation.
inline SagaLedgerLine Line(std::chrono::year_month_day date, std::string debit, std::string credit, Bani amount,
                           std::string document, std::string explanation) {
    SagaLedgerLine line = Line(date, std::move(debit), std::move(credit), amount);
    line.document_number = std::move(document);
    line.explanation = std::move(explanation);
    return line;
}

//! Firm 0003, books for the account sheets and the deferred accounts (amounts
//! in bani; March 2024 is the period the tests read).
//!
//!   2023          5121 = 1012 5000.00; 4111 = 707 300.00 and 5121 = 4111 300.00 (4111 nets to zero);
//!                 5121 = 461 100.00 (a credit on an active account); 5121 = 4758 1000.00;
//!                 471 = 5121 1200.00; 5121 = 472 600.00 (472 is not in the chart); 371 = 401.01 400.00
//!   February 2024 628 = 471 100.00
//!   March 2024    371 = 401.01 500.00 on the 2nd; 5121 = 472 300.00 on the 3rd; 401.01 = 5121 250.00
//!                 on the 5th; 628 = 471 100.00 on the 10th; 5311 = 5311 40.00 on the 12th; 471 = 472
//!                 20.00 and the compound note % = 401.01 119.00 with 371 = % 100.00 and 4426 = % 19.00
//!                 on the 15th (resolved: 371 = 401.01 and 4426 = 401.01, the head line on "%" alone);
//!                 472 = 706 50.00 on the 20th; 4011 = 5121 30.00 on the 25th; on the 31st
//!                 4758 = 7584 10.00, 401 = 5121 60.00 (resolved: 401.01 = 5121) and 4282 = 5121 20.00
//!                 (4282 is not in the chart)
//!   April 2024    5121 = 401.01 999.00 on the 1st; 4091 = 5121 77.00 on the 2nd
inline SagaFirm AccountSheetFirm() {
    SagaFirm firm;
    firm.id = 3;
    firm.code = "0003";
    firm.name = "Fișe Test SRL";
    firm.cif = "RO16052770";
    firm.company.capital = 500000;
    firm.ledger = {
        Line(Ymd(2023, 1, 10), "5121", "1012", 500000, "C1", "Aport la capital"),
        Line(Ymd(2023, 3, 1), "4111", "707", 30000, "F1", "Vânzare mărfuri"),
        Line(Ymd(2023, 4, 1), "5121", "4111", 30000, "OP1", "Încasare client"),
        Line(Ymd(2023, 5, 1), "5121", "461", 10000, "OP2", "Încasare debitor"),
        Line(Ymd(2023, 6, 1), "5121", "4758", 100000, "OP3", "Subvenție primită"),
        Line(Ymd(2023, 12, 1), "471", "5121", 120000, "OP4", "Chirie plătită în avans"),
        Line(Ymd(2023, 12, 15), "5121", "472", 60000, "OP5", "Chirie încasată în avans"),
        Line(Ymd(2023, 12, 20), "371", "401.01", 40000, "F2", "Achiziție mărfuri"),
        Line(Ymd(2024, 2, 10), "628", "471", 10000, "N1", "Chirie februarie"),
        Line(Ymd(2024, 3, 2), "371", "401.01", 50000, "FACT-2024-000123", "Achiziție mărfuri"),
        Line(Ymd(2024, 3, 3), "5121", "472", 30000, "OP6", "Chirie încasată în avans"),
        Line(Ymd(2024, 3, 5), "401.01", "5121", 25000, "OP7", "Plată furnizor"),
        Line(Ymd(2024, 3, 10), "628", "471", 10000, "N2", "Chirie martie"),
        Line(Ymd(2024, 3, 12), "5311", "5311", 4000, "DP1", "Transfer între case"),
        Line(Ymd(2024, 3, 15), "471", "472", 2000, "N3", "Compensare avansuri"),
        Line(Ymd(2024, 3, 15), "%", "401.01", 11900, "F3", "Factură compusă"),
        Line(Ymd(2024, 3, 15), "371", "%", 10000, "F3", "Factură compusă"),
        Line(Ymd(2024, 3, 15), "4426", "%", 1900, "F3", "Factură compusă"),
        Line(Ymd(2024, 3, 20), "472", "706", 5000, "N4", "Venit chirie martie"),
        Line(Ymd(2024, 3, 25), "4011", "5121", 3000, "OP8", "Plată furnizor intern"),
        Line(Ymd(2024, 3, 31), "4758", "7584", 1000, "N5", "Subvenție la venituri"),
        Line(Ymd(2024, 3, 31), "401", "5121", 6000, "OP9", "Plată în avans furnizor"),
        Line(Ymd(2024, 3, 31), "4282", "5121", 2000, "OP10", "Alte creanțe"),
        Line(Ymd(2024, 4, 1), "5121", "401.01", 99900, "OP11", "Retur furnizor"),
        Line(Ymd(2024, 4, 2), "4091", "5121", 7700, "OP12", "Avans furnizor"),
    };
    NumberLines(firm);
    // The compound note is one note of three lines; resolved, its legs name
    // the supplier and its head line names no account.
    for (std::size_t i = 15; i <= 17; ++i) firm.ledger[i].note = firm.ledger[15].note;
    firm.ledger[15].resolved_credit = "%";
    firm.ledger[16].resolved_credit = "401.01";
    firm.ledger[17].resolved_credit = "401.01";
    firm.ledger[21].resolved_debit = "401.01";
    firm.chart = {
        {"1012", "Capital subscris vărsat", "P", 0, std::nullopt},
        {"121", "Profit sau pierdere", "B", 0, std::nullopt},
        {"371", "Mărfuri", "A", 0, std::nullopt},
        {"401", "Furnizori", "P", 0, std::nullopt},
        {"401.01", "Furnizor Unu", "P", 0, std::nullopt},
        {"4011", "Furnizori interni", "P", 0, std::nullopt},
        {"4091", "Furnizori - debitori", "A", 0, std::nullopt},
        {"4111", "Clienți", "A", 0, std::nullopt},
        {"4426", "TVA deductibilă", "A", 0, std::nullopt},
        {"461", "Debitori diverși", "A", 0, std::nullopt},
        {"471", "Cheltuieli înregistrate în avans", "A", 0, std::nullopt},
        {"4758", "Subvenții pentru investiții", "P", 0, std::nullopt},
        {"5121", "Conturi la bănci în lei", "A", 0, std::nullopt},
        {"5311", "Casa în lei", "A", 0, std::nullopt},
        {"628", "Alte cheltuieli cu serviciile executate de terți", "A", 0, std::nullopt},
        {"706", "Venituri din redevențe, locații de gestiune și chirii", "P", 0, std::nullopt},
        {"707", "Venituri din vânzarea mărfurilor", "P", 0, std::nullopt},
        {"7584", "Venituri din subvenții pentru investiții", "P", 0, std::nullopt},
    };
    return firm;
}

inline testing::SagaInstallationData HandMadeInstallation() {
    testing::SagaInstallationData data;
    data.people = {{1, "", "Supervizor"}};
    data.firms = {HandMadeFirm(), FirmWithoutChart(), AccountSheetFirm()};
    for (SagaFirm& firm : data.firms) firm.tables = {false, false, false, false, false};
    return data;
}

//! Opens a firm of an installation built by the fixture, through the
//! embedded engine or the test server, and counts the opens.
class TestConnectionProvider : public connection::IConnectionProvider {
public:
    explicit TestConnectionProvider(connection::FbRoute route = connection::FbRoute::Embedded) : route_(route) {}

    connection::FbConnection OpenMaster(std::stop_token) override {
        throw std::logic_error("no master in these tests");
    }
    connection::FbConnection OpenMaster(std::string_view, std::stop_token) override {
        throw std::logic_error("no master in these tests");
    }
    connection::FbConnection OpenFirm(const models::FirmInfo& firm, std::stop_token stop) override {
        ++opens;
        const auto options = connection::TestConnectionOptions(
            route_, database ? *database : std::filesystem::path(firm.install_root) / firm.code / "cont_baza.fdb");
        if (!options) throw std::runtime_error("no test server configured");
        return connection::FbConnection::Open(*options, stop);
    }

    std::atomic<int> opens{0};
    //! Opened instead of the firm's own database, when set.
    std::optional<std::filesystem::path> database;

private:
    connection::FbRoute route_;
};

//! The firm as the program knows it.
inline models::FirmInfoPtr FirmOf(const testing::SagaInstallation& installation, const SagaFirm& firm) {
    return std::make_shared<const models::FirmInfo>(models::FirmInfo{
        .code = firm.code, .install_root = installation.root.string(), .name = firm.name, .cif = firm.cif});
}

//! Tests over the hand-made installation, built once per test suite.
class HandMadeBooksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(HandMadeInstallation()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }
    //! Firm 0001 (index 0), 0002 (index 1) or 0003 (index 2).
    static models::FirmInfoPtr Firm(std::size_t index = 0) {
        return FirmOf(saga_->Installation(), saga_->Installation().data.firms[index]);
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    TestConnectionProvider provider_;
};

}  // namespace tallyvane::repositories::test
