/*
 * Builds small PDF registers through the shared report operations and checks them in two ways: by
 * reading the document model directly, and by rendering to a scratch folder and searching the
 * text, page facts, fonts or bytes read back. The helpers make a request, a firm and an office;
 * ReportHeading::Of turns the request into the heading that the page, title and signature
 * operations take. A rendered test runs in a fixed order: ApplyDefaultStyles gives the section,
 * content is added to it, the renderer saves, and then the file is read. Expected texts are in
 * Romanian format, with a point between thousands and a comma before decimals.
 */
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_heading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/models/accounting_company_info.h"
#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/reports/framework/report_metadata.h"
#include "core/reports/framework/report_request.h"
#include "testing/files/pdf_test_reader.h"

namespace tallyvane::reports {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono;
using testing::CountOf;
using testing::PdfFonts;
using testing::PdfInfo;
using testing::PdfPageText;
using testing::PdfText;
using testing::ScratchFolder;

//! A request that names only what the page bands read: the office of the
//! footer, the preparer, and the firm and span of the title band.
ReportRequest RequestWith(std::optional<models::AccountingCompanyInfo> office, models::FirmInfo firm = {},
                          std::optional<std::string> staleness_warning = std::nullopt) {
    // A missing office becomes a null pointer, which the tests use for "no accounting office". The
    // span is fixed at March 2024, so title band tests can expect "01.03.2024 – 31.03.2024" and a
    // period end of 31 March.
    return ReportRequest{
        .firm = std::make_shared<const models::FirmInfo>(std::move(firm)),
        .from = 2024y / March / 1,
        .to = 2024y / March / 31,
        .staleness_warning = std::move(staleness_warning),
        .office = office ? std::make_shared<const models::AccountingCompanyInfo>(std::move(*office)) : nullptr};
}

// Collapses each run of spaces to one by dropping a space when the last kept character is already
// a space: "10,00    2,50" becomes "10,00 2,50". Line breaks are kept, so callers can still match
// "\n" and notice a text that was split over two lines. A leading run shrinks to one space and is
// not removed.
std::string Squeezed(const std::string& text) {
    std::string squeezed;
    for (char c : text) {
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
    }
    return squeezed;
}

// Fills every field that the firm lines of the title band are checked for, including a capital of
// 1000 that must print as "1.000 lei". No snapshot time is set, so this firm brings no provenance
// line or caution.
models::FirmInfo SampleFirm() {
    models::FirmInfo firm;
    firm.name = "Exemplu Comerț Șțefănescu SRL  ";
    firm.cif = "RO12345678";
    firm.registry_number = "J40/1234/2015";
    firm.capital_social = common::Decimal(1000);
    firm.address = "Str. Fântânii 3, Iași";
    firm.county = "Iași";
    firm.phone = "0232 111 222";
    return firm;
}

// The name has blanks around it on purpose, as the footer trims its lines. No accountant name is
// set here; a test that needs one to sign adds it to its own copy.
models::AccountingCompanyInfo SampleOffice() {
    models::AccountingCompanyInfo office;
    office.name = " Cabinet Contabil Ionescu ";
    office.cif = "RO999";
    office.registry_number = "J22/34/2010";
    office.address = "Bd. Independenței 10, Iași";
    office.phone = "0722 000 111";
    office.email = "birou@ionescu.ro";
    return office;
}

//! The sample register of the purchase journal: title band, grouped
//! heading, zebra rows, total row, signatures and footers.
output::PdfDocument SampleJournal(int rows) {
    // The document is filled through references into it (section, table, row) and returned only
    // when all of them are done with.
    output::PdfDocument document;
    const ReportRequest request = RequestWith(std::nullopt, SampleFirm(), "Jurnalul nu a fost închis în Saga.");
    // Must come before the other operations, since it creates the section they write to. With no
    // office and no brand line asked for, the footer holds just the page numbers.
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, false, ReportHeading::Of(request));
    PdfReport::AddTitleBand(section, "Jurnal de cumpărări", ReportHeading::Of(request));
    // An empty group means that the heading stands over both heading rows; neighbours with the
    // same group text share one group heading above their own.
    const auto column = [](std::string_view group, std::string_view heading, double pdf_cm) {
        return PrintedColumn{.heading = heading, .group = group, .width = {.pdf_cm = pdf_cm}};
    };
    // The fourteen widths add up to 27.3 cm, exactly what landscape A4 leaves between its margins:
    // 29.7 - 2 × 1.2. A wider column has to be paid for by another one. The positions matter too,
    // as the cells below are set by index 0 to 13.
    const std::vector<PrintedColumn> columns = {column("", "Nr. crt.", 0.9),
                                                column("Document", "Data", 1.7),
                                                column("Document", "Număr", 2.6),
                                                column("Furnizor/prestator", "Denumire", 4.2),
                                                column("Furnizor/prestator", "Cod fiscal", 1.8),
                                                column("", "Total document (inclusiv TVA)", 2.1),
                                                column("", "Bază impozitare", 2.0),
                                                column("", "Valoare T.V.A.", 1.9),
                                                column("", "Total plătit (inclusiv TVA)", 2.1),
                                                column("Operațiuni exigibile", "Bază imp.", 1.8),
                                                column("Operațiuni exigibile", "T.V.A.", 1.6),
                                                column("Operațiuni neexigibile", "Bază imp.", 1.8),
                                                column("Operațiuni neexigibile", "T.V.A.", 1.6),
                                                column("", "Referință cod *)", 1.2)};
    std::vector<double> widths;
    // Passing bare widths selects the AddTable overload that adds no heading. The overload taking
    // printed columns would make its own heading rows, and the compact size could not be chosen
    // here.
    for (const PrintedColumn& printed : columns) widths.push_back(printed.width.pdf_cm);
    output::PdfTable& table = PdfReport::AddTable(section, widths);
    // Adds two heading rows, indexes 0 and 1, so the body starts at row 2. The zebra call below
    // depends on that number.
    PdfReport::AddGroupedHeading(table, columns, PdfReport::GroupedHeadingSize::kCompact);
    common::Decimal total = 0;
    for (int i = 1; i <= rows; ++i) {
        output::PdfRow& row = table.AddRow();
        // Scaled by two decimals, so row 1 holds 1.234,51 and row 2 holds 1.234,52. The sum is
        // kept as a Decimal and stays exact.
        common::Decimal amount = common::Decimal::FromScaled(123450 + i, 2);
        total = total + amount;
        PdfReport::SetCell(row, 0, std::to_string(i), output::PdfAlignment::kRight);
        PdfReport::SetCell(row, 1, "05.03.2024", output::PdfAlignment::kLeft);
        // For i = 1 the number is "FCT-2024-100001", 15 characters long; the break opportunities
        // fall after "FCT-2024" and after "-100", leaving "001" as the last piece.
        PdfReport::SetCell(row, 2, PdfReport::WrapDocNumber("FCT-2024-" + std::to_string(100000 + i), 8, 4),
                           output::PdfAlignment::kLeft);
        // Every fourth row gets a name too long for its 4.2 cm column, so that wrapping is
        // exercised. It also spells s and t with a cedilla, where the other texts use the comma
        // below, which makes the font cover both forms.
        PdfReport::SetCell(row, 3, i % 4 == 0 ? "Furnizor de materiale și servicii ş ţ SRL" : "Furnizor SA",
                           output::PdfAlignment::kLeft);
        PdfReport::SetCell(row, 4, "RO" + std::to_string(1000 + i), output::PdfAlignment::kLeft);
        // Columns 5 to 12 are the eight money columns; the loop must stop before 13, the centred
        // reference code.
        for (int column = 5; column <= 12; ++column) {
            PdfReport::SetCell(row, column, PdfReport::Money(amount), output::PdfAlignment::kRight);
        }
        PdfReport::SetCell(row, 13, "A" + std::to_string(i % 3), output::PdfAlignment::kCenter);
    }
    // Counting starts at the first body row, so row 2 stays plain and rows 3, 5, 7 and so on are
    // shaded. It runs before the total row is added, and that row has its own shading.
    PdfReport::ApplyZebra(table, 2, rows);
    // Merging over 4 further cells makes the label cover columns 0 to 4, so the first amount can
    // stand in column 5. Columns 9 to 12 are given no amount.
    PdfReport::AddTotalRow(table, 4, {{5, total}, {6, total}, {7, total}, {8, total}});
    // Only the first line is set. The second stays empty so that "Verificat" prints with a dotted
    // line to sign on.
    models::ReportSignatures signatures;
    signatures.line1 = "Ion Popescu";
    PdfReport::AddJournalSignatureBlock(section, signatures, ReportHeading::Of(request));
    return document;
}

// Forty rows are enough to overflow one landscape page, which lets a single document show the
// repeated heading, the total held back for the last page and the "1 / 2" page numbers.
TEST(PdfReportTest, SampleJournalShowsEveryPartOfTheCommonLookOnTwoPages) {
    ScratchFolder folder;
    auto path = folder / "jurnal.pdf";
    output::PdfRenderer::Save(SampleJournal(40), path);

    // An assertion that stops the test, because the checks below read page 2. The size on the next
    // line is A4 lying on its side, in points: 297 mm is 841.89 and 210 mm is 595.276.
    ASSERT_EQ(PdfInfo(path, "Pages"), "2");
    EXPECT_EQ(PdfInfo(path, "Page size"), "841.89 x 595.276 pts (A4)");
    // The layout text keeps columns apart with runs of spaces; one space is enough to compare.
    std::string first = Squeezed(PdfPageText(path, 1));
    std::string second = Squeezed(PdfPageText(path, 2));
    // These belong to the first page: the firm's letterhead, the title, the period and the
    // staleness warning with its "‼" mark.
    for (const char* expected :
         {"Exemplu Comerț Șțefănescu SRL", "CIF RO12345678 / J40/1234/2015 Capital social 1.000 lei",
          "Str. Fântânii 3, Iași jud. Iași tel. 0232 111 222", "Jurnal de cumpărări",
          "Perioada: 01.03.2024 – 31.03.2024", "‼ Jurnalul nu a fost închis în Saga.", "Pagina 1 / 2"}) {
        EXPECT_THAT(first, HasSubstr(expected));
    }
    // Substring checks say nothing about order, so the positions are compared: firm name, then
    // title, then period.
    EXPECT_LT(first.find("Exemplu Comerț"), first.find("Jurnal de cumpărări"));
    EXPECT_LT(first.find("Jurnal de cumpărări"), first.find("Perioada:"));
    for (const std::string& page : {first, second}) {
        // The grouped heading repeats on both pages.
        for (const char* heading : {"Nr.", "Document", "Furnizor/prestator", "Cod fiscal", "Operațiuni exigibile",
                                    "Operațiuni neexigibile", "Referinț"}) {
            // Some headings are matched by a piece only, such as "Nr." for "Nr. crt.", because a
            // narrow column may wrap the full text over several lines.
            EXPECT_THAT(page, HasSubstr(heading));
        }
    }
    // The total row must not be left on page 1. It moves with the rows kept beside it, and the
    // signature block follows it to the same page.
    EXPECT_THAT(first, Not(HasSubstr("TOTAL")));
    EXPECT_THAT(second, HasSubstr("TOTAL"));
    // The three spaces between caption and name have been squeezed to one, while the empty line
    // between the two signatories survives as "\n\n".
    EXPECT_THAT(second, HasSubstr("Întocmit Ion Popescu\n\nVerificat ............................................"));
    EXPECT_THAT(second, HasSubstr("Pagina 2 / 2"));
    // Row 4 is the first with the long name. In the layout text the first line of the wrapped name
    // is followed by the fiscal code of the same row; the rest of the name stands alone on the
    // next line, hence the leading space and the line break in the second pattern.
    EXPECT_THAT(first, HasSubstr("Furnizor de materiale și RO1004"));
    EXPECT_THAT(first, HasSubstr(" servicii ş ţ SRL\n"));

    // An embedded subset font is listed with a tag and a plus sign before its name. Requiring
    // "+Carlito" therefore checks both that the font is embedded and that no other font was
    // substituted for some letter.
    for (const std::string& font : PdfFonts(path)) EXPECT_THAT(font, HasSubstr("+Carlito")) << font;
}

TEST(PdfReportTest, APhoneNumberInTheFirmBandOrTheOfficeFooterNeverBreaks) {
    // Addresses growing a letter at a time bring the number to every place near the line's end.
    ScratchFolder folder;
    // Turns no-break spaces into plain ones so that one pattern matches either kind. U+00A0 takes
    // two bytes in UTF-8, hence the replaced length of 2. Line breaks are left alone, so a number
    // split over two lines still fails to match.
    const auto unbroken = [](std::string text) {
        for (auto at = text.find("\u00A0"); at != std::string::npos; at = text.find("\u00A0")) text.replace(at, 2, " ");
        return Squeezed(text);
    };
    // Thirty lengths push the number across the end of the line step by step. The firm's address
    // grows by one letter a pass and the office's e-mail address by three, so band and footer are
    // both tried in each document.
    for (int letters = 0; letters < 30; ++letters) {
        SCOPED_TRACE(std::to_string(letters) + " more letters");
        models::FirmInfo firm = SampleFirm();
        firm.address = "Calea Victoriei, nr. 46, bl. H16, et. 6, ap. 73, Cluj-Napoca " + std::string(letters, 'x');
        firm.county = "Cluj";
        firm.phone = "0742 131 414";
        models::AccountingCompanyInfo office = SampleOffice();
        office.email = std::string(letters * 3, 'b') + "@ionescu.ro";
        office.phone = "0232 555 666";
        output::PdfDocument document;
        const ReportRequest request = RequestWith(office, firm);
        output::PdfSection& section = PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false,
                                                                    ReportHeading::Of(request));
        PdfReport::AddTitleBand(section, "Registru Jurnal", ReportHeading::Of(request));
        // The same path is written again on each pass, so the text has to be read before the next
        // document is saved.
        const auto path = folder / "telefon.pdf";
        output::PdfRenderer::Save(document, path);
        const std::string text = unbroken(PdfText(path, false));
        // The pattern has plain spaces inside the number. Had the line broken there, the text
        // would hold "\n" in that place and the match would fail.
        EXPECT_THAT(text, HasSubstr("tel. 0742 131 414"));
        EXPECT_THAT(text, HasSubstr("Tel: 0232 555 666"));
    }
}

TEST(PdfReportTest, FooterAndBottomMarginFollowTheAccountingOffice) {
    ScratchFolder folder;
    {
        output::PdfDocument document;
        output::PdfSection& section = PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false,
                                                                    ReportHeading::Of(RequestWith(std::nullopt)));
        section.AddParagraph("corp");
        // Without an office the footer needs less height, so the bottom margin is 1.8 cm; with one
        // it is 2.6 cm, as checked further down.
        EXPECT_DOUBLE_EQ(section.page_setup.bottom_margin_cm, 1.8);
        EXPECT_DOUBLE_EQ(section.page_setup.left_margin_cm, 1.2);
        EXPECT_DOUBLE_EQ(section.page_setup.footer_distance_cm, 0.75);
        auto path = folder / "fara-birou.pdf";
        output::PdfRenderer::Save(document, path);
        EXPECT_THAT(PdfText(path), HasSubstr("Pagina 1 / 1"));
        EXPECT_THAT(PdfText(path), Not(HasSubstr("Generat cu")));
    }
    {
        // An office record with nothing that identifies it counts as none.
        models::AccountingCompanyInfo blank;
        // The accountant's name is not among the things the footer prints. If it counted as an
        // office, the margin would grow to 2.6 cm for an empty block.
        blank.accountant_name = "Maria";
        output::PdfDocument document;
        EXPECT_DOUBLE_EQ(PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false,
                                                       ReportHeading::Of(RequestWith(blank)))
                             .page_setup.bottom_margin_cm,
                         1.8);
    }
    {
        output::PdfDocument document;
        // Both an office and the brand line are asked for here. The office wins, which the missing
        // "Generat cu" at the end of this case confirms.
        output::PdfSection& section = PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, true,
                                                                    ReportHeading::Of(RequestWith(SampleOffice())));
        section.AddParagraph("corp");
        EXPECT_DOUBLE_EQ(section.page_setup.bottom_margin_cm, 2.6);
        // The footer's first block has to be its two-column table; std::get throws if the block is
        // of another kind.
        const output::PdfTable& footer = *std::get<std::unique_ptr<output::PdfTable>>(section.Footer().Blocks().at(0));
        // The footer table shares the printable width 70 to 30: landscape leaves 27.3 cm, so 19.11
        // and 8.19.
        EXPECT_DOUBLE_EQ(footer.Column(0).width_cm, 19.11);
        EXPECT_DOUBLE_EQ(footer.Column(1).width_cm, 8.19);
        auto path = folder / "cu-birou.pdf";
        output::PdfRenderer::Save(document, path);
        std::string text = PdfText(path);
        for (const char* expected :
             {"Cabinet Contabil Ionescu", "CIF RO999 / J22/34/2010", "Bd. Independenței 10, Iași", "Tel: 0722 000 111",
              "birou@ionescu.ro", "Pagina 1 / 1"}) {
            EXPECT_THAT(text, HasSubstr(expected));
        }
        EXPECT_THAT(text, Not(HasSubstr("Generat cu")));
    }
    {
        output::PdfDocument document;
        output::PdfSection& section = PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, true,
                                                                    ReportHeading::Of(RequestWith(std::nullopt)));
        section.AddParagraph("corp");
        const output::PdfTable& footer = *std::get<std::unique_ptr<output::PdfTable>>(section.Footer().Blocks().at(0));
        // The same 70 to 30 split in portrait, where 21.0 - 2 × 1.2 leaves 18.6 cm: 13.02 and
        // 5.58.
        EXPECT_DOUBLE_EQ(footer.Column(0).width_cm, 13.02);
        EXPECT_DOUBLE_EQ(footer.Column(1).width_cm, 5.58);
        auto path = folder / "marca.pdf";
        output::PdfRenderer::Save(document, path);
        EXPECT_THAT(PdfText(path), HasSubstr("Generat cu " + ReportMetadata::ProgramTag()));
        // The target of a link is not part of the page's text, so it is searched for in the raw
        // bytes of the file, in the form a PDF link action writes it.
        EXPECT_THAT(testing::ReadBytes(path), HasSubstr("/URI (" + std::string(ReportMetadata::kWebAddress) + ")"));
    }
}

TEST(PdfReportTest, OfficeLinesJoinOnlyTheirNonBlankParts) {
    struct Case {
        std::string cif, registry, phone, email, id_line, contact_line;
    };
    // The four rows cover both parts present, only the first, only the second, and none. The
    // separator appears only between two parts, and "CIF" or "Tel:" only with its own value.
    // Blanks around a value are trimmed, and a value made of blanks counts as missing.
    const Case cases[] = {
        {" RO999 ", " J22/34/2010 ", " 0722 ", " a@b.ro ", "CIF RO999 / J22/34/2010", "Tel: 0722  ·  a@b.ro"},
        {"RO999", "", "0722", "", "CIF RO999", "Tel: 0722"},
        {"", "J22/34/2010", "", "a@b.ro", "J22/34/2010", "a@b.ro"},
        {"  ", " ", "", "  ", "", ""},
    };
    for (const Case& c : cases) {
        models::AccountingCompanyInfo office;
        office.cif = c.cif;
        office.registry_number = c.registry;
        office.phone = c.phone;
        office.email = c.email;
        EXPECT_EQ(PdfReport::BuildIdLine(office), c.id_line);
        EXPECT_EQ(PdfReport::BuildContactLine(office), c.contact_line);
    }
}

TEST(PdfReportTest, TitleBandOfAnImportedSagaWebFirmCarriesProvenanceAndCaution) {
    models::FirmInfo firm;
    firm.name = "Copie Web SRL";
    firm.cif = "RO1";
    // Taken after March closed but before the VAT deadline of 25 April: a caution.
    firm.snapshot_taken_at = local_days{2024y / April / 10} + hours{9} + minutes{30};
    output::PdfDocument document;
    // No staleness warning is passed, so the "‼" line expected below can only come from the
    // snapshot's date.
    const ReportRequest request = RequestWith(std::nullopt, firm);
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, ReportHeading::Of(request));
    PdfReport::AddTitleBand(section, "Balanță", ReportHeading::Of(request));
    ScratchFolder folder;
    auto path = folder / "web.pdf";
    output::PdfRenderer::Save(document, path);
    std::string text = PdfText(path);
    // With no registry number, capital or address, the line has to end right after the tax id; the
    // "\n" in the pattern would expose a separator left hanging.
    EXPECT_THAT(text, HasSubstr("CIF RO1\n"));
    EXPECT_THAT(text, HasSubstr("Sursa datelor: copie de siguranță Saga Web din 10.04.2024, 09:30"));
    // The period ends on 31 March, and the date named is the 25th of the following month. A copy
    // taken on 10 April is earlier than that, so the caution is printed.
    EXPECT_THAT(text, HasSubstr("‼ Copia este anterioară termenului din 25.04.2024"));
    EXPECT_LT(text.find("Perioada:"), text.find("Sursa datelor"));
}

TEST(PdfReportTest, RowsCellsAndTotalsTakeTheKitsLook) {
    output::PdfDocument document;
    output::PdfSection& section = PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false,
                                                                ReportHeading::Of(RequestWith(std::nullopt)));
    output::PdfTable& table = PdfReport::AddTable(section, {2.0, 4.6, 2.0});
    ASSERT_TRUE(table.borders.has_value());
    EXPECT_EQ(*table.borders, (output::PdfBorder{0.25, output::PdfColor::FromHex("#C8C8C8")}));
    output::PdfRow& header = PdfReport::AddHeaderRow(table, {"Cont", "Denumire", "Sold"});
    EXPECT_TRUE(header.heading_format);
    EXPECT_DOUBLE_EQ(header.height_cm, 0.65);
    EXPECT_EQ(header.shading, output::PdfColor::FromHex("#E8E8E8"));
    // The heading is 10 pt where the body is 9, so the row has to carry a format of its own.
    EXPECT_EQ(header.FormatOrNull()->font.size_pt, 10);
    EXPECT_EQ(header.Cell(1).Paragraphs()[0]->Alignment(), output::PdfAlignment::kCenter);

    for (int i = 0; i < 6; ++i) table.AddRow();
    // The table has rows 0 to 6, with the heading at 0. The run is rows 2 to 6, whose second and
    // fourth are rows 3 and 5. Row 1 lies outside the run, which shows that the stripes are
    // counted from the given first row and not from the top of the table.
    PdfReport::ApplyZebra(table, 2, 5);
    std::vector<bool> shaded;
    for (int i = 0; i < table.RowCount(); ++i) shaded.push_back(table.Row(i).shading.has_value());
    // The first true is the heading's grey and not a stripe.
    EXPECT_EQ(shaded, (std::vector<bool>{true, false, false, true, false, true, false}));

    // Merging over 1 further cell puts the label over columns 0 and 1 and leaves column 2 for the
    // amount. -123456 scaled by two decimals is -1234.56.
    output::PdfRow& total = PdfReport::AddTotalRow(table, 1, {{2, common::Decimal::FromScaled(-123456, 2)}});
    EXPECT_DOUBLE_EQ(total.height_cm, 0.55);
    EXPECT_EQ(total.shading, output::PdfColor::FromHex("#D0D0D0"));
    EXPECT_EQ(total.top_border, (output::PdfBorder{1.25, output::PdfColor::FromHex("#B0B0B0")}));
    EXPECT_EQ(total.Cell(0).MergeRight(), 1);
    EXPECT_EQ(total.Cell(0).Paragraphs()[0]->PlainText(), "TOTAL");
    EXPECT_EQ(total.Cell(2).Paragraphs()[0]->PlainText(), "-1.234,56");
    EXPECT_EQ(total.Cell(2).Paragraphs()[0]->Alignment(), output::PdfAlignment::kRight);
}

TEST(PdfReportTest, MoneyAndDocumentNumberTexts) {
    EXPECT_EQ(PdfReport::Money(0), "0,00");
    EXPECT_EQ(PdfReport::Money(common::Decimal::FromScaled(123450, 2)), "1.234,50");
    EXPECT_EQ(PdfReport::Money(-7), "-7,00");

    struct Case {
        std::string text;
        int first_chunk, every;
        std::string wrapped;
    };
    const std::string z = "\u200B";
    // A break is put only where more characters follow: 8 characters get none, 9 get one, and 16
    // get two, with nothing after the last full group. The last case counts letters and not bytes:
    // each of its letters takes two bytes in UTF-8, yet the break falls after the eighth letter.
    const Case cases[] = {
        {"", 8, 4, ""},
        {"12345678", 8, 4, "12345678"},
        {"123456789", 8, 4, "12345678" + z + "9"},
        {"123456789012345", 8, 4, "12345678" + z + "9012" + z + "345"},
        {"1234567890123456", 8, 4, "12345678" + z + "9012" + z + "3456"},
        {"ABCDEFGHIJKLMN", 10, 4, "ABCDEFGHIJ" + z + "KLMN"},
        {"ȘȚĂÎÂșțăîâȘ", 8, 4, "ȘȚĂÎÂșță" + z + "îâȘ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PdfReport::WrapDocNumber(c.text, c.first_chunk, c.every), c.wrapped) << c.text;
}

TEST(PdfReportTest, SignatureBlocksPrintNamesOrADottedLine) {
    output::PdfDocument document;
    // A bare section without the default styles, so the spacing and size checked below come from
    // the block's own format.
    output::PdfSection& section = document.AddSection();
    PdfReport::AddSignatureBlock(section, {{"Întocmit", "  Ana Pop "}, {"Compartiment financiar contabil", " "}});
    const output::PdfParagraph& block = *std::get<std::unique_ptr<output::PdfParagraph>>(section.Blocks().at(0));
    // The name is trimmed and a name of blanks gives way to 44 dots. Each signatory ends with two
    // line breaks, the last one included.
    EXPECT_EQ(block.PlainText(),
              "Întocmit   Ana Pop\n\nCompartiment financiar contabil   " + std::string(44, '.') + "\n\n");
    EXPECT_EQ(block.FormatOrNull()->space_before_cm, 0.6);
    EXPECT_EQ(block.FormatOrNull()->font.size_pt, 9.5);
    // A name is set in bold, while the dotted line carries no format of its own and keeps the
    // paragraph's look.
    EXPECT_EQ(block.Runs()[1].format->font.bold, true);
    EXPECT_EQ(block.Runs()[4].format, nullptr);

    // The office's accountant replaces Saga's first signature line when it says so.
    models::AccountingCompanyInfo office = SampleOffice();
    // Three candidates for the first signature are set at once: the office's accountant, the first
    // signature line and the run's preparer. Only then does the result show which one takes
    // precedence; the flag below is what lets the accountant win.
    office.accountant_name = " Elena Contabil ";
    office.accountant_name_overrides_saga = true;
    models::ReportSignatures signatures;
    signatures.line1 = "Operator Saga";
    signatures.line2 = "Director";
    ReportRequest request = RequestWith(office);
    request.preparer = "Run Saga";
    PdfReport::AddJournalSignatureBlock(section, signatures, ReportHeading::Of(request));
    // Each call adds one paragraph to the same section, so the results are found at block indexes
    // 1, 2 and 3 in the order of the calls.
    const output::PdfParagraph& journal = *std::get<std::unique_ptr<output::PdfParagraph>>(section.Blocks().at(1));
    EXPECT_EQ(journal.PlainText(), "Întocmit   Elena Contabil\n\nVerificat   Director\n\n");
    // Without an office that overrides it, Saga's line wins, and without a line the run's preparer signs.
    PdfReport::AddJournalSignatureBlock(section, signatures, ReportHeading::Of(RequestWith(std::nullopt)));
    const output::PdfParagraph& saga = *std::get<std::unique_ptr<output::PdfParagraph>>(section.Blocks().at(2));
    EXPECT_EQ(saga.PlainText(), "Întocmit   Operator Saga\n\nVerificat   Director\n\n");
    // Emptying the first line leaves only the preparer to sign. The second line is kept, so
    // "Verificat" must not change.
    signatures.line1.reset();
    ReportRequest prepared = RequestWith(std::nullopt);
    prepared.preparer = "Run Saga";
    PdfReport::AddJournalSignatureBlock(section, signatures, ReportHeading::Of(prepared));
    const output::PdfParagraph& run = *std::get<std::unique_ptr<output::PdfParagraph>>(section.Blocks().at(3));
    EXPECT_EQ(run.PlainText(), "Întocmit   Run Saga\n\nVerificat   Director\n\n");
}

TEST(PdfReportTest, PrintedColumnsShowTheirHeadingsGroupsAndValuesAsTheirFormatsSay) {
    // One column for each kind of value, with "Debit" and "Credit" under a shared group. The array
    // is not const because the widths are filled in later, when the table is made.
    PrintedColumn columns[] = {
        {.id = "Code", .heading = "Cont"},
        {.id = "Date", .heading = "Data", .format = ColumnFormat::kDate},
        {.id = "Notes", .heading = "Note", .alignment = ColumnAlignment::kRight, .format = ColumnFormat::kCount},
        {.id = "Debit",
         .heading = "Debit",
         .group = "Rulaje",
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney},
        {.id = "Credit",
         .heading = "Credit",
         .group = "Rulaje",
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney},
        {.id = "Blocked", .heading = "Stare", .format = ColumnFormat::kFlag, .mark = "Blocat"},
        {.id = "Rate", .heading = "Curs", .alignment = ColumnAlignment::kRight, .format = ColumnFormat::kRate}};
    struct Case {
        std::size_t column;
        ReportValue value;
        std::string text;
    };
    // Each value is paired with the index of the column that formats it. Rates keep four decimals,
    // so 4.97501 becomes 4,9750 and 1234.5 becomes 1.234,5000; counts get the thousands point but
    // no decimals. An empty value and an unset flag both print nothing, not a zero or a word.
    const Case cases[] = {
        {0, ReportValue("401.A"), "401.A"},
        {0, ReportValue(), ""},
        {1, ReportValue(year{2024} / 3 / 5), "05.03.2024"},
        {2, ReportValue(12345), "12.345"},
        {3, ReportValue(common::Decimal::Parse("-1234.5")), "-1.234,50"},
        {3, ReportValue(), ""},
        {5, ReportValue(true), "Blocat"},
        {5, ReportValue(false), ""},
        {6, ReportValue(common::Decimal::Parse("4.97501")), "4,9750"},
        {6, ReportValue(common::Decimal::Parse("1234.5")), "1.234,5000"},
        {6, ReportValue(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PdfReport::CellText(columns[c.column], c.value), c.text) << c.column;

    output::PdfDocument document;
    output::PdfSection& section = PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false,
                                                                ReportHeading::Of(RequestWith(std::nullopt)));
    for (PrintedColumn& column : columns) column.width.pdf_cm = 2.5;
    // This overload makes the heading itself, in two rows here because two of the columns have a
    // group. The widths must be set before it, as it reads them from the columns.
    output::PdfTable& table = PdfReport::AddTable(section, columns);
    const ReportValue values[] = {"401.A",
                                  year{2024} / 3 / 5,
                                  7,
                                  common::Decimal::Parse("10"),
                                  common::Decimal::Parse("2.5"),
                                  true,
                                  common::Decimal::Parse("4.975")};
    PdfReport::SetCells(table.AddRow(), columns, values);
    // The values still run over all seven columns although the label covers the first three, so
    // those three are left empty. A false flag and an empty rate add no text, which leaves "TOTAL
    // 10,00 2,50".
    PdfReport::AddTotalRow(
        table, columns,
        std::vector<ReportValue>{{}, {}, {}, common::Decimal::Parse("10"), common::Decimal::Parse("2.5"), false, {}},
        3);
    PdfReport::AddTotalRow(table, columns,
                           std::vector<ReportValue>{{}, {}, {}, common::Decimal::Parse("1"), {}, false, {}}, 3,
                           "Total martie 2024");
    ScratchFolder folder;
    const auto path = folder / "columns.pdf";
    output::PdfRenderer::Save(document, path);
    const std::string text = Squeezed(PdfText(path));
    // The group over its two columns on the first heading row, their own headings below.
    EXPECT_THAT(text, HasSubstr("Rulaje"));
    // Headings without a group span both rows, so they read as a line of their own: "Stare"
    // follows "Note" directly, although the two grouped columns stand between them.
    EXPECT_THAT(text, HasSubstr("Cont Data Note Stare"));
    EXPECT_THAT(text, HasSubstr("Debit Credit"));
    EXPECT_THAT(text, HasSubstr("401.A 05.03.2024 7 10,00 2,50 Blocat 4,9750"));
    EXPECT_THAT(text, HasSubstr("TOTAL 10,00 2,50"));
    EXPECT_THAT(text, HasSubstr("Total martie 2024 1,00"));
}

}  // namespace
}  // namespace tallyvane::reports
