/*
 * Checks the detailed statement at two levels. The first tests feed hand-made entries straight to
 * SectionRank and Arrange, so order, filtering and totals are pinned without a database. The last
 * one runs Get on the sample income-tax books and compares the sections with the expected list,
 * then tries a span without entries and a firm for which Get must fail.
 */
#include "core/repositories/tax/situatie_impozit_detaliata_repository.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/ledger/income_tax_test_books.h"

namespace tallyvane::repositories {
namespace {

using namespace std::chrono;
using common::Decimal;
using Raw = SituatieImpozitDetaliataRepository::RawDetail;

// Builds an entry whose document number, description and ordinal all come from pk, so an assertion
// on one of them identifies the entry. The source is the same throughout, which makes the replaced
// source of amortisation stand out.
Raw Entry(std::optional<std::string> code, std::optional<std::string> tip, year_month_day day, int pk,
          const char* amount) {
    Raw raw;
    raw.code = std::move(code);
    raw.tip = std::move(tip);
    raw.date = data::Midnight(day);
    raw.document_number = "D" + std::to_string(pk);
    raw.description = "entry " + std::to_string(pk);
    raw.source = "Casa lei";
    raw.amount = Decimal::Parse(amount);
    raw.ordinal = pk;
    return raw;
}

TEST(SituatieImpozitDetaliataRepository, SectionRankFollowsThePrintedOrderOfTheKnownCategories) {
    // The lower-case "venit impozabil" gets 4, not 3, which pins the exact comparison; a missing
    // category ranks with the unknown ones.
    const std::pair<std::optional<std::string_view>, int> cases[] = {
        {"Chelt. deductibile", 0}, {"Chelt. protocol", 1}, {"Chelt. nedeductibile", 2}, {"Venit impozabil", 3},
        {"venit impozabil", 4},    {"Diverse", 4},         {std::nullopt, 4},
    };
    for (const auto& [tip, rank] : cases) EXPECT_EQ(SituatieImpozitDetaliataRepository::SectionRank(tip), rank);
}

TEST(SituatieImpozitDetaliataRepository, ArrangesEntriesIntoSectionsByRankThenText) {
    // The input is deliberately out of order in category, date and key, so a correct result cannot
    // come from merely keeping the order received.
    const std::vector<Raw> raw = {
        Entry("V1", "Venit impozabil", 2024y / March / 5, 9, "1000"),
        Entry("D1", "Chelt. deductibile", 2024y / March / 5, 8, "40"),
        Entry("xXx", std::nullopt, 2024y / March / 1, 3, "15"),  // amortisation, though TIP_O lacks it
        Entry("Z1", "b altele", 2024y / February / 1, 1, "1"),
        Entry("Z2", "Altele", 2024y / February / 1, 2, "2"),
        Entry("Z3", "Venituri scutite", 2024y / February / 1, 4, "3"),
        Entry("N1", std::nullopt, 2024y / February / 1, 5, "99"),  // no category: listed nowhere
        Entry("N2", " ", 2024y / February / 1, 6, "98"),
        Entry("D1", "Chelt. deductibile", 2024y / March / 5, 7, "60"),
    };
    const auto sections = SituatieImpozitDetaliataRepository::Arrange(raw);
    std::vector<std::string> tips;
    for (const auto& section : sections) tips.push_back(section.tip);
    // The last three share rank 4 and follow byte order, where capitals precede small letters: "b
    // altele" therefore comes after "Venituri scutite".
    EXPECT_EQ(tips, (std::vector<std::string>{"Chelt. deductibile", "Venit impozabil", "Altele", "Venituri scutite",
                                              "b altele"}));

    const auto& deductible = *sections[0].rows;
    // This is an ASSERT because the lines below index three rows and must not run on a shorter
    // list.
    ASSERT_EQ(deductible.size(), 3u);
    // Entry 3 leads by its date, 1 March against 5 March, not because it is amortisation.
    EXPECT_EQ(deductible[0].ordinal, 3);
    EXPECT_EQ(deductible[0].bucket, "Chelt. deductibile");
    EXPECT_EQ(deductible[0].description, "Amortizare deductibilă");
    EXPECT_EQ(deductible[0].source, "Amortizare");
    // The code keeps the letter case it was read with, while the description and source are
    // replaced by fixed texts.
    EXPECT_EQ(deductible[0].operation_code, "xXx");
    EXPECT_EQ(deductible[1].ordinal, 7);  // one date: by key, whatever the order received
    EXPECT_EQ(deductible[2].ordinal, 8);
    EXPECT_EQ(deductible[2].description, "entry 8");
    EXPECT_EQ(deductible[2].source, "Casa lei");
    // 15 of amortisation plus 60 and 40 make 115, so the relabelled entry counts in the section's
    // total.
    EXPECT_EQ(sections[0].total, Decimal(115));
    EXPECT_EQ(sections[1].total, Decimal(1000));

    EXPECT_TRUE(SituatieImpozitDetaliataRepository::Arrange({}).empty());
}

TEST(SituatieImpozitDetaliataBooks, ListsTheSpansEntriesBySectionWithTheirCashOrBankAccount) {
    const testing::SagaFixture saga(test::IncomeTaxBooks());
    const auto& installation = saga.Installation();
    test::TestConnectionProvider provider;
    const SituatieImpozitDetaliataRepository repository(provider);
    const auto data = repository.Get(*test::FirmOf(installation, installation.data.firms[0]), test::Ymd(2024, 1, 1),
                                     test::Ymd(2024, 6, 30), {});
    EXPECT_EQ(data.summary.Tax(), Decimal(575));

    // Holds the fields compared per row, together with the section they were found in; the
    // defaulted equality lets the whole listing be checked in one assertion that covers order as
    // well as content.
    struct Listed {
        std::string section;
        std::optional<std::string> code;
        std::optional<std::string> description;
        std::optional<std::string> source;
        bool operator==(const Listed&) const = default;
    };
    std::vector<Listed> listed;
    for (const auto& section : data.sections) {
        Decimal sum;
        for (const auto& row : *section.rows) {
            listed.push_back({section.tip, row.operation_code, row.description, row.source});
            // The sum is rebuilt from the published rows, which shows that each total still
            // matches its list after the rows were moved.
            sum += row.amount;
            EXPECT_EQ(row.bucket, section.tip);
        }
        EXPECT_EQ(section.total, sum) << section.tip;
    }
    // The order is significant: sections by rank then text, rows by date then key. Amortisation
    // closes its section here, whereas it opened it in the test above, since its date and key
    // alone decide its place.
    const std::vector<Listed> expected = {
        // Debit on the bank, credit on the cash: the bank names the source.
        {"Chelt. deductibile", "C01", "Materiale", "Cont curent"},
        {"Chelt. deductibile", "C04", "Chirie", "Cont curent"},             // the trailing blank is gone
        {"Chelt. deductibile", "C01", "Materiale de bază", "Cont curent"},  // pk 7 before pk 8
        {"Chelt. deductibile", "C01", "Materiale mărunte", "Casa în lei"},
        {"Chelt. deductibile", "xXx", "Amortizare deductibilă", "Amortizare"},
        {"Chelt. protocol", "C02", "Masă de protocol", "Casa în lei"},
        {"Chelt. nedeductibile", "C03", "Amendă", "Casa în lei"},
        {"Venit impozabil", "V01", "Încasare servicii", "Cont curent"},
        {"Altele", "D01", "Diverse", "Casa în lei"},
        {"Altele", "D02", "Alte diverse", "Casa în lei"},
        {"Venituri scutite", "Z01", "Dobândă", "Cont curent"},
    };
    EXPECT_EQ(listed, expected);
    // A section's total is the plain sum of its register entries; the non-deductible share of
    // partly deductible purchases affects the summary's figures and is not taken off here.
    EXPECT_EQ(data.sections[0].total, Decimal::Parse("4260.00"));

    // A span without entries is no error: the firm's percentages are still found, and the
    // statement simply has no sections.
    const auto empty = repository.Get(*test::FirmOf(installation, installation.data.firms[0]), test::Ymd(2023, 1, 1),
                                      test::Ymd(2023, 12, 31), {});
    EXPECT_TRUE(empty.sections.empty());
    // Only the base type is checked, so the assertion does not depend on the message's wording.
    EXPECT_THROW(repository.Get(*test::FirmOf(installation, installation.data.firms[1]), test::Ymd(2024, 1, 1),
                                test::Ymd(2024, 12, 31), {}),
                 std::exception);
}

}  // namespace
}  // namespace tallyvane::repositories
