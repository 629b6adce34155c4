#pragma once

// Test support only: a Saga installation of hand-made books whose trial
// balance is worked out by hand, and the services that read it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/log.h"
#include "core/connection/firebird_connection_provider.h"
#include "core/models/firm_info.h"
#include "testing/connection/saga_test_server.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::testing {

using namespace std::chrono;

//! One posting of the hand-made ledger: date, debit account, credit account, amount in whole lei.
struct Posting {
    year_month_day date;
    std::string debit;
    std::string credit;
    long lei;
};

//! The books of firm 0001 "Alfa Comerț SRL", double entry, kept since 2023.
//! For March 2024 (all figures in lei):
//!
//!   2023: 5121/1012 10 000 capital; 371/401.00001 2 000; 401.00001/5121 1 500;
//!         461/5121 100 and 5121/461.01 100: a synthetic and its analytic
//!         with opposite balances carried forward and no posting since;
//!   2024 before March: 4111.00001/707 3 000; 5121/4111.00001 1 000; 607/371 800;
//!   March: 371/401.00002 1 200; 4426/401.00002 228; 5311/5121 500;
//!          5311/5311 50 (one account on both sides); 8035 off balance 75;
//!   1 April: 5121/4111.00001 999, after the period.
//!
//! The chart holds names for the three-digit parents, "%", and one blocked account; the
//! partner records name client 00001 (4111.00001) and suppliers 00001 and 00002.
//!
//! The modification log: operator 1 (Popescu Ana) works one 40-minute session on
//! 20 February; on 5 March from 08:59:59.9 to 09:50 (a pause of exactly 30
//! minutes keeps the session), again at 10:21 and 14:00 (sessions of one
//! write); on 15 March two writes of one instant; on 31 March at 23:55 and on
//! 1 April at 00:10 (two days). Operator 7, whom the installation does not
//! list, works 25 minutes on 5 March. An X write is one Saga does not count.
inline ::tallyvane::testing::SagaInstallationData HandMadeBooks() {
    using ::tallyvane::testing::SagaAccount;
    using ::tallyvane::testing::SagaFirm;
    using ::tallyvane::testing::SagaLedgerLine;
    ::tallyvane::testing::SagaInstallationData data;
    data.people = {{1, "Popescu", "Ana"}};
    SagaFirm firm;
    firm.id = 1;
    firm.code = "0001";
    firm.name = "Alfa Comerț SRL";
    firm.cif = "RO1234567";
    firm.registry_number = "J40/1/2020";
    firm.taxpayer_kind = "J";
    firm.company.admin_family_name = "Ionescu";
    firm.company.admin_given_name = "Maria";
    firm.signatures = {{.id = 1, .report = "BAL", .line1 = "Contabil Vasile Pop", .line2 = std::nullopt}};
    firm.first_year = 2023;
    // The partners of the analytic accounts, as Saga keeps them.
    firm.clients = {
        {.code = "00001", .name = "Client Gama SRL", .cif = "RO7654321", .county = "B", .account = "4111.00001"}};
    firm.suppliers = {{.code = "00001",
                       .name = "Furnizor Alfa SRL",
                       .cif = "RO1111111",
                       .county = "CJ",
                       .account = "401.00001",
                       .kind = "I"},
                      {.code = "00002",
                       .name = "Furnizor Beta SRL",
                       .cif = "2222222",
                       .county = "IS",
                       .account = "401.00002",
                       .kind = "I"}};
    firm.chart = {
        {"%", "Cont compus", std::nullopt, 0},
        {"101", "Capital", "P", 0},
        {"1012", "Capital subscris vărsat", "P", 0},
        {"121", "Profit sau pierdere", "B", 0},
        {"371", "Mărfuri", "A", 0},
        {"401", "Furnizori", "P", 0},
        {"401.00001", "Furnizor Alfa", "P", 0},
        {"401.00002", "Furnizor Beta", "P", 0},
        {"411", "Clienți", "A", 0},
        {"4111", "Clienți interni", "A", 0},
        {"4111.00001", "Client Gama", "A", 0},
        {"442", "Taxa pe valoarea adăugată", "B", 0},
        {"4426", "TVA deductibilă", "A", 0},
        {"461", "Debitori diverși", "B", 0},
        {"461.01", "Debitor Delta", "B", 0},
        {"512", "Conturi curente la bănci", "A", 0},
        {"5121", "Conturi la bănci în lei", "A", 0},
        {"531", "Casa", "A", 0},
        {"5311", "Casa în lei", "A", 0},
        {"607", "Cheltuieli privind mărfurile", "A", 0},
        {"707", "Venituri din vânzarea mărfurilor", "P", 0},
        {"8035", "Stocuri de natura obiectelor de inventar date în folosință", "A", 1},
    };
    const std::vector<Posting> postings = {
        {year{2023} / 1 / 10, "5121", "1012", 10000},
        {year{2023} / 6 / 10, "371", "401.00001", 2000},
        {year{2023} / 12 / 31, "401.00001", "5121", 1500},
        {year{2023} / 5 / 1, "461", "5121", 100},
        {year{2023} / 5 / 2, "5121", "461.01", 100},
        {year{2024} / 1 / 15, "4111.00001", "707", 3000},
        {year{2024} / 2 / 20, "5121", "4111.00001", 1000},
        {year{2024} / 2 / 28, "607", "371", 800},
        {year{2024} / 3 / 5, "371", "401.00002", 1200},
        {year{2024} / 3 / 5, "4426", "401.00002", 228},
        {year{2024} / 3 / 15, "5311", "5121", 500},
        {year{2024} / 3 / 31, "5311", "5311", 50},
        {year{2024} / 3 / 20, "8035", "", 75},
        {year{2024} / 4 / 1, "5121", "4111.00001", 999},
    };
    int pk = 0;
    for (const Posting& posting : postings) {
        ++pk;
        SagaLedgerLine line;
        line.pk = pk;
        line.note = pk;
        line.document_number = std::to_string(pk);
        line.date = posting.date;
        line.explanation = "Notă " + std::to_string(pk);
        line.debit_account = posting.debit;
        line.credit_account = posting.credit;
        line.amount = posting.lei * 100;
        line.journal = "Diverse";
        firm.ledger.push_back(std::move(line));
    }
    const auto write = [&firm](std::string user, year_month_day day, hours h, minutes m, microseconds s,
                               std::string operation) {
        ::tallyvane::testing::SagaActivityWrite row;
        row.id = static_cast<int>(firm.activity.size()) + 1;
        row.user = std::move(user);
        row.table = "INTRARI";
        row.operation = std::move(operation);
        row.at = local_time<microseconds>{local_days{day}} + h + m + s;
        firm.activity.push_back(std::move(row));
    };
    const year_month_day feb20 = year{2024} / 2 / 20, mar5 = year{2024} / 3 / 5, mar15 = year{2024} / 3 / 15;
    write("1", feb20, hours{9}, minutes{0}, seconds{0}, "A");
    write("1", feb20, hours{9}, minutes{12}, seconds{30}, "M");
    write("1", feb20, hours{9}, minutes{40}, seconds{0}, "a");
    write("1", mar5, hours{8}, minutes{59}, milliseconds{59900}, "A");
    write("1", mar5, hours{9}, minutes{20}, seconds{0}, "M");
    write("1", mar5, hours{9}, minutes{50}, seconds{0}, "V");
    write("1", mar5, hours{10}, minutes{21}, seconds{0}, "D");
    write("1", mar5, hours{14}, minutes{0}, seconds{0}, "P");
    write("7", mar5, hours{11}, minutes{0}, seconds{0}, "S");
    write("7", mar5, hours{11}, minutes{25}, seconds{0}, "I");
    write("1", mar15, hours{10}, minutes{0}, seconds{0}, "A");
    write("1", mar15, hours{10}, minutes{0}, seconds{0}, "A");
    write("1", mar15, hours{11}, minutes{0}, seconds{0}, "X");
    write("1", year{2024} / 3 / 31, hours{23}, minutes{55}, seconds{0}, "M");
    write("1", year{2024} / 4 / 1, hours{0}, minutes{10}, seconds{0}, "M");
    data.firms.push_back(std::move(firm));
    return data;
}

//! The hand-made installation, built once for the test executable.
inline const ::tallyvane::testing::SagaInstallation& HandMadeInstallation() {
    static const ::tallyvane::testing::SagaFixture fixture(HandMadeBooks());
    return fixture.Installation();
}

//! The real Firebird provider over the test server for an installation;
//! none when the environment names no server.
inline std::unique_ptr<connection::FirebirdConnectionProvider> ProviderFor(
    const ::tallyvane::testing::SagaInstallation& installation) {
    auto options = connection::TestServerOptions(installation.root.string());
    if (!options) return nullptr;
    return std::make_unique<connection::FirebirdConnectionProvider>(*options, common::NullLogger());
}

//! A firm of the installation as the catalogue lists it, with its administrator.
inline models::FirmInfoPtr FirmAt(const ::tallyvane::testing::SagaInstallation& installation, std::size_t index) {
    models::FirmInfo firm = connection::FirmOf(installation, index);
    const auto& company = installation.data.firms.at(index).company;
    if (company.admin_family_name) {
        firm.administrator_name = *company.admin_family_name + " " + company.admin_given_name.value_or("");
    }
    return std::make_shared<const models::FirmInfo>(std::move(firm));
}

}  // namespace tallyvane::testing
