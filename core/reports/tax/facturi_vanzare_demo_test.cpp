// The sales journal over the demo installation (scripts/demo's Saga C books):
// in every firm and quarter, what the journal's lines add up to is what its
// invoices hold and what its VAT recapitulation shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/tax/facturi_vanzare_generator.h"
#include "core/repositories/tax/facturi_vanzare_repository.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::FacturaVanzareRow;

//! The seven amounts a journal line, an invoice and a legend line share.
struct Sums {
    Decimal baza, tva, total_platit, exig_baza, exig_tva, neexig_baza, neexig_tva;

    // Takes journal lines and legend lines alike, since both name these seven amounts the same
    // way.
    template <class T>
    void Add(const T& item) {
        baza += item.baza;
        tva += item.tva;
        total_platit += item.total_platit;
        exig_baza += item.exig_baza;
        exig_tva += item.exig_tva;
        neexig_baza += item.neexig_baza;
        neexig_tva += item.neexig_tva;
    }
    // Invoices name the same amounts differently, so this maps them by hand: net_base counts as
    // baza, baza_exigibil as exig_baza.
    void AddRow(const FacturaVanzareRow& row) {
        baza += row.net_base;
        tva += row.vat_amount;
        total_platit += row.total_platit;
        exig_baza += row.baza_exigibil;
        exig_tva += row.tva_exigibil;
        neexig_baza += row.baza_neexigibil;
        neexig_tva += row.tva_neexigibil;
    }
    // Compares all seven amounts exactly, with no rounding tolerance.
    bool operator==(const Sums&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints the seven amounts when a
// comparison fails, in the order they are declared.
void PrintTo(const Sums& sums, std::ostream* out) {
    *out << sums.baza.ToString() << " / " << sums.tva.ToString() << " / " << sums.total_platit.ToString() << " / "
         << sums.exig_baza.ToString() << " / " << sums.exig_tva.ToString() << " / " << sums.neexig_baza.ToString()
         << " / " << sums.neexig_tva.ToString();
}

TEST(FacturiVanzareDemoTest, TheJournalsTotalsAreItsInvoicesAndItsRecapitulation) {
    // As scripts/demo makes its Saga C installation.
    const testing::SagaFixture saga({.seed = 1001, .firms = 24, .months = 12, .year = 2025});
    repositories::test::TestConnectionProvider provider;
    const repositories::FacturiVanzareRepository repository(provider);

    // Counted over all firms and quarters, to show at the end that the comparisons had something
    // to compare.
    int invoices = 0;
    int cash_vat = 0;
    int foreign = 0;
    for (const testing::SagaFirm& data : saga.Installation().data.firms) {
        const models::FirmInfoPtr firm = repositories::test::FirmOf(saga.Installation(), data);
        for (unsigned quarter = 0; quarter < 4; ++quarter) {
            // Quarter 1, the second, gives 1 * 3 + 1 = 4 and so 1 April; below, 1 * 3 + 3 = 6
            // gives the last day of June.
            const std::chrono::year_month_day from = std::chrono::year{2025} / (quarter * 3 + 1) / 1;
            const std::chrono::year_month_day to =
                std::chrono::year{2025} / std::chrono::month{quarter * 3 + 3} / std::chrono::last;
            SCOPED_TRACE(data.code + " T" + std::to_string(quarter + 1));
            // The same four reads and the same merge that Generate uses, so the test sees the rows
            // the report would print.
            const std::vector<FacturaVanzareRow> rows = FacturiVanzareGenerator::ReportOrder(
                repository.Get(*firm, from, to, {}), repository.GetReverseChargeSelfInvoices(*firm, from, to, {}),
                repository.GetExportInvoices(*firm, from, to, {}),
                repository.GetArt307ReverseChargeSelfInvoices(*firm, from, to, {}));
            // Fresh sums for each firm and quarter, so that a difference in one cannot be
            // cancelled by the opposite difference in another.
            Sums journal, invoice_sums, legend;
            for (const FacturaVanzareRow& row : rows) {
                invoice_sums.AddRow(row);
                for (const JournalSplitLine& line : FacturiVanzareGenerator::SplitLines(row)) {
                    journal.Add(line);
                    EXPECT_EQ(line.total, line.baza + line.tva) << row.invoice_id;
                }
                ++invoices;
                if (row.is_tva_incasare) ++cash_vat;
                // Cash-accounting invoices without rate splits take another path in
                // ToLegendInvoice: they are not marked as CashVat.
                if (row.is_tva_incasare && row.cash_vat_rate_splits.empty()) ++foreign;
            }
            // The legend is built from the whole quarter at once, not invoice by invoice, as in
            // the report.
            for (const VatLegendLine& line : FacturiVanzareGenerator::Legend(rows)) legend.Add(line);
            EXPECT_EQ(journal, invoice_sums);
            EXPECT_EQ(legend, journal);
        }
    }
    // The demo books hold what the journal is about.
    EXPECT_GT(invoices, 100);
    // Without such invoices the due and not-yet-due sums would hardly be put to the test.
    EXPECT_GT(cash_vat, 0) << "some firms apply VAT on receipt";
    RecordProperty("invoices", invoices);
    // Recorded for information only; no count is required.
    RecordProperty("cash_vat_without_splits", foreign);
}

}  // namespace
}  // namespace tallyvane::reports
