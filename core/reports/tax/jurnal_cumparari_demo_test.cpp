/*
 * Generates the purchase journal as a PDF for the firms of two fixture installations and reads the
 * printed totals back from its text. The expected figures come from the same three repository
 * reads, ordered by ReportOrder and split by LinesOf, so the test checks that the printed totals
 * agree with the lines and with each other, not that the split itself is right.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/tax/jurnal_cumparari_generator.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/tax/jurnal_cumparari_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/ledger/alfa_comert_books.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/ledger_test_files.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::JurnalCumparariRow;
using G = JurnalCumparariGenerator;
using std::chrono::year;

//! The eight amounts of the journal's lines, in the order of its total row.
std::vector<Decimal> Sums(std::span<const JurnalCumparariRow> rows) {
    std::vector<Decimal> sums(8);
    std::int32_t number = 1;
    for (const JurnalCumparariRow& row : rows) {
        for (const JurnalCumparariLine& line : G::LinesOf(row, number)) {
            const JournalSplitLine& l = line.line;
            // The order must be that of the amount columns in LineColumns, because the result is
            // compared with the printed total position by position. The array needs as many
            // entries as sums, whose size bounds the loop.
            const Decimal amounts[] = {l.total,     l.baza,     l.tva,         l.total_platit,
                                       l.exig_baza, l.exig_tva, l.neexig_baza, l.neexig_tva};
            for (std::size_t i = 0; i < sums.size(); ++i) sums[i] += amounts[i];
            ++number;
        }
    }
    return sums;
}

//! The demo's two installations (scripts/demo), a year of books each: for
//! every firm, the journal of the year prints a total that adds up its
//! lines, and a recapitulation whose total holds the same amounts.
TEST(JurnalCumparariDemoFirmsTest, TotalsAddUpTheLinesAndAgreeWithTheRecapitulation) {
    const auto options = [](std::uint64_t seed, int firms, testing::FixtureProduct product) {
        return testing::SagaFixtureOptions{
            .seed = seed, .firms = firms, .months = 12, .year = 2025, .product = product, .blocat_column = true};
    };
    for (const auto& demo : {options(1001, 24, testing::FixtureProduct::ContabilitateFinanciara),
                             options(1002, 6, testing::FixtureProduct::PartidaSimpla)}) {
        const testing::SagaFixture saga(demo);
        repositories::test::TestConnectionProvider provider;
        repositories::JurnalCumparariRepository repository(provider);
        repositories::SignaturesRepository signatures(provider);
        // Pdf is the one format asked for, which is why a single file is expected below.
        const ReportFileWriter writer(std::vector<std::string>{"Pdf"}, std::make_shared<PdfReportWriter>());
        JurnalCumparariGenerator generator(repository, signatures, writer);
        const testing::ScratchFolder folder;
        const auto from = year{2025} / 1 / 1;
        const auto to = year{2025} / 12 / 31;
        int with_purchases = 0;
        for (std::size_t i = 0; i < saga.Installation().data.firms.size(); ++i) {
            const models::FirmInfoPtr firm = testing::FirmAt(saga.Installation(), i);
            SCOPED_TRACE(firm->name);
            const ReportRequest request{.firm = firm, .from = from, .to = to, .report_key = "jc"};
            const ReportResult result = generator.Generate(request, (folder.Path() / firm->code).string(), {});
            // An assertion, not an expectation, since the lines below open the first file; a
            // failure ends the test for the remaining firms too.
            ASSERT_EQ(result.status, ReportStatus::Succeeded) << result.error.value_or("");
            ASSERT_EQ(result.files.size(), 1u);

            const std::vector<JurnalCumparariRow> rows =
                G::ReportOrder(repository.Get(*firm, from, to, {}), repository.GetIntraCommunity(*firm, from, to, {}),
                               repository.GetAsociere(*firm, from, to, {}));
            EXPECT_EQ(result.row_count, static_cast<std::int32_t>(rows.size()));
            const auto totals = testing::PrintedAmounts(testing::PdfText(result.files[0]), "TOTAL");
            // Stands before the check for empty rows: a firm without purchases must still print a
            // total row, with zeros.
            ASSERT_FALSE(totals.empty());
            // Printed to the ban: a line of VAT on receipt may carry a third decimal.
            std::vector<Decimal> sums = Sums(rows);
            // The sum is rounded, not the lines. Three lines of 1.005 add up to 3.015 and print as
            // 3.02, while rounding them first would give 3.03.
            for (Decimal& sum : sums) sum = sum.Round(2, common::RoundingMode::AwayFromZero);
            EXPECT_EQ(totals[0], sums);
            // Without invoices the recapitulation is not checked, only the journal's own total.
            if (rows.empty()) continue;
            ++with_purchases;
            ASSERT_GE(totals.size(), 2u);
            // The recapitulation: total, base, VAT, paid, exigible and outstanding base and VAT.
            EXPECT_EQ(totals[1], totals[0]);
        }
        // Fails if no firm of the installation had purchases, as the recapitulation would then
        // have gone unchecked.
        EXPECT_GT(with_purchases, 0);
    }
}

}  // namespace
}  // namespace tallyvane::reports
