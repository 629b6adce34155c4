/*
 * Checks the PDF trial balance by rendering it into a document in memory and reading the section's
 * blocks, without producing a file. The fixture supplies a request, a small balanced set of rows
 * and helpers that find the balance's table and the text around it. The tests cover the column
 * widths and headings of each layout, the order and look of the lines, the widening of the code
 * column and the two paragraphs of a filtered run.
 */
#include "core/reports/ledger/balanta_pdf_layout.h"
#include "core/reports/ledger/ledger_options.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/output/pdf/pdf_document.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_request.h"
#include "testing/ledger/balanta_test_rows.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using repositories::BalantaLayout;

// The rows and signatures are constant and shared by the tests, while each rendering gets a
// document of its own. That document must stay alive as long as the section or table taken from it
// is read.
class BalantaPdfLayoutTest : public ::testing::Test {
protected:
    // The firm and the period are fixed, so tests differ only by layout and account filter. An
    // empty account list means an unfiltered run.
    ReportRequest Request(BalantaLayout layout, std::vector<std::string> accounts = {}) const {
        auto firm = std::make_shared<const models::FirmInfo>(
            models::FirmInfo{.code = "0001", .name = "Beta SRL", .cif = "RO42", .administrator_name = "Dan Ene"});
        return ReportRequest{.firm = firm,
                             .from = year{2024} / 5 / 1,
                             .to = year{2024} / 5 / 31,
                             .report_key = "balVerAnalit",
                             .accounts = std::move(accounts),
                             .options = ReportOptions::Of(LedgerOptions{.balanta_layout = layout})};
    }

    //! The section's paragraphs before the balance's table (the letterhead band's table stands before them), as text.
    static std::vector<std::string> ParagraphsBeforeTable(const output::PdfSection& section) {
        std::vector<std::string> texts;
        const output::PdfTable* balance = &TableOf(section);
        for (const output::PdfBlock& block : section.Blocks()) {
            if (const auto* table = std::get_if<std::unique_ptr<output::PdfTable>>(&block)) {
                // Tables are compared by address, so the letterhead's table is passed over and the
                // walk ends at the balance itself. Paragraphs after it, such as the signatures,
                // are left out.
                if (table->get() == balance) break;
            }
            if (const auto* paragraph = std::get_if<std::unique_ptr<output::PdfParagraph>>(&block)) {
                texts.push_back((*paragraph)->PlainText());
            }
        }
        return texts;
    }
    //! The balance's table: the section's last.
    static const output::PdfTable& TableOf(const output::PdfSection& section) {
        // Keeps overwriting the pointer, so the last table wins however many stand before it.
        const output::PdfTable* last = nullptr;
        for (const output::PdfBlock& block : section.Blocks()) {
            if (const auto* table = std::get_if<std::unique_ptr<output::PdfTable>>(&block)) last = table->get();
        }
        // Throwing makes the test fail with a message instead of following a null pointer.
        if (last == nullptr) throw std::runtime_error("no table");
        return *last;
    }
    // Reads the first paragraph only; a cell without paragraphs counts as empty text.
    static std::string Text(const output::PdfRow& row, int column) {
        const auto& paragraphs = row.Cell(column).Paragraphs();
        return paragraphs.empty() ? std::string() : paragraphs.front()->PlainText();
    }

    // The closing true marks 401 as the parent of the two accounts after it. Its 30 on credit is
    // their 10 + 20, and 5121 has 30 on debit, so the balance comes to 30 / 30 only if the parent
    // is left out of the sums.
    const std::vector<repositories::BalantaRow> rows_ =
        repositories::testing::Rows({{"401", "Furnizori", "P", 0, 30, 0, 0, 0, 0, true},
                                     {"401.A", "A", "P", 0, 10},
                                     {"401.B", "B", "P", 0, 20},
                                     {"5121", "Bănci", "A", 30}});
    const models::ReportSignatures signatures_{.line1 = "Ana Pop"};
};

TEST_F(BalantaPdfLayoutTest, ColumnWidthsAndHeadingsPerGroupCount) {
    struct Case {
        BalantaLayout layout;
        double name_width;
        double amount_width;
        int amount_columns;
        std::optional<double> font_size;
    };
    // Both widths fill the page: 1.7 + 5.6 + 8 * 2.5 = 27.3 cm with four groups and 1.7 + 4.6 + 10
    // * 2.1 = 27.3 cm with five. No font size is expected on the four-group tables, since the
    // layout sets one only for five groups.
    const Case cases[] = {
        {BalantaLayout::SumePrecedente, 5.6, 2.5, 8, std::nullopt},
        {BalantaLayout::SolduriInitialeAn, 5.6, 2.5, 8, std::nullopt},
        {BalantaLayout::SolduriInitiale, 4.6, 2.1, 10, 8},
        {BalantaLayout::SolduriInitialeSumeTotale, 4.6, 2.1, 10, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        output::PdfDocument document;
        const output::PdfSection& section =
            BalantaPdfLayout::Render(document, "Balanța de verificare analitică", ReportHeading::Of(Request(c.layout)),
                                     Request(c.layout), rows_, signatures_, std::nullopt);
        EXPECT_EQ(section.page_setup.orientation, output::PdfOrientation::kLandscape);
        const output::PdfTable& table = TableOf(section);
        ASSERT_EQ(table.ColumnCount(), 2 + c.amount_columns);
        EXPECT_DOUBLE_EQ(table.Column(0).width_cm, 1.7);
        EXPECT_DOUBLE_EQ(table.Column(1).width_cm, c.name_width);
        for (int column = 2; column < table.ColumnCount(); ++column) {
            // The amount width comes from a division and the total from a sum, so both are
            // compared with a tolerance, while the code and name widths have to match as declared.
            EXPECT_NEAR(table.Column(column).width_cm, c.amount_width, 1e-9);
        }
        EXPECT_NEAR(table.WidthCm(), 27.3, 1e-9);
        EXPECT_EQ(table.format.font.size_pt, c.font_size);

        const output::PdfRow& top = table.Row(0);
        const output::PdfRow& bottom = table.Row(1);
        EXPECT_TRUE(top.heading_format);
        EXPECT_TRUE(bottom.heading_format);
        EXPECT_DOUBLE_EQ(top.height_cm, 0.55);
        EXPECT_DOUBLE_EQ(bottom.height_cm, 0.5);
        EXPECT_EQ(Text(top, 0), "Cont");
        // One more row merged down: the code and the name have no group and fill both heading
        // rows.
        EXPECT_EQ(top.Cell(0).MergeDown(), 1);
        EXPECT_EQ(Text(top, 1), "Denumire");
        EXPECT_EQ(top.Cell(1).MergeDown(), 1);
        // A group label lies over its Debit and its Credit column.
        EXPECT_EQ(top.Cell(2).MergeRight(), 1);
        EXPECT_EQ(Text(bottom, 2), "Debit");
        EXPECT_EQ(Text(bottom, 3), "Credit");
        // Columns count from 0, so the last one is 1 + 8 = 9 with four groups and 11 with five.
        EXPECT_EQ(Text(bottom, 1 + c.amount_columns), "Credit");
    }
}

TEST_F(BalantaPdfLayoutTest, LinesSubtotalsTotalAndSignatures) {
    output::PdfDocument document;
    const output::PdfSection& section = BalantaPdfLayout::Render(
        document, "Balanța de verificare analitică", ReportHeading::Of(Request(BalantaLayout::SumePrecedente)),
        Request(BalantaLayout::SumePrecedente), rows_, signatures_, std::nullopt);
    const output::PdfTable& table = TableOf(section);
    // Two heading rows, four lines, two subtotals, the total.
    ASSERT_EQ(table.RowCount(), 9);
    // Rows 0 and 1 are the headings, 2 is the parent 401, 3 and 4 its accounts, 5 the subtotal of
    // class 4, 6 the account 5121, 7 the subtotal of class 5 and 8 the grand total.
    const output::PdfRow& parent = table.Row(2);
    ASSERT_NE(parent.FormatOrNull(), nullptr);
    EXPECT_EQ(parent.FormatOrNull()->font.bold, true);
    EXPECT_EQ(parent.keep_with, 1);  // never alone at the end of a page
    EXPECT_EQ(table.Row(3).keep_with, 0);
    EXPECT_TRUE(table.keep_with_next);  // the total stays with the signatures
    EXPECT_EQ(Text(parent, 0), "401");
    // Column 3 is the credit of the first group, after the code, the name and the debit.
    EXPECT_EQ(Text(parent, 3), "30,00");
    EXPECT_EQ(table.Row(3).FormatOrNull(), nullptr);  // an ordinary line is not bold
    // A zero amount is printed as a number and not left blank.
    EXPECT_EQ(Text(table.Row(3), 2), "0,00");

    const output::PdfRow& subtotal = table.Row(5);
    EXPECT_EQ(Text(subtotal, 0), "Total clasa 4");
    EXPECT_EQ(subtotal.Cell(0).MergeRight(), 1);
    EXPECT_EQ(subtotal.shading, output::PdfColor::FromHex("#F7F7F7"));
    EXPECT_EQ(subtotal.top_border, (output::PdfBorder{0.5, output::PdfColor::FromHex("#C8C8C8")}));
    EXPECT_EQ(Text(subtotal, 3), "30,00");  // the parent is not counted again
    EXPECT_EQ(Text(table.Row(7), 0), "Total clasa 5");
    const output::PdfRow& total = table.Row(8);
    EXPECT_EQ(Text(total, 0), "TOTAL");
    EXPECT_EQ(total.shading, PdfReport::kTotalShading);
    // The debit comes from 5121 alone and the credit from the two supplier accounts.
    EXPECT_EQ(Text(total, 2), "30,00");
    EXPECT_EQ(Text(total, 3), "30,00");

    // The signature block has to be the last block and a paragraph; std::get throws if it is
    // anything else.
    const auto& last = *std::get<std::unique_ptr<output::PdfParagraph>>(section.Blocks().back());
    // The first name comes from the firm's administrator and the second from the first line of the
    // signatures.
    EXPECT_EQ(last.PlainText(), "Conducătorul unității   Dan Ene\n\nÎntocmit (financiar-contabil)   Ana Pop\n\n");
}

TEST_F(BalantaPdfLayoutTest, ALongCodeWidensItsColumnFromTheName) {
    // 4111.00001 at 9 pt is wider than 1.7 cm: the code column takes what it
    // lacks from the name; at the five groups' 8 pt it fits as it is.
    const auto rows = repositories::testing::Rows({{"4111.00001", "Client Gama", "A", 30}});
    struct Case {
        BalantaLayout layout;
        bool widened;
    };
    for (const Case& c : {Case{BalantaLayout::SumePrecedente, true}, Case{BalantaLayout::SolduriInitiale, false}}) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        output::PdfDocument document;
        const output::PdfTable& table = TableOf(BalantaPdfLayout::Render(
            document, "T", ReportHeading::Of(Request(c.layout)), Request(c.layout), rows, signatures_, std::nullopt));
        const double name = c.layout == BalantaLayout::SumePrecedente ? 5.6 : 4.6;
        if (c.widened) {
            EXPECT_GT(table.Column(0).width_cm, 1.7);
            // The upper bound shows that the column grows by what the code lacks and not by an
            // arbitrary amount.
            EXPECT_LT(table.Column(0).width_cm, 2.2);
        } else {
            EXPECT_DOUBLE_EQ(table.Column(0).width_cm, 1.7);
        }
        // Whatever the code column gains the name column gives up, so their sum and the table's
        // width stay as declared.
        EXPECT_NEAR(table.Column(0).width_cm + table.Column(1).width_cm, 1.7 + name, 1e-9);
        EXPECT_NEAR(table.WidthCm(), 27.3, 1e-9);
    }
}

TEST_F(BalantaPdfLayoutTest, TheSelectionLabelAndNoteOnlyForAFilteredRun) {
    output::PdfDocument unfiltered;
    // The unfiltered run is the yardstick: it counts the paragraphs that any run has before the
    // table, so the test does not depend on how many the title takes.
    const auto plain = ParagraphsBeforeTable(
        BalantaPdfLayout::Render(unfiltered, "T", ReportHeading::Of(Request(BalantaLayout::SumePrecedente)),
                                 Request(BalantaLayout::SumePrecedente), rows_, signatures_, std::nullopt));
    output::PdfDocument filtered;
    // The rows are the same as in the unfiltered run. Render does not filter them; the accounts of
    // the request only add the two paragraphs.
    const auto labelled = ParagraphsBeforeTable(BalantaPdfLayout::Render(
        filtered, "T", ReportHeading::Of(Request(BalantaLayout::SumePrecedente, {"5121", "401"})),
        Request(BalantaLayout::SumePrecedente, {"5121", "401"}), rows_, signatures_, std::nullopt));
    ASSERT_EQ(labelled.size(), plain.size() + 2);
    // The label lists the accounts in the order of the request, unsorted.
    EXPECT_EQ(labelled[labelled.size() - 2], "Conturi: 5121, 401");
    // rfind with position 0 can match only at the start, so this checks how the note begins and
    // leaves the rest of its text open.
    EXPECT_EQ(labelled.back().rfind("Balanță parțială — conține doar conturile selectate", 0), 0u);
}

}  // namespace
}  // namespace tallyvane::reports
