// Invoices of more than a billion lei in the VAT journals, whose amount
// columns and legends widen to hold them: drawn and read back as a reader
// would, every figure prints whole and at the size of the rest of its table.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/models/report_signatures.h"
#include "core/output/pdf/pdf_document.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/tax/facturi_vanzare_generator.h"
#include "core/reports/tax/jurnal_cumparari_generator.h"
#include "core/repositories/tax/factura_vanzare_row.h"
#include "core/repositories/tax/jurnal_cumparari_row.h"
#include "testing/files/pdf_figure_sizes.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/rendered_case.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using ::testing::ElementsAre;

// Takes the amount in hundredths, so large figures stay exact: 1234567890123 becomes
// 12345678901.23.
Decimal Lei(std::int64_t bani) { return Decimal::FromScaled(bani, 2); }

// The period is March 2025, the month in which both row makers date their invoices.
ReportHeading Heading() {
    return testing::LargeFirmHeading(std::chrono::year{2025} / 3 / 1, std::chrono::year{2025} / 3 / 31);
}

//! Twenty sales invoices of a billion lei and more at 21 %, the wide
//! journal's under VAT on receipt, half collected.
std::vector<repositories::FacturaVanzareRow> Sales(bool on_receipt) {
    std::vector<repositories::FacturaVanzareRow> rows;
    // The counter also serves as the day of March, so more than 31 rows would give dates that do
    // not exist.
    for (int i = 1; i <= 20; ++i) {
        repositories::FacturaVanzareRow row;
        row.invoice_id = row.source_document_id = i;
        row.invoice_number = "FV" + std::to_string(20250000 + i);
        row.invoice_type = "F";
        row.invoice_date = std::chrono::year{2025} / 3 / static_cast<unsigned>(i);
        row.customer_name = "Distribuitor Regional Nr. " + std::to_string(i) + " SRL";
        row.customer_cif = "RO" + std::to_string(12345670 + i);
        // Adding i makes the last digits differ from row to row, so a figure can be told from its
        // neighbours: row 1 has 12345678901.24 and row 2 has 12345678901.25. The whole base sits
        // in the 21% column, which therefore is as wide as the total base.
        row.net_base = row.net_base21 = Lei(1234567890123 + i);
        // Starts from about 21% of the base, 2592592569.25, and moves by the same i, so it is
        // close to the rate but not computed from it.
        row.vat_amount = row.vat21 = Lei(259259256925 + i);
        // Added up and not typed in, so it agrees with its parts: in row 1, 12345678901.24 +
        // 2592592569.26 = 14938271470.50.
        row.total = row.net_base + row.vat_amount;
        row.is_tva_incasare = on_receipt;
        // Without VAT on receipt these amounts keep their defaults, and the plain journal is drawn
        // from the rest.
        if (on_receipt) {
            row.baza_exigibil = Lei(617283945061 + i);
            row.tva_exigibil = Lei(129629628462 + i);
            // The open part is what is left of the base, so the two parts add up to it exactly
            // whatever the rounding of the half. In row 1 both are 6172839450.62.
            row.baza_neexigibil = row.net_base - row.baza_exigibil;
            row.tva_neexigibil = row.vat_amount - row.tva_exigibil;
            // What was paid is the collected base with its VAT: 6172839450.62 + 1296296284.63 =
            // 7469135735.25 in row 1.
            row.total_platit = row.baza_exigibil + row.tva_exigibil;
        }
        rows.push_back(row);
    }
    return rows;
}

//! Twenty purchase invoices of a billion lei and more at 21 %.
std::vector<repositories::JurnalCumparariRow> Purchases() {
    std::vector<repositories::JurnalCumparariRow> rows;
    for (int i = 1; i <= 20; ++i) {
        repositories::JurnalCumparariRow row;
        row.invoice_id = i;
        row.invoice_type = "F";
        row.invoice_number = "F" + std::to_string(770000 + i);
        row.invoice_date = std::chrono::year{2025} / 3 / static_cast<unsigned>(i);
        row.partner_name = "Furnizor de echipamente industriale Nr. " + std::to_string(i) + " SA";
        row.cif = "RO" + std::to_string(22345670 + i);
        row.net_base = row.net_base21 = Lei(1234567890123 + i);
        // Here the 21% VAT goes into the deductible field, the purchase row's counterpart of vat21
        // in the sales rows.
        row.vat_amount = row.vat21_deductible = Lei(259259256925 + i);
        row.total = row.net_base + row.vat_amount;
        row.lines21 = 1;
        // One slice carries the whole invoice, so the sums under its code equal the invoice's own
        // base and VAT. The fields are code, rate, base and VAT.
        row.operation_by_code = {{"24", 21, row.net_base, row.vat_amount}};
        rows.push_back(std::move(row));
    }
    return rows;
}

using Case = testing::RenderedCase;

// Empty on purpose: it only ties the parameter type to the suite, and each case brings its own
// drawing function.
class FittedAmountsTest : public ::testing::TestWithParam<Case> {};

TEST_P(FittedAmountsTest, EveryFigurePrintsWholeAtItsTablesSize) {
    // Declared before the path and alive to the end of the test, so the rendered file can still be
    // read when the figures are checked.
    const testing::ScratchFolder folder;
    const auto path = testing::Rendered(GetParam(), folder);
    // FigureProblems returns a list, and comparing it with an empty one makes a failure print the
    // problems themselves.
    EXPECT_THAT(testing::FigureProblems(path), ElementsAre());
}

// Each case is a name and a function that draws into the given document; the same test body then
// serves all three journals.
INSTANTIATE_TEST_SUITE_P(Journals, FittedAmountsTest,
                         ::testing::Values(Case{"facturi",
                                                [](output::PdfDocument& document) {
                                                    FacturiVanzareGenerator::BuildPdf(document, Heading(), Sales(false),
                                                                                      {}, std::nullopt);
                                                }},
                                           Case{"facturi_tva_incasare",
                                                [](output::PdfDocument& document) {
                                                    // The same invoices as in the case above, now with
                                                    // the collected and open amounts filled, so more
                                                    // columns have to hold figures of this size.
                                                    FacturiVanzareGenerator::BuildPdf(document, Heading(), Sales(true),
                                                                                      {}, std::nullopt);
                                                }},
                                           Case{"jc",
                                                [](output::PdfDocument& document) {
                                                    // The pages are made from the rows as they are drawn.
                                                    static const std::vector<repositories::JurnalCumparariRow> rows =
                                                        Purchases();
                                                    // The rows are static so that they outlive this
                                                    // function: pages may still be drawn from them after
                                                    // it returns, and a local vector would be gone by
                                                    // then.
                                                    JurnalCumparariGenerator::BuildPdf(document, Heading(), rows, {});
                                                }}),
                         testing::RenderedCaseName);

}  // namespace
}  // namespace tallyvane::reports
