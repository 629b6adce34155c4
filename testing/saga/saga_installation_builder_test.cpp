/*
 * Builds Saga installations in temporary folders and checks them by running raw SQL on the
 * finished databases, comparing the answers with the in-memory data they were written from. One
 * small installation is shared by the TEST_F cases, which must only read it; the plain TEST cases
 * build their own with other options or hand-made data. Values come back as optional text, so the
 * helpers at the top turn dates, amounts and firms into the same form before comparing. The
 * expected side is worked out again in C++ from the firm records, so a change to the SQL objects
 * and a change to these calculations have to go together.
 */
#include "testing/saga/saga_installation_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "testing/saga/raw_firebird_query.h"
#include "testing/saga/saga_fixture.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::testing {
namespace {

using std::chrono::year_month_day;

// The statements the program runs on Saga's databases, as it runs them.
constexpr const char* kFirmList = "SELECT cale, nume, cod_fiscal, isfb, cs, reg_com, blocat FROM firme ORDER BY nume";
// A statement that names a missing column fails as a whole, so a master without BLOCAT needs its
// own firm list.
constexpr const char* kFirmListWithoutBlocat =
    "SELECT cale, nume, cod_fiscal, isfb, cs, reg_com FROM firme ORDER BY nume";
// Gives one row, 1 when FIRME has the column and 0 when not. The catalogue keeps unquoted names in
// upper case and blank-padded, hence the upper-case literals and the TRIM.
constexpr const char* kProductProbe =
    "SELECT COUNT(*) FROM rdb$relation_fields f WHERE TRIM(f.rdb$relation_name) = 'FIRME' AND TRIM(f.rdb$field_name) = "
    "'TIP_P'";
// Rows with a null or blank name are passed over, and the order by cod decides which person comes
// first; the test compares only that first row.
constexpr const char* kAccountant =
    "SELECT nume, prenume FROM oameni WHERE nume IS NOT NULL AND TRIM(nume) <> '' ORDER BY cod";
// The letterhead test reads these columns by position (0 capital, 7 locality, 10 the
// administrator's family name), so a column added in the middle shifts its checks.
constexpr const char* kLetterhead =
    "SELECT cap_soc, strada, nr, bl, sc, et, ap, localitate, judet, telefon, numea, prea, is_asoc FROM societ";
// Always one row: for an empty ledger the count is 0 and both dates are null.
constexpr const char* kCensus = "SELECT COUNT(*), MIN(data), MAX(data) FROM registru";

// The fixed seed makes the data repeat from run to run. Tests that need another shape copy these
// options and change single fields; the shared tests count on five firms and on months that start
// in January 2024.
SagaFixtureOptions SmallOptions() {
    SagaFixtureOptions options;
    options.seed = 20240101;
    options.firms = 5;
    options.months = 3;
    return options;
}

// The cast matters where char is signed: there a byte such as 0xC8 would be negative and never
// reach 0x80. In UTF-8 every byte of a non-ASCII character is 0x80 or above, so one hit is enough.
bool HasNonAscii(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Serves both ways: inside DATE literals sent to the engine and as the text expected back from it.
// A four-digit year gives ten characters and the terminator, which fit the buffer.
std::string Iso(year_month_day date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

//! A NUMERIC(15,2) as the engine prints it: 1000.00
std::optional<std::string> Lei(std::optional<Bani> amount) {
    // A null amount must stay null, to equal a null column rather than 0.00. Otherwise the bani
    // are split by 100: 123456 gives 1234.56, and 5 gives 0.05 thanks to the two-digit padding.
    if (!amount) return std::nullopt;
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(*amount / 100),
                  static_cast<long long>(*amount % 100));
    return text;
}

//! A CHAR column's value without its padding; null stays null.
std::optional<std::string> Unpadded(const std::optional<std::string>& text) {
    return text ? std::optional(TrimEnd(text)) : std::nullopt;
}

//! The firm list as the program reads it: code, name, tax id, blocked flag.
using FirmKey = std::tuple<std::string, std::string, std::string, bool>;

// Without a login the database is opened by its plain path; with one, the path must carry the
// server's prefix. ISFB and CS are checked on the way, since they have the same value for every
// firm and no place in the key.
std::vector<FirmKey> ReadFirms(const std::string& database, const std::optional<RawLogin>& login = std::nullopt) {
    std::vector<FirmKey> firms;
    for (const RawRow& row : RawQuery(database, kFirmList, login)) {
        EXPECT_EQ(row[3], "1") << "ISFB";
        EXPECT_FALSE(row[4]) << "CS";
        // Anything other than the text 0 counts as blocked, a null included, because an empty
        // optional differs from every string.
        firms.emplace_back(TrimEnd(row[0]), TrimEnd(row[1]), TrimEnd(row[2]), row[6] != "0");
    }
    return firms;
}

// Sorted by the whole tuple, code first. The statement orders by name under the database's own
// rules, so callers sort what they read in the same way before comparing.
std::vector<FirmKey> ExpectedFirms(const SagaInstallationData& data) {
    std::vector<FirmKey> firms;
    for (const SagaFirm& firm : data.firms) firms.emplace_back(firm.code, firm.name, firm.cif, firm.blocked);
    std::sort(firms.begin(), firms.end());
    return firms;
}

// Making databases is the costly part, so one installation is built before the first test of the
// suite and dropped after the last. Tests share it in no fixed order, and a write to its databases
// would leak into the others.
class SagaInstallationBuilderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fixture_ = new SagaFixture(SmallOptions()); }
    static void TearDownTestSuite() {
        delete fixture_;
        fixture_ = nullptr;
    }
    // Valid only between SetUpTestSuite and TearDownTestSuite; outside them the pointer is null.
    static const SagaInstallation& Install() { return fixture_->Installation(); }

    static SagaFixture* fixture_;
};
SagaFixture* SagaInstallationBuilderTest::fixture_ = nullptr;

TEST_F(SagaInstallationBuilderTest, LaysOutTheInstallationFolder) {
    const SagaInstallation& install = Install();
    EXPECT_EQ(install.root, fixture_->Folder() / "saga");
    EXPECT_TRUE(std::filesystem::is_regular_file(install.root / "config.fdb"));
    EXPECT_TRUE(std::filesystem::is_directory(install.root / "FreeTab"));
    ASSERT_EQ(install.data.firms.size(), 5u);
    for (const SagaFirm& firm : install.data.firms) {
        EXPECT_EQ(install.FirmDatabase(firm), install.root / firm.code / "cont_baza.fdb");
        EXPECT_TRUE(std::filesystem::is_regular_file(install.FirmDatabase(firm))) << firm.code;
    }
    // The default options ask for no client folder, yet the server form is filled in all the same,
    // with the local host.
    EXPECT_FALSE(install.client_folder);
    EXPECT_EQ(install.server_form, "127.0.0.1:" + install.root.string());
}

TEST_F(SagaInstallationBuilderTest, MasterListsTheFirmsWithDiacriticsEmbedded) {
    const SagaInstallationData& data = Install().data;
    // Without a non-ASCII name the comparison below would pass even if the character set were
    // mishandled, so a seed lacking one stops the test instead of weakening it.
    ASSERT_TRUE(std::any_of(data.firms.begin(), data.firms.end(), [](const SagaFirm& f) {
        return HasNonAscii(f.name);
    })) << "pick a seed whose firm names carry diacritics";
    std::vector<FirmKey> firms = ReadFirms(Install().master.string());
    std::sort(firms.begin(), firms.end());
    EXPECT_EQ(firms, ExpectedFirms(data));
    EXPECT_EQ(RawQuery(Install().master.string(), kProductProbe), (std::vector<RawRow>{{"1"}}));
    const auto people = RawQuery(Install().master.string(), kAccountant);
    ASSERT_FALSE(people.empty());
    // The first row is the lowest cod that has a name; family name and given name are joined with
    // a space to match what the data reports.
    EXPECT_EQ(TrimEnd(people[0][0]) + " " + TrimEnd(people[0][1]), data.Accountant());
}

// Opens the very same files as the embedded test, but through the server, which only works if the
// server's user may read them. The master is checked in full, and one firm database by its ledger
// count.
TEST_F(SagaInstallationBuilderTest, MasterListsTheFirmsWithDiacriticsThroughTheServer) {
    const std::optional<RawServer> server = RawServer::FromEnvironment();
    // GTEST_SKIP returns from the test, so the server is not dereferenced below when the
    // environment names none.
    if (!server) GTEST_SKIP() << "TALLYVANE_TEST_FB_PASSWORD is not set: no Firebird server to read through";
    std::vector<FirmKey> firms = ReadFirms(server->prefix + Install().master.string(), server->login);
    std::sort(firms.begin(), firms.end());
    EXPECT_EQ(firms, ExpectedFirms(Install().data));
    const SagaFirm& firm = Install().data.firms.front();
    const auto census = RawQuery(server->prefix + Install().FirmDatabase(firm).string(), kCensus, server->login);
    EXPECT_EQ(census[0][0], std::to_string(firm.ledger.size()));
}

TEST_F(SagaInstallationBuilderTest, FirmDatabaseHoldsItsLetterheadSignaturesAndBooks) {
    for (const SagaFirm& firm : Install().data.firms) {
        SCOPED_TRACE(firm.name);
        const std::string database = Install().FirmDatabase(firm).string();

        const auto letterhead = RawQuery(database, kLetterhead);
        ASSERT_EQ(letterhead.size(), 1u);
        const SagaCompanyRecord& company = firm.company;
        EXPECT_EQ(letterhead[0][0], Lei(company.capital));
        EXPECT_EQ(letterhead[0][1], company.street);
        // Number and block come back blank-padded and are trimmed before comparing; street,
        // locality and county are compared exactly as read.
        EXPECT_EQ(Unpadded(letterhead[0][2]), company.number);
        EXPECT_EQ(Unpadded(letterhead[0][3]), company.block);
        EXPECT_EQ(letterhead[0][7], company.locality);
        EXPECT_EQ(letterhead[0][8], company.county);
        EXPECT_EQ(letterhead[0][10], company.admin_family_name);

        // Each report's lines in force, as the signature look-up reads them.
        std::map<std::string, std::string> expected_first_lines;
        // Mirrors the MAX in the query below: where several rows in force share a report code, the
        // greatest first line wins. A new map entry starts as an empty string, which is below any
        // text, so the first line found replaces it.
        for (const SagaSignatureRow& row : firm.signatures) {
            // Report codes may start with blanks, which the query trims too: two blanks and AB
            // give position 2 and so AB. The code must hold at least one other character, since
            // substr throws on npos.
            const std::string code = row.report.substr(row.report.find_first_not_of(' '));
            if (row.is_last && row.line1) expected_first_lines[code] = std::max(expected_first_lines[code], *row.line1);
        }
        for (const auto& [code, line1] : expected_first_lines) {
            const auto lines = RawQuery(database,
                                        "SELECT MAX(NULLIF(TRIM(SEMNATURA1), '')), MAX(NULLIF(TRIM(SEMNATURA2), '')), "
                                        "MAX(NULLIF(TRIM(SEMNATURA3), '')) FROM SEMNATURI WHERE TRIM(RAPORT) = '" +
                                            code + "' AND IS_LAST = 1");
            EXPECT_EQ(lines[0][0], line1) << code;
        }

        const auto census = RawQuery(database, kCensus);
        EXPECT_EQ(census[0][0], std::to_string(firm.ledger.size()));
        // A firm without ledger lines has no last date, which matches the null that MAX gives over
        // no rows.
        const auto last = firm.LastPostedDate();
        EXPECT_EQ(census[0][2], last ? std::optional(Iso(*last)) : std::nullopt);
    }
}

TEST_F(SagaInstallationBuilderTest, FreshnessCountsMatchTheFacts) {
    for (const SagaFirm& firm : Install().data.firms) {
        for (unsigned month = 1; month <= 3; ++month) {
            const year_month_day from = std::chrono::year{2024} / month / 1;
            // The last day is resolved by the calendar, so February 2024 ends on the 29th. Both
            // ends belong to the span, in the SQL as in the firm's own counts.
            const year_month_day to = std::chrono::year{2024} / std::chrono::month{month} / std::chrono::last;
            const std::string d1 = "DATE '" + Iso(from) + "'", d2 = "DATE '" + Iso(to) + "'";
            const std::string span = " WHERE data >= " + d1 + " AND data <= " + d2;
            // One row with three counts: ledger lines, validated documents and documents not
            // validated, purchases and sales added together. COALESCE keeps documents whose
            // VALIDAT is null in the third count; a bare comparison with null is neither true nor
            // false and would drop them from both.
            const auto counts =
                RawQuery(Install().FirmDatabase(firm).string(),
                         "SELECT (SELECT COUNT(*) FROM registru" + span + "), (SELECT COUNT(*) FROM intrari" + span +
                             " AND COALESCE(validat,'') = 'V') + (SELECT COUNT(*) FROM iesiri" + span +
                             " AND COALESCE(validat,'') = 'V'), (SELECT COUNT(*) FROM intrari" + span +
                             " AND COALESCE(validat,'') <> 'V') + (SELECT COUNT(*) FROM iesiri" + span +
                             " AND COALESCE(validat,'') <> 'V') FROM rdb$database");
            EXPECT_EQ(counts[0], (RawRow{std::to_string(firm.LedgerLinesIn(from, to)),
                                         std::to_string(firm.DocumentsIn(from, to, true)),
                                         std::to_string(firm.DocumentsIn(from, to, false))}))
                << firm.name << " month " << month;
        }
    }
}

//! What GETTVA answers for the firm on a day: its latest registration event
//! up to the day; before the first, the opposite of that one; without
//! any, its tax id.
std::string ExpectedVatStatus(const SagaFirm& firm, year_month_day day) {
    // Both are found in one pass, whatever the order of the events: the latest event up to the
    // day, and the earliest after it, which is used only when there is no former.
    const SagaVatEvent* latest = nullptr;
    const SagaVatEvent* first_later = nullptr;
    for (const SagaVatEvent& event : firm.vat_events) {
        // The search text leaves out the first letter so that it fits both "Inregistrare" at the
        // start and "inregistrare" after "Anulare". Events without a date or about something else,
        // such as VAT on collection, play no part.
        if (!event.date || event.text.find("nregistrare in scopuri de TVA") == std::string::npos) continue;
        // With >= the later in the list wins among events of one day, while the strict < below
        // keeps the first.
        if (*event.date <= day && (!latest || *event.date >= *latest->date)) latest = &event;
        if (*event.date > day && (!first_later || *event.date < *first_later->date)) first_later = &event;
    }
    // If the first event to come is a cancellation, the firm must have been registered until then.
    // With a single quarterly registration on 2024-02-01, the 15th of January gives 3 and the 1st
    // of February gives 2.
    if (!latest && first_later) return first_later->text.starts_with("Anulare") ? "1" : "3";
    if (latest && latest->text.ends_with("lunara")) return "1";
    if (latest && latest->text.ends_with("trimestriala")) return "2";
    // Reached by cancellations, and by registrations whose text ends in neither period.
    if (latest) return "3";
    return firm.cif.starts_with("RO") ? "1" : "3";
}

//! The ledger objects as the repositories read them: the chart with its
//! blank-padded codes, the tables only some firms have, the delimited
//! lower-case "an" of DC, and GETTVA.
TEST_F(SagaInstallationBuilderTest, FirmDatabaseHoldsTheLedgerObjects) {
    for (const SagaFirm& firm : Install().data.firms) {
        SCOPED_TRACE(firm.name);
        const std::string database = Install().FirmDatabase(firm).string();
        const auto chart =
            RawQuery(database, "SELECT cont, denumire, tip, blocat, cod_valuta FROM conturi ORDER BY cont");
        // Must stop the test on a mismatch, as the loop indexes both lists. The query orders by
        // code, so the firm's chart has to be in that order too.
        ASSERT_EQ(chart.size(), firm.chart.size());
        for (std::size_t i = 0; i < chart.size(); ++i) {
            EXPECT_EQ(chart[i][0]->size(), 20u) << "CHAR(20) pads the code";
            EXPECT_EQ(TrimEnd(chart[i][0]), firm.chart[i].code);
            EXPECT_EQ(chart[i][1], firm.chart[i].name);
        }
        const auto counts = RawQuery(database,
                                     "SELECT (SELECT COUNT(*) FROM clienti), (SELECT COUNT(*) FROM furnizori), "
                                     "(SELECT COUNT(*) FROM c_conf), (SELECT COUNT(*) FROM note_facturi), "
                                     "(SELECT COUNT(*) FROM note_facturi_val), (SELECT COUNT(*) FROM pvr), "
                                     "(SELECT SUM(suma) FROM registru WHERE id_cont_c = '%'), "
                                     "(SELECT SUM(suma) FROM registru WHERE cont_c = '%') FROM rdb$database");
        EXPECT_EQ(counts[0][0], std::to_string(firm.clients.size()));
        EXPECT_EQ(counts[0][1], std::to_string(firm.suppliers.size()));
        EXPECT_EQ(counts[0][2], firm.settings ? "1" : "0");
        EXPECT_EQ(counts[0][3], std::to_string(firm.settlements.size()));
        EXPECT_EQ(counts[0][4], std::to_string(firm.currency_settlements.size()));
        EXPECT_EQ(counts[0][5], std::to_string(firm.fixed_assets.size()));
        // A compound article's legs keep "%" in CONT_C and the supplier in
        // ID_CONT_C; its total line keeps "%" in ID_CONT_C as well.
        Bani resolved = 0, posted = 0;
        // For legs of 100.00 and 19.00 with a total line of 119.00, resolved gets only the total,
        // 119.00, while posted gets all three, 238.00. The two sums together show that the columns
        // CONT_C and ID_CONT_C were not mixed up.
        for (const SagaLedgerLine& line : firm.ledger) {
            resolved += line.ResolvedCredit() == "%" ? line.amount : 0;
            posted += line.credit_account == "%" ? line.amount : 0;
        }
        // SUM over no rows is null, not 0, so a zero total is expected as null.
        EXPECT_EQ(counts[0][6], resolved ? Lei(resolved) : std::nullopt);
        EXPECT_EQ(counts[0][7], posted ? Lei(posted) : std::nullopt);

        std::set<std::string> tables;
        // The comparison ignores the trailing blanks of the catalogue's names, but the strings
        // returned would still carry them, hence TRIM in the select list.
        for (const RawRow& row : RawQuery(database,
                                          "SELECT TRIM(rdb$relation_name) FROM rdb$relations WHERE "
                                          "rdb$relation_name IN ('EXPORT', 'INTRD', 'INTRARI_ASOC', 'DC', 'FB')")) {
            tables.insert(*row[0]);
        }
        EXPECT_EQ(tables.contains("EXPORT"), firm.tables.export_sales);
        EXPECT_EQ(tables.contains("INTRD"), firm.tables.currency_purchases);
        EXPECT_EQ(tables.contains("INTRARI_ASOC"), firm.tables.associated_purchases);
        EXPECT_EQ(tables.contains("DC"), firm.tables.revaluations);
        EXPECT_EQ(tables.contains("FB"), firm.tables.formulas);
        // The query may run only where DC exists, since naming a missing table fails. The MIN is
        // not compared; it is there to have the quoted column read.
        if (firm.tables.revaluations) {
            const auto saved = RawQuery(database, "SELECT COUNT(*), MIN(d.\"an\" * 12 + d.luna) FROM dc d");
            EXPECT_EQ(saved[0][0], std::to_string(firm.revaluations.size()));
        }
        EXPECT_EQ(RawQuery(database, "SELECT GETTVA(DATE '2024-01-15') FROM rdb$database")[0][0],
                  ExpectedVatStatus(firm, std::chrono::year{2024} / 1 / 15));
    }
}

//! The documents' lines, the VAT events and the functions over them, as the
//! VAT journals read them.
TEST_F(SagaInstallationBuilderTest, FirmDatabaseHoldsTheVatJournalObjects) {
    for (const SagaFirm& firm : Install().data.firms) {
        SCOPED_TRACE(firm.name);
        const std::string database = Install().FirmDatabase(firm).string();
        Bani purchase_lines = 0, sales_lines = 0, cash_vat = 0;
        for (const SagaDocument& document : firm.purchases) {
            for (const SagaDocumentLine& line : document.lines) purchase_lines += line.value;
            // Adds up the flags, which equals the count of rows with tvai = 1 only as long as a
            // flag is 0, 1 or absent.
            cash_vat += document.cash_vat.value_or(0);
        }
        for (const SagaDocument& document : firm.sales) {
            for (const SagaDocumentLine& line : document.lines) sales_lines += line.value;
        }
        const auto sums = RawQuery(database,
                                   "SELECT (SELECT SUM(valoare) FROM intr_det), (SELECT SUM(valoare) FROM ies_det), "
                                   "(SELECT COUNT(*) FROM intrari WHERE tvai = 1) FROM rdb$database");
        EXPECT_EQ(sums[0][0], purchase_lines ? Lei(purchase_lines) : std::nullopt);
        EXPECT_EQ(sums[0][1], sales_lines ? Lei(sales_lines) : std::nullopt);
        EXPECT_EQ(sums[0][2], std::to_string(cash_vat));

        const auto o_tva =
            RawQuery(database, "SELECT COUNT(*) FROM rdb$relations WHERE TRIM(rdb$relation_name) = 'O_TVA'");
        EXPECT_EQ(o_tva[0][0], firm.tables.vat_events ? "1" : "0");
        bool cash_vat_on = false;
        // Keeps the last fitting event in list order without comparing dates, so the events must
        // be listed by date. The ending fits applying and ceasing alike; only the exact text for
        // applying switches the regime on. The cut-off is the day passed to GETTVAINCASARE below.
        for (const SagaVatEvent& event : firm.vat_events) {
            if (event.date && *event.date <= std::chrono::year{2024} / 3 / 31 && event.text.ends_with("incasare"))
                cash_vat_on = event.text == "Aplica sistemul TVA la incasare";
        }
        EXPECT_EQ(RawQuery(database, "SELECT GETTVAINCASARE(DATE '2024-03-31') FROM rdb$database")[0][0],
                  cash_vat_on ? "1" : "0");
        // Days well before the ledger's months can fall ahead of a firm's first event, where the
        // answer is the opposite of that event.
        for (const year_month_day day : {std::chrono::year{2010} / 1 / 1, std::chrono::year{2020} / 6 / 30})
            EXPECT_EQ(RawQuery(database, "SELECT GETTVA(DATE '" + Iso(day) + "') FROM rdb$database")[0][0],
                      ExpectedVatStatus(firm, day));
    }
}

//! A firm may lack O_TVA and either function: then GETTVA answers from the
//! tax id, and a call of a missing function fails as Saga's own would.
TEST(SagaInstallationBuilder, VatRegimeObjectsOnlySomeFirmsHave) {
    // The first firm lacks only the events table, the second has the table but neither function,
    // so each gap is seen apart from the other.
    SagaInstallationData data;
    data.people = {{1, "", "Supervizor"}};
    for (int id = 1; id <= 2; ++id) {
        SagaFirm firm;
        firm.id = id;
        firm.code = "000" + std::to_string(id);
        firm.name = "Firma " + std::to_string(id);
        firm.cif = "RO14399840";
        data.firms.push_back(std::move(firm));
    }
    data.firms[0].tables.vat_events = false;
    data.firms[1].tables.vat_status = false;
    data.firms[1].tables.cash_vat_status = false;
    // The undated event tests that a null date is stored as null: COUNT(*) sees 2 rows,
    // COUNT(data) only 1.
    data.firms[1].vat_events = {{1, std::chrono::year{2024} / 2 / 1, "Inregistrare in scopuri de TVA trimestriala"},
                                {2, std::nullopt, "Anulare inregistrare in scopuri de TVA"}};
    // The data is moved into the fixture, so from here on the firms are read from the
    // installation.
    SagaFixture saga(std::move(data));
    const SagaInstallation& install = saga.Installation();
    const std::string first = install.FirmDatabase(install.data.firms[0]).string();
    const std::string second = install.FirmDatabase(install.data.firms[1]).string();
    // With no events to read, the RO prefix of the tax id gives 1, and VAT on collection is off.
    EXPECT_EQ(
        RawQuery(first, "SELECT GETTVA(DATE '2024-03-01'), GETTVAINCASARE(DATE '2024-03-01') FROM rdb$database")[0],
        (RawRow{"1", "0"}));
    EXPECT_EQ(RawQuery(second, "SELECT COUNT(*), COUNT(data) FROM o_tva")[0], (RawRow{"2", "1"}));
    EXPECT_ANY_THROW(RawQuery(second, "SELECT GETTVA(DATE '2024-03-01') FROM rdb$database"));
    EXPECT_ANY_THROW(RawQuery(second, "SELECT GETTVAINCASARE(DATE '2024-03-01') FROM rdb$database"));
}

// Compares the data in memory first and then what was written, so a difference that arises only
// while writing shows up as well. The explicit order by key is needed because SQL promises no row
// order without it.
TEST(SagaInstallationBuilder, SameSeedBuildsTheSameDatabases) {
    SagaFixture first(SmallOptions()), second(SmallOptions());
    EXPECT_EQ(first.Installation().data, second.Installation().data);
    const std::string totals = "SELECT * FROM registru ORDER BY pk";
    for (std::size_t i = 0; i < first.Installation().data.firms.size(); ++i) {
        // The first installation's firm also names the folder in the second, which holds because
        // equal data means equal codes.
        const SagaFirm& firm = first.Installation().data.firms[i];
        EXPECT_EQ(RawQuery(first.Installation().FirmDatabase(firm).string(), totals),
                  RawQuery(second.Installation().FirmDatabase(firm).string(), totals));
    }
    EXPECT_EQ(RawQuery(first.Installation().master.string(), kFirmList),
              RawQuery(second.Installation().master.string(), kFirmList));
}

// TIP_P depends on the product and BLOCAT on its own option. The fourth pairing, TIP_P together
// with BLOCAT, is what the shared installation has.
TEST(SagaInstallationBuilder, BuildsBothMasterKinds) {
    struct Case {
        FixtureProduct product;
        bool blocat;
        const char* tip_p_count;
    };
    for (const Case& c :
         {Case{FixtureProduct::ContabilitateFinanciara, false, "1"}, Case{FixtureProduct::PartidaSimpla, false, "0"},
          Case{FixtureProduct::PartidaSimpla, true, "0"}}) {
        SagaFixtureOptions options = SmallOptions();
        options.product = c.product;
        options.blocat_column = c.blocat;
        options.firms = 3;
        options.months = 1;
        const SagaFixture fixture(options);
        const std::string master = fixture.Installation().master.string();
        SCOPED_TRACE(std::string(c.tip_p_count) + (c.blocat ? " with BLOCAT" : " without BLOCAT"));
        EXPECT_EQ(RawQuery(master, kProductProbe), (std::vector<RawRow>{{c.tip_p_count}}));
        if (c.blocat) {
            EXPECT_EQ(RawQuery(master, kFirmList).size(), 3u);
        } else {
            EXPECT_THROW(RawQuery(master, kFirmList), std::runtime_error) << "no BLOCAT column";
        }
        EXPECT_EQ(RawQuery(master, kFirmListWithoutBlocat).size(), 3u);
        // What tells a restored firm database of Saga PS from one of Saga C:
        // APARTAMENT, and no INCH_CV.
        const bool single_entry = c.product == FixtureProduct::PartidaSimpla;
        for (const SagaFirm& firm : fixture.Installation().data.firms) {
            EXPECT_EQ(RawQuery(fixture.Installation().FirmDatabase(firm).string(),
                               "SELECT (SELECT COUNT(*) FROM rdb$relations WHERE TRIM(rdb$relation_name) = "
                               "'APARTAMENT'), (SELECT COUNT(*) FROM rdb$relations WHERE TRIM(rdb$relation_name) = "
                               "'INCH_CV') FROM rdb$database"),
                      (std::vector<RawRow>{{single_entry ? "1" : "0", single_entry ? "0" : "1"}}))
                << firm.name;
        }
    }
}

//! Saga PS databases compute their receipts-and-payments register in
//! REGISTRU_IP; Saga C databases have no such procedure.
TEST(SagaInstallationBuilder, SingleEntryFirmsHaveTheirRegisterProcedure) {
    // Two months are generated but only February is asked for, so January's lines show that the
    // procedure keeps to its date range.
    SagaFixtureOptions options = SmallOptions();
    options.product = FixtureProduct::PartidaSimpla;
    options.firms = 2;
    options.months = 2;
    const SagaFixture fixture(options);
    const year_month_day from = std::chrono::year{2024} / 2 / 1, to = std::chrono::year{2024} / 2 / 29;
    for (const SagaFirm& firm : fixture.Installation().data.firms) {
        SCOPED_TRACE(firm.name);
        int expected = 0;
        Bani cash_in = 0;
        auto treasury = [](const std::string& account) {
            return account.starts_with("531") || account.starts_with("512");
        };
        for (const SagaLedgerLine& line : firm.ledger) {
            if (line.date < from || to < line.date) continue;
            // One register row per ledger line that touches cash or bank on either side; a
            // transfer between 531 and 512 touches both and still counts once.
            if (treasury(line.ResolvedDebit()) || treasury(line.ResolvedCredit())) ++expected;
            // Only the debit side of 531 is cash coming in, so money drawn from the bank into cash
            // is included.
            if (line.ResolvedDebit().starts_with("531")) cash_in += line.amount;
        }
        const auto rows =
            RawQuery(fixture.Installation().FirmDatabase(firm).string(),
                     "SELECT nr_crt, data, ndp, explicatie, explicatie_ext, inc_n, inc_b, plati_n, plati_b, tip_o, "
                     "tip_o_den FROM REGISTRU_IP(DATE '2024-02-01', DATE '2024-02-29')");
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(expected));
        Bani read_cash_in = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The query has no ORDER BY, so this checks that the procedure itself returns its rows
            // numbered from 1 without gaps.
            EXPECT_EQ(rows[i][0], std::to_string(i + 1));
            // The amount is turned back into bani from its text, which must be present and have
            // two decimals: 1234.56 gives 1234 * 100 + 56 = 123456. Whole numbers keep the sum
            // exact.
            const std::string& inc_n = *rows[i][5];
            read_cash_in +=
                std::stoll(inc_n.substr(0, inc_n.find('.'))) * 100 + std::stoll(inc_n.substr(inc_n.find('.') + 1));
        }
        EXPECT_EQ(read_cash_in, cash_in);
    }
    // The options' default product keeps double-entry books, so the call must fail for want of the
    // procedure.
    SagaFixtureOptions double_entry = SmallOptions();
    double_entry.firms = 1;
    double_entry.months = 1;
    const SagaFixture saga_c(double_entry);
    EXPECT_THROW(RawQuery(saga_c.Installation().FirmDatabase(saga_c.Installation().data.firms[0]).string(),
                          "SELECT nr_crt FROM REGISTRU_IP(DATE '2024-01-01', DATE '2024-01-31')"),
                 std::runtime_error);
}

TEST(SagaInstallationBuilder, ClientFolderNamesTheInstallationOnItsServer) {
    SagaFixtureOptions options = SmallOptions();
    options.firms = 1;
    // The client folder does not depend on the books, so no months are generated.
    options.months = 0;
    options.client_server = true;
    const SagaFixture fixture(options);
    const SagaInstallation& install = fixture.Installation();
    ASSERT_TRUE(install.client_folder);
    EXPECT_EQ(*install.client_folder, fixture.Folder() / "saga-client");
    EXPECT_TRUE(std::filesystem::is_directory(*install.client_folder / "FreeTab"));
    std::ifstream configcs(*install.client_folder / "configcs.txt");
    std::string first_line;
    std::getline(configcs, first_line);
    // The line is written with a Windows ending; getline removes only the line feed, so the
    // carriage return is still there.
    EXPECT_EQ(first_line, install.server_form + "\r");
}

TEST(SagaInstallationBuilder, RefusesAFolderThatIsNotEmpty) {
    TempFolder folder;
    // The stream is a temporary and closes at the end of this statement, so the file is on disk
    // before Build looks at the folder.
    std::ofstream(folder.Path() / "something.txt") << "x";
    EXPECT_THROW(SagaInstallationBuilder(SmallOptions()).Build(folder.Path()), std::invalid_argument);
    // The refusal must come before anything is written, or a folder in use would be left with a
    // stray master database.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "config.fdb"));
}

}  // namespace
}  // namespace tallyvane::testing
