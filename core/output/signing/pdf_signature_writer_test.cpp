/*
 * Exercises the signature writer on small hand-written PDFs by reading the signed result back with
 * PdfCosReader. The `sign` callbacks return a few fixed bytes instead of a real signature, so the
 * tests check structure, byte range and room, not cryptography. Object numbers in the expectations
 * follow the order of the bodies given to MakeHandWrittenPdf, so inserting a body shifts them.
 */
#include "core/output/signing/pdf_signature_writer.h"

#include "platform/cryptographic_error.h"
#include "testing/signing/sample_pdf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tallyvane::output {
namespace {

// Leaves `stamp` unset, so these tests sign invisibly and create neither a drawing nor fonts.
PdfSignatureRequest Request(std::size_t reserved = 16) {
    PdfSignatureRequest request;
    request.reason = "Semnat digital";
    request.location = "Iași";
    request.signing_time = std::chrono::system_clock::now();
    request.reserved_size = reserved;
    return request;
}

TEST(PdfSignatureWriter, ExtendsFormsAndAnnotationListsThatAreObjectsOfTheirOwn) {
    // A page in a nested page tree with an inherited, shifted media box, an annotation list and a
    // form that are indirect objects, and a file that does not end with a line break.
    const std::string pdf = testing::MakeHandWrittenPdf(
        {"<</Type/Catalog/Pages 2 0 R/AcroForm 5 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1/MediaBox[10 20 610 812]>>",
         "<</Type/Pages/Parent 2 0 R/Kids[4 0 R]/Count 1>>", "<</Type/Page/Parent 3 0 R/Annots 6 0 R>>",
         "<</Fields 7 0 R>>", "[]", "[8 0 R]", "<</FT/Tx/T(Signature1)>>"},
        "/ID[<01><02>]", false);
    const PdfSignatureWriter writer(pdf);
    ASSERT_TRUE(writer.FirstPageBox());
    // The box comes from the root of the page tree: [10 20 610 812] has left 10 and height 812 -
    // 20 = 792.
    EXPECT_EQ(writer.FirstPageBox()->left, 10);
    EXPECT_EQ(writer.FirstPageBox()->height, 792);

    std::string seen;
    const std::string signed_pdf = writer.Sign(Request(), [&](std::string_view bytes) {
        // Copies the bytes, because the view refers to a buffer that is gone once Sign returns.
        seen = bytes;
        return std::string("\x30\x03\x02\x01\x01", 5);
    });

    PdfCosReader reader(signed_pdf);
    EXPECT_EQ(reader.Trailer().Find("ID")->Serialize(), "[<01> <02>]");
    // The list was empty and now holds the widget; it was rewritten under its own number, 6.
    EXPECT_EQ(reader.Object(6).items.size(), 1u);  // the page's annotation list
    EXPECT_EQ(reader.Object(7).items.size(), 2u);  // the form's field list
    EXPECT_NE(reader.Object(5).Find("SigFlags"), nullptr);
    const PdfCosObject field = reader.Resolve(reader.Object(7).items.back());
    EXPECT_EQ(field.Find("T")->token, "(Signature2)") << "the name of the existing field is taken";
    EXPECT_EQ(field.Find("P")->number, 4);
    const PdfCosObject value = reader.Resolve(*field.Find("V"));
    EXPECT_EQ(value.Find("Location")->token, "<FEFF0049006102190069>");  // "Iași" in UTF-16
    // The 16 reserved bytes give 32 digits; the 5 returned bytes fill 10 and 22 zeros remain.
    EXPECT_EQ(value.Find("Contents")->token, "<3003020101" + std::string(22, '0') + ">");
    const auto& range = value.Find("ByteRange")->items;
    // Items 1 and 3 are the lengths of the two signed parts, so their sum must equal what the
    // callback received.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(range[1].AsNumber() + range[3].AsNumber()));
    EXPECT_EQ(signed_pdf.compare(0, pdf.size(), pdf), 0);
}

TEST(PdfSignatureWriter, ASignatureLargerThanTheReservedRoomFails) {
    const std::string pdf =
        testing::MakeHandWrittenPdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                                     "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>"});
    const PdfSignatureWriter writer(pdf);
    // Five bytes for four reserved ones, the smallest excess that must be refused.
    EXPECT_THROW(writer.Sign(Request(4), [](std::string_view) { return std::string(5, 'x'); }),
                 platform::CryptographicError);
}

TEST(PdfSignatureWriter, ADocumentWithoutPagesGetsAFieldWithoutWidgetPage) {
    const std::string pdf =
        testing::MakeHandWrittenPdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[]/Count 0>>"});
    const PdfSignatureWriter writer(pdf);
    EXPECT_FALSE(writer.FirstPageBox());
    // The explicit length keeps the zero byte, which would otherwise end the string.
    const std::string signed_pdf = writer.Sign(Request(), [](std::string_view) { return std::string("\x30\x00", 2); });
    PdfCosReader reader(signed_pdf);
    const PdfCosObject catalog = reader.Object(1);
    // The document had no form, so the new one sits directly in the catalogue, with a direct
    // Fields array.
    const PdfCosObject field = reader.Resolve(catalog.Find("AcroForm")->Find("Fields")->items.at(0));
    EXPECT_EQ(field.Find("P"), nullptr);
}

}  // namespace
}  // namespace tallyvane::output
