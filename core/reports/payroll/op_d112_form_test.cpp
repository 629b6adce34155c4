#include "core/reports/payroll/op_d112_form.h"

#include <gtest/gtest.h>

#include "core/output/pdf/pdf_document.h"
#include "core/reports/payroll/op_d112_print.h"
#include "core/reports/payroll/pdf417_symbol.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using output::PdfPage;
using output::PdfRect;
using Kind = PdfPage::Operation::Kind;

OpD112Print Print() {
    OpD112Print page;
    page.payer = repositories::OpPayer{.name = "Ștefan & Fiii, #1 SRL",
                                       .cif = "1234567",
                                       .address = "CLUJ-NAPOCA STR. LUNGĂ NR. 3",
                                       .iban = "RO16BTRLRONCRT0123456701",
                                       .bic = "BTRLRO22",
                                       .bank_name = "Banca Transilvania"};
    page.order = repositories::OpD112Order{.number = 7,
                                           .account = repositories::TreasuryAccount::Cam,
                                           .amount = Decimal(4321),
                                           .beneficiary_iban = "RO32TREZ70020A470300XXXX",
                                           .branch_code = "700",
                                           .branch_name = "Trezorerie Operativă Municipiul București"};
    page.reprezentand = std::string(OpD112Form::ReprezentandText(repositories::TreasuryAccount::Cam));
    page.issued = std::chrono::year{2025} / std::chrono::March / 5;
    return page;
}

TEST(OpD112FormTest, FoldsTextsToPrintableAscii) {
    struct Case {
        std::string_view text;
        std::string_view ascii;
        std::string_view payload_text;
    };
    const Case cases[] = {
        {"ȘTEFAN Ţară îngheţată", "STEFAN Tara inghetata", "STEFAN Tara inghetata"},
        {"  A\tB\u00a0\u00a0C  ", "A B C", "A B C"},
        {"Popescu, #2 SRL", "Popescu, #2 SRL", "Popescu 2 SRL"},
        {"Firma, # Nouă", "Firma, # Noua", "Firma Noua"},  // comma, blank and hash collapse to one blank
        {"Ω€", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpD112Form::Ascii(c.text), c.ascii) << c.text;
        EXPECT_EQ(OpD112Form::PayloadText(c.text), c.payload_text) << c.text;
    }
    EXPECT_EQ(OpD112Form::Amount(Decimal(4321)), "4 321");
    EXPECT_EQ(OpD112Form::Amount(Decimal(1000000)), "1 000 000");
    EXPECT_EQ(OpD112Form::Amount(Decimal(12)), "12");
    EXPECT_EQ(OpD112Form::ReprezentandText(repositories::TreasuryAccount::ContUnic), "BUGETUL DE STAT");
    EXPECT_THROW(OpD112Form::ReprezentandText(static_cast<repositories::TreasuryAccount>(7)), std::out_of_range);
}

TEST(OpD112FormTest, PayloadCarriesFourteenFields) {
    OpD112Print page = Print();
    EXPECT_EQ(OpD112Form::Payload(page),
              "#7#,4321,#Stefan & Fiii 1 SRL#,1234567,#CLUJ-NAPOCA STR. LUNGA NR. 3#,#RO16BTRLRONCRT0123456701#,"
              "#BTRLRO22#,#BUGETUL GENERAL CONSOLIDAT#,1234567,#RO32TREZ70020A470300XXXX#,#TREZROBU#,,"
              "#Sume din contributia asiguratorie pentru munca in curs de distribuire#,05/03/2025");
    page.payer.address.reset();
    const std::string without_address = OpD112Form::Payload(page);
    EXPECT_NE(without_address.find(",1234567,##,#RO16"), std::string::npos) << without_address;
    EXPECT_EQ(std::count(without_address.begin(), without_address.end(), ','), 13);
    // An unquoted field can hold digits only: anything else would shift the fields.
    for (const char* cif : {"123,45", "12#34", "RO1234567", ""}) {
        page.payer.cif = cif;
        EXPECT_THROW(OpD112Form::Payload(page), std::invalid_argument) << cif;
    }
}

TEST(OpD112FormTest, FitsValuesOnOneOrTwoLinesAndNamesTheBoxThatOverflows) {
    output::PdfDocument document;
    PdfPage& page = document.AddPage(595.35, 841.95);
    const PdfRect address{23.2, 87.8, 294.8, 22.4};
    OpD112Form::Fit(page, "CLUJ-NAPOCA", address, 8, false, "Adresa");
    ASSERT_EQ(page.Operations().size(), 1u);
    EXPECT_EQ(page.Operations()[0].kind, Kind::kCenteredText);
    EXPECT_EQ(*page.Operations()[0].font.size_pt, 8);

    const std::string long_address =
        "MUNICIPIUL CLUJ-NAPOCA SECT. 1 STR. CALEA MANASTUR NR. 123 BL. A4 SC. 2 AP. 45 JUD. CLUJ ROMANIA";
    OpD112Form::Fit(page, long_address, address, 8, false, "Adresa");
    ASSERT_EQ(page.Operations().size(), 3u);
    const auto& first = page.Operations()[1];
    const auto& second = page.Operations()[2];
    EXPECT_EQ(first.text + " " + second.text, long_address);
    EXPECT_LE(std::max(page.MeasureWidth(first.text, first.font), page.MeasureWidth(second.text, second.font)),
              address.width - 4);
    EXPECT_LT(first.rect.y, second.rect.y);
    // The split chosen has the narrowest wider line of all the splits.
    const auto best = OpD112Form::SplitTwo(page, long_address, first.font, address.width - 4);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->first, first.text);

    OpD112Form::Fit(page, "", address, 8, false, "Adresa");
    EXPECT_EQ(page.Operations().size(), 3u) << "an empty value draws nothing";

    const std::string one_word(120, 'W');
    try {
        OpD112Form::Fit(page, one_word, PdfRect{195.8, 11.2, 48, 15.8}, 9, false, "Nr.");
        FAIL() << "a word that fits nowhere";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The value of „Nr.” does not fit its box on the OP form.");
    }
}

TEST(OpD112FormTest, DrawsRowsOfModulesAsRunsStretchedToTheBox) {
    const Pdf417Symbol::Matrix matrix{
        Pdf417Symbol::Row(171, false),
        Pdf417Symbol::Row(171, true),
    };
    Pdf417Symbol::Matrix mixed = matrix;
    mixed[0][0] = mixed[0][1] = mixed[0][170] = true;
    const auto rects = OpD112Form::BarcodeRects(mixed, PdfRect{10, 20, 171, 50});
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_DOUBLE_EQ(rects[0].x, 10);
    EXPECT_DOUBLE_EQ(rects[0].width, 2);
    EXPECT_DOUBLE_EQ(rects[0].height, 25);
    EXPECT_DOUBLE_EQ(rects[1].x, 180);
    EXPECT_DOUBLE_EQ(rects[2].y, 45);
    EXPECT_DOUBLE_EQ(rects[2].width, 171);
}

TEST(Pdf417SymbolTest, TurnsAndCollapsesTheEncodersMatrix) {
    // Three symbol rows, each repeated, turned on its side: 171 high, 6 wide.
    Pdf417Symbol::Matrix side(171, Pdf417Symbol::Row(6, false));
    side[170][0] = side[170][1] = true;  // the bottom module of columns 0 and 1: the first module of rows 0 and 1
    side[0][4] = side[0][5] = true;      // the top module of columns 4 and 5: the last module of rows 4 and 5
    const Pdf417Symbol::Matrix rows = Pdf417Symbol::Rows(side);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0][0]);
    EXPECT_FALSE(rows[0][170]);
    EXPECT_FALSE(rows[1][0]);
    EXPECT_TRUE(rows[2][170]);

    // Rows that differ stay, however alike; only a repetition goes.
    Pdf417Symbol::Matrix upright(4, Pdf417Symbol::Row(171, false));
    upright[1][3] = true;
    upright[3][3] = true;
    EXPECT_EQ(Pdf417Symbol::Rows(upright).size(), 4u);

    try {
        Pdf417Symbol::Rows(Pdf417Symbol::Matrix(510, Pdf417Symbol::Row(170, false)));
        FAIL() << "neither side has 171 modules";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "PDF417: expected 171 modules per row, got 170\u00d7510.");
    }
}

TEST(Pdf417SymbolTest, EncodesSixColumnsOfPrintableAsciiOnly) {
    const Pdf417Symbol::Matrix symbol = Pdf417Symbol::Encode(OpD112Form::Payload(Print()));
    ASSERT_GE(symbol.size(), 3u);
    ASSERT_LE(symbol.size(), 90u);
    for (const auto& row : symbol) ASSERT_EQ(row.size(), 171u);
    for (std::size_t r = 1; r < symbol.size(); ++r) EXPECT_NE(symbol[r], symbol[r - 1]) << r;
    // Every row opens with the start pattern 11111111 0 1 0 1 0 000.
    const Pdf417Symbol::Row start{true, true,  true, true,  true, true,  true,  true, false,
                                  true, false, true, false, true, false, false, false};
    EXPECT_TRUE(std::equal(start.begin(), start.end(), symbol.front().begin()));

    EXPECT_THROW(Pdf417Symbol::Encode("Ștefan"), std::invalid_argument);
    EXPECT_THROW(Pdf417Symbol::Encode("a\nb"), std::invalid_argument);
    // More than 90 rows of six columns hold.
    EXPECT_THROW(Pdf417Symbol::Encode(std::string(1200, 'A') + std::string(600, '~')), std::runtime_error);
}

}  // namespace
}  // namespace tallyvane::reports
