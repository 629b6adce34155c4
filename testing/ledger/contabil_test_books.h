#pragma once

// Test support only (no production code includes it): a Saga installation of
// hand-made books whose trial balances are worked out by hand in the tests,
// and a connection provider that opens its firms as the tests ask.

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

//! Firm 0001, books worked out by hand (amounts in bani). Every year before
//! 2024 ends on 31 December 2023; March 2024 is the period most tests read.
//!
//!   prior years   5121 = 1012 1000.00; 401 = 5121 100.00; 628 = 401 100.00 (401 nets to zero);
//!                 5121 = 462 60.00 and 462.X = 5121 60.00 (the family 462 nets to zero, its
//!                 parts do not); 461 = 5121 and back 40.00; 4111.A = 707 300.00;
//!                 5121 = 4111.A 200.00 on 31 December; 903 off the balance sheet 10.00
//!   Jan-Feb 2024  5311 = 5121 50.00 on 1 January; 4111.A = 707 120.00 on 29 February
//!   March 2024    371 = 401.A 250.00 on the 1st; 5311 = 5311 50.00; 8035 = "" 70.00;
//!                 compound % = 401.A 119.00 with 371 = % 100.00 and 4426 = % 19.00;
//!                 ".401" = "" 5.00; 4282 = 5121 20.00 (not in the chart); 4011 = 5121 3.00;
//!                 5121 = 4111.A 150.00 on the 31st
//!   April 2024    5121 = 4111.B 999.00 on the 1st
inline SagaFirm HandMadeFirm() {
    SagaFirm firm;
    firm.id = 1;
    firm.code = "0001";
    firm.name = "Contabil Test SRL";
    firm.cif = "RO14399840";
    firm.company.capital = 100000;
    firm.ledger = {
        Line(Ymd(2022, 5, 10), "5121", "1012", 100000),   Line(Ymd(2023, 2, 1), "401", "5121", 10000),
        Line(Ymd(2023, 2, 2), "628", "401", 10000),       Line(Ymd(2023, 3, 1), "5121", "462", 6000),
        Line(Ymd(2023, 3, 2), "462.X", "5121", 6000),     Line(Ymd(2023, 1, 10), "461", "5121", 4000),
        Line(Ymd(2023, 2, 10), "5121", "461", 4000),      Line(Ymd(2023, 6, 1), "4111.A", "707", 30000),
        Line(Ymd(2023, 12, 31), "5121", "4111.A", 20000), Line(Ymd(2023, 11, 11), "903", "", 1000),
        Line(Ymd(2024, 1, 1), "5311", "5121", 5000),      Line(Ymd(2024, 2, 29), "4111.A", "707", 12000),
        Line(Ymd(2024, 3, 1), "371", "401.A", 25000),     Line(Ymd(2024, 3, 10), "5311", "5311", 5000),
        Line(Ymd(2024, 3, 12), "8035", "", 7000),         Line(Ymd(2024, 3, 15), "%", "401.A", 11900),
        Line(Ymd(2024, 3, 15), "371", "%", 10000),        Line(Ymd(2024, 3, 15), "4426", "%", 1900),
        Line(Ymd(2024, 3, 20), ".401", "", 500),          Line(Ymd(2024, 3, 21), "4282", "5121", 2000),
        Line(Ymd(2024, 3, 25), "4011", "5121", 300),      Line(Ymd(2024, 3, 31), "5121", "4111.A", 15000),
        Line(Ymd(2024, 4, 1), "5121", "4111.B", 99900),
    };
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

inline testing::SagaInstallationData HandMadeInstallation() {
    testing::SagaInstallationData data;
    data.people = {{1, "", "Supervizor"}};
    data.firms = {HandMadeFirm(), FirmWithoutChart()};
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
    //! Firm 0001 (index 0) or 0002 (index 1).
    static models::FirmInfoPtr Firm(std::size_t index = 0) {
        return FirmOf(saga_->Installation(), saga_->Installation().data.firms[index]);
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    TestConnectionProvider provider_;
};

}  // namespace tallyvane::repositories::test
