/*
 * Checks how non-deductible VAT and its base are worked out per invoice, grouped by code and
 * printed in the PDF. Invoice builds a plain row and CashVat turns such a row into one under VAT
 * on receipt, so a test case is often one call wrapped in the other. The first tests call the
 * generator's calculations directly. The PDF tests send the same kind of rows through the summary,
 * the section and a saved file, then search the text read back from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/output/pdf/pdf_section.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/tax/jurnal_cumparari_generator.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/temp_folder_test.h"
#include "testing/ledger/ledger_test_files.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::CashVatRateSplit;
using repositories::JurnalCumparariRow;
using G = JurnalCumparariGenerator;
using std::chrono::year;

// Amounts are given as text so that values such as 189.995 or 405.055 reach the rounding code
// exactly; a binary double could fall just below the half cent and round the other way.
Decimal D(const char* text) { return Decimal::Parse(text); }

//! An ordinary invoice at 19 % with `vat` non-deductible of `vat_total`, coded `tip_ded`.
JurnalCumparariRow Invoice(int id, const char* base, const char* vat_total, const char* non_deductible_vat,
                           const char* non_deductible_base, std::optional<std::string> tip_ded) {
    JurnalCumparariRow row;
    row.invoice_id = id;
    row.invoice_type = "F";
    // The id doubles as the day of the month, so it must be a valid day in March. Different ids
    // give different dates, which lets a test find an invoice's printed row by its date.
    row.invoice_date = year{2025} / 3 / static_cast<unsigned>(id);
    row.partner_name = "Furnizor " + std::to_string(id);
    row.cif = "RO12345678901234";
    // The whole base sits in the 19 % group, so the total base and the group's base are the same
    // amount.
    row.net_base = row.net_base19 = D(base);
    row.vat_amount = D(vat_total);
    row.vat19_non_deductible = D(non_deductible_vat);
    // The deductible part is the remainder, so the two parts add up to the invoice's VAT: 38.00
    // with 19.00 non-deductible leaves 19.00.
    row.vat19_deductible = row.vat_amount - row.vat19_non_deductible;
    row.total = row.net_base + row.vat_amount;
    row.non_deductible_base = D(non_deductible_base);
    row.tip_ded = std::move(tip_ded);
    row.lines19 = 1;
    return row;
}

//! The invoice under VAT on receipt: its 19 % group's VAT `split_vat`, of which `exigible` became exigible.
JurnalCumparariRow CashVat(JurnalCumparariRow row, const char* split_vat, const char* exigible) {
    row.is_tva_incasare = true;
    // The split takes its base from the row, so the row must already carry its 19 % amounts, as
    // one from Invoice does. The row is taken by value and the caller's copy stays an ordinary
    // invoice.
    row.cash_vat_rate_splits = {CashVatRateSplit{.rate = 19, .baza = row.net_base19, .tva = D(split_vat)}};
    // The exigible VAT is set on the invoice, not on the split. The realised fraction is this
    // amount over the split's VAT: 95.00 of 190.00 gives 0.5.
    row.tva_exigibil = D(exigible);
    return row;
}

// An ordinary invoice counts in full, a cash-VAT one by its realised fraction. At 0.5, 19.00 of
// VAT becomes 9.50 and a base of 100.01 becomes 50.005, printed as 50.01. In the 189.995 case the
// plain quotient would also round to 19.00 and 100.00, so the fraction check is what proves the
// step up to 1. With no split VAT there is nothing to divide by and the result is 0.
TEST(JurnalCumparariNonDeductibleTest, CashVatInvoicesReportOnlyTheirRealisedShare) {
    struct Case {
        const char* name;
        JurnalCumparariRow row;
        const char* fraction;
        const char* vat;
        const char* base;
    };
    const std::vector<Case> cases = {
        {"ordinary: in full", Invoice(1, "100.00", "19.00", "19.00", "100.00", "I"), "1", "19.00", "100.00"},
        {"half paid: half of each, rounded away from zero",
         CashVat(Invoice(2, "1000.00", "190.00", "19.00", "100.01", "I"), "190.00", "95.00"), "0.5", "9.50", "50.01"},
        {"within 0.01 of the split: in full",
         CashVat(Invoice(3, "1000.00", "190.00", "19.00", "100.00", "I"), "190.00", "189.995"), "1", "19.00", "100.00"},
        {"no split VAT: nothing", CashVat(Invoice(4, "1000.00", "190.00", "19.00", "100.00", "I"), "0", "0"), "0", "0",
         "0"},
        {"a third paid: unrounded fraction, rounded amounts",
         CashVat(Invoice(5, "300.00", "57.00", "57.00", "300.00", "I"), "57.00", "19.00"), nullptr, "19.00", "100.00"},
    };
    for (const Case& c : cases) {
        // 19.00 of 57.00 is a third, which has no exact decimal form, so that case leaves the
        // fraction out and checks the amounts. They still show that the fraction is not rounded
        // first: 0.33 of 57.00 would give 18.81, not 19.00.
        if (c.fraction) {
            EXPECT_EQ(G::RealisedFraction(c.row), D(c.fraction)) << c.name;
        }
        EXPECT_EQ(G::NonDeductibleVat(c.row), D(c.vat)) << c.name;
        EXPECT_EQ(G::NonDeductibleBase(c.row), D(c.base)) << c.name;
    }
    // Half of 100.01 is 50.005: away from zero, not to even.
    EXPECT_EQ(G::NonDeductibleBase(cases[1].row).ToString(), "50.01");
}

// Codes match whatever their case and surrounding spaces. Another code such as "D" and a missing
// code both give an empty text, not an error.
TEST(JurnalCumparariNonDeductibleTest, DeductibilityMarker) {
    EXPECT_EQ(G::DeductibilityMarker("I"), "Nedeductibil");
    EXPECT_EQ(G::DeductibilityMarker(" i "), "Nedeductibil");
    EXPECT_EQ(G::DeductibilityMarker("N50"), "Parțial 50%");
    EXPECT_EQ(G::DeductibilityMarker(" n50 "), "Parțial 50%");
    EXPECT_EQ(G::DeductibilityMarker("D"), "");
    EXPECT_EQ(G::DeductibilityMarker(std::nullopt), "");
}

TEST(JurnalCumparariNonDeductibleTest, SummaryListsCodedInvoicesWithNonDeductibleAmountsByCategory) {
    JurnalCumparariRow reverse = Invoice(6, "500.00", "95.00", "95.00", "500.00", "I");
    // This row has a code and non-deductible amounts like the first one; its type alone keeps it
    // out of the summary.
    reverse.invoice_type = "T";
    const std::vector<JurnalCumparariRow> rows = {
        Invoice(1, "100.00", "19.00", "19.00", "100.00", "I"),
        Invoice(2, "200.00", "38.00", "19.00", "100.00", " n50 "),
        Invoice(3, "100.00", "19.00", "0", "0", "I"),                              // nothing non-deductible
        CashVat(Invoice(4, "100.00", "19.00", "19.00", "100.00", "I"), "0", "0"),  // nothing realised
        Invoice(5, "100.00", "19.00", "19.00", "100.00", std::nullopt),            // no code
        reverse,
        CashVat(Invoice(7, "1000.00", "190.00", "19.00", "100.00", "I"), "190.00", "95.00"),
    };
    const G::NonDeductibleSummary summary = G::BuildNonDeductibleSummary(rows);
    // Stops the test here if the count is wrong, since the lines below index both categories.
    ASSERT_EQ(summary.categories.size(), 2u);
    // The category carries the normalised code, although the row was entered as " n50 ". Its
    // amounts are taken as stored: they are already the non-deductible half and are not halved
    // again.
    EXPECT_EQ(summary.categories[0].marker, "N50");
    EXPECT_EQ(summary.categories[0].label, "Nedeductibil 50% (parțial)");
    // The summary points at the caller's rows, so the comparison is by address and the rows must
    // outlive the summary.
    EXPECT_EQ(summary.categories[0].invoices, (std::vector<const JurnalCumparariRow*>{&rows[1]}));
    EXPECT_EQ(summary.categories[0].baza, D("100.00"));
    EXPECT_EQ(summary.categories[0].vat, D("19.00"));
    EXPECT_EQ(summary.categories[1].marker, "I");
    EXPECT_EQ(summary.categories[1].invoices, (std::vector<const JurnalCumparariRow*>{&rows[0], &rows[6]}));
    // The first invoice adds 100.00 and 19.00 in full, the half-paid one 50.00 and 9.50, which
    // makes 150.00 and 28.50.
    EXPECT_EQ(summary.categories[1].baza, D("150.00"));
    EXPECT_EQ(summary.categories[1].vat, D("28.50"));
    EXPECT_EQ(summary.total_baza, D("250.00"));
    EXPECT_EQ(summary.total_vat, D("47.50"));
    EXPECT_TRUE(summary.HasCashVat());

    // Each of these three rows is left out for a different reason: no amount, no code, and its
    // type. The temporary vector lives until the end of the full expression, so HasAny still sees
    // valid rows.
    EXPECT_FALSE(G::BuildNonDeductibleSummary(std::vector<JurnalCumparariRow>{rows[2], rows[4], reverse}).HasAny());
}

class JurnalCumparariNonDeductiblePdfTest : public testing::TempFolderTest {
protected:
    // Renders the section for the given rows and returns the text of the saved file. The opening
    // paragraph gives the page some text even when the section adds nothing. Each call overwrites
    // the same file, but the text is read before returning, so earlier results stay valid.
    std::string Pdf(const std::vector<JurnalCumparariRow>& rows) {
        output::PdfDocument document;
        output::PdfSection& section =
            PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, false, ReportHeading{});
        section.AddParagraph("Început");
        G::AppendNonDeductiblePdf(section, G::BuildNonDeductibleSummary(rows));
        const auto path = dir_ / "nd.pdf";
        output::PdfRenderer::Save(document, path);
        return testing::PdfText(path);
    }
};

TEST_F(JurnalCumparariNonDeductiblePdfTest, CategoriesWithSubtotalsAndATotalOnlyForBoth) {
    const std::string both = Pdf({Invoice(1, "100.00", "19.00", "19.00", "100.00", "I"),
                                  Invoice(2, "200.00", "38.00", "19.00", "100.00", "N50"),
                                  CashVat(Invoice(3, "1000.00", "190.00", "19.00", "100.00", "I"), "190.00", "95.00")});
    EXPECT_NE(both.find("TVA nedeductibilă (50% și 100%)"), std::string::npos);
    EXPECT_NE(both.find("numai partea devenită exigibilă"), std::string::npos);
    // The "I" invoice comes first in the input, yet the 50% category is printed first. A missing
    // first label would give npos, the largest position, and fail the check.
    EXPECT_LT(both.find("Nedeductibil 50% (parțial)"), both.find("Nedeductibil 100% (integral)"));
    EXPECT_EQ(testing::PrintedAmounts(both, "Total Nedeductibil 50% (parțial)"),
              (std::vector<std::vector<Decimal>>{{D("100.00"), D("19.00")}}));
    EXPECT_EQ(testing::PrintedAmounts(both, "Total Nedeductibil 100% (integral)"),
              (std::vector<std::vector<Decimal>>{{D("150.00"), D("28.50")}}));
    // The capitals matter: the subtotal lines begin with "Total", so a case-sensitive search for
    // "TOTAL" finds the grand total and not them.
    EXPECT_EQ(testing::PrintedAmounts(both, "TOTAL"), (std::vector<std::vector<Decimal>>{{D("250.00"), D("47.50")}}));
    EXPECT_NE(both.find("Parțial 50%"), std::string::npos);

    // With one category the subtotal already is the total, so no grand total follows. The note on
    // the exigible share is missing too, as no invoice is under VAT on receipt.
    const std::string only_i = Pdf({Invoice(1, "100.00", "19.00", "19.00", "100.00", "I")});
    EXPECT_NE(only_i.find("Total Nedeductibil 100% (integral)"), std::string::npos);
    EXPECT_EQ(only_i.find("TOTAL"), std::string::npos);
    EXPECT_EQ(only_i.find("numai partea devenită exigibilă"), std::string::npos);

    // The code alone is not enough: with zero amounts even the section's title is left out.
    const std::string none = Pdf({Invoice(1, "100.00", "19.00", "0", "0", "I")});
    EXPECT_EQ(none.find("TVA nedeductibilă"), std::string::npos);
}

//! Half of a "N50" line can end in a half cent: each invoice is rounded as it
//! is printed before it is added, so the printed rows add up to the subtotal
//! (405,06 + 261,77 + 142,39 = 809,22, where the unrounded sum would print 809,21).
TEST_F(JurnalCumparariNonDeductiblePdfTest, PrintedRowsAddUpToTheirSubtotal) {
    const std::vector<JurnalCumparariRow> rows = {Invoice(1, "4263.74", "1620.22", "405.055", "2131.865", "N50"),
                                                  Invoice(2, "2755.42", "1047.06", "261.765", "1377.705", "N50"),
                                                  Invoice(3, "1498.80", "569.54", "142.385", "749.395", "N50")};
    EXPECT_EQ(G::NonDeductibleVat(rows[0]).ToString(), "405.06");
    EXPECT_EQ(G::NonDeductibleBase(rows[2]).ToString(), "749.40");
    const G::NonDeductibleSummary summary = G::BuildNonDeductibleSummary(rows);
    ASSERT_EQ(summary.categories.size(), 1u);
    // The second and third amounts, 261.765 and 142.385, also tell the rounding modes apart: half
    // to even would give 261.76 and 142.38, and a sum of 809.20.
    EXPECT_EQ(summary.categories[0].vat, D("809.22"));
    // Rounded one by one the bases are 2131.87, 1377.71 and 749.40, which add up to 4258.98;
    // rounding the sum once would give 4258.97.
    EXPECT_EQ(summary.categories[0].baza, D("4258.98"));  // unrounded: 4258,965

    const std::string text = Pdf(rows);
    std::vector<std::vector<Decimal>> printed;
    // These are the dates Invoice derives from ids 1 to 3. A date printed beside amounts in more
    // than one place would break the count of three below.
    for (const char* date : {"01.03.2025", "02.03.2025", "03.03.2025"}) {
        for (auto amounts : testing::PrintedAmounts(text, date)) printed.push_back(amounts);
    }
    ASSERT_EQ(printed.size(), 3u) << text;
    Decimal base, vat;
    for (const auto& amounts : printed) {
        // Guards the unsigned subtraction below, which would wrap around for a row with fewer than
        // two amounts.
        ASSERT_GE(amounts.size(), 2u);
        // Base and VAT are the last two amounts of a row, so counting from the end skips whatever
        // amounts stand before them.
        base += amounts[amounts.size() - 2];
        vat += amounts.back();
    }
    // Compares the printed subtotal with the sum of the printed rows, not with the summary, as a
    // reader adding up the page would.
    EXPECT_EQ(testing::PrintedAmounts(text, "Total Nedeductibil 50% (parțial)"),
              (std::vector<std::vector<Decimal>>{{base, vat}}));
    EXPECT_EQ(vat, D("809.22"));
}

}  // namespace
}  // namespace tallyvane::reports
