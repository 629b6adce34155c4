/*
 * Tests the reader on single values, on malformed input and on whole files. The hand-written PDFs
 * let a test place a defect or a second cross-reference section at a byte offset it knows, while
 * the cairo file checks the output of a real writer. Refusals are expected as PdfStructureError,
 * whether they come from parsing a value or from the constructor.
 */
#include "core/output/signing/pdf_cos_reader.h"

#include "testing/signing/sample_pdf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tallyvane::output {
namespace {

TEST(PdfCosReader, ParsesValuesAndWritesThemBack) {
    struct Case {
        const char* text;
        PdfCosObject::Kind kind;
        const char* serialized;
    };
    // Spacing inside containers is normalized while scalar tokens stay as read, which is why some
    // rows differ in their two texts. The array starts with 1 2 0 R to check that the look-ahead
    // for a reference gives back a plain number before it.
    const Case cases[] = {
        {"<< /Type /Page /Kids [3 0 R 4 0 R] /Count 2 >>", PdfCosObject::Kind::Dictionary,
         "<</Type /Page/Kids [3 0 R 4 0 R]/Count 2>>"},
        {"[1 2 0 R 3 -4.5 /N (a) <AB> true null]", PdfCosObject::Kind::Array, "[1 2 0 R 3 -4.5 /N (a) <AB> true null]"},
        {"(a (nested) string with \\) escape)", PdfCosObject::Kind::String, "(a (nested) string with \\) escape)"},
        {"<FEFF0053>", PdfCosObject::Kind::String, "<FEFF0053>"},
        {"/Name#20x", PdfCosObject::Kind::Name, "/Name#20x"},
        {"12 0 R", PdfCosObject::Kind::Reference, "12 0 R"},
        {"% a comment\n  false", PdfCosObject::Kind::Boolean, "false"},
        {"<</A<</B[<<>>]>>>>", PdfCosObject::Kind::Dictionary, "<</A <</B [<<>>]>>>>"},
    };
    for (const Case& c : cases) {
        const PdfCosObject value = PdfCosReader::ParseValue(c.text);
        EXPECT_EQ(value.kind, c.kind) << c.text;
        EXPECT_EQ(value.Serialize(), c.serialized) << c.text;
    }
}

TEST(PdfCosReader, RefusesWhatItCannotRead) {
    // 100 levels exceed the reader's limit of 64, so parsing throws before it reaches a closing
    // bracket.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"unterminated string", "(abc"},
        {"unterminated dictionary", "<</A 1"},
        {"nesting too deep", deep},
        {"stray keyword", "obj"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(PdfCosReader::ParseValue(c.text), PdfStructureError) << c.name;
    }

    const std::string good =
        testing::MakeHandWrittenPdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[]/Count 0>>"});
    std::string stream_xref = good;
    // 10 is the length of "startxref\n", so the replacement starts at the old offset's digits. The
    // reader then meets the word "1" where it wants "xref".
    stream_xref.replace(stream_xref.rfind("startxref\n") + 10, std::string::npos, "9\n%%EOF\n");  // "1 0 obj" at 9
    // The cases fail at different checks of the constructor. The last one does have a "startxref"
    // near its end, but its offset 999999 lies beyond the short text.
    const Case files[] = {
        {"no startxref", "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n"},
        {"cross-reference stream", stream_xref},
        {"encrypted", testing::MakeHandWrittenPdf({"<</Type/Catalog/Pages 2 0 R>>", "<<>>"}, "/Encrypt 2 0 R")},
        {"startxref past the end", "%PDF-1.4\nstartxref\n999999\n%%EOF\n"},
    };
    for (const Case& c : files) {
        EXPECT_THROW(PdfCosReader reader(c.text), PdfStructureError) << c.name;
    }
}

TEST(PdfCosReader, ReadsObjectsOfACairoPdfThroughItsCrossReferenceTable) {
    const std::string pdf = testing::MakeSamplePdf(595, 842, 2);
    PdfCosReader reader(pdf);

    const PdfCosObject* root = reader.Trailer().Find("Root");
    ASSERT_NE(root, nullptr);
    const PdfCosObject catalog = reader.Object(root->number);
    EXPECT_TRUE(catalog.Find("Type")->IsName("Catalog"));
    const PdfCosObject pages = reader.Resolve(*catalog.Find("Pages"));
    // Must equal the 2 passed to MakeSamplePdf.
    EXPECT_EQ(pages.Find("Count")->AsNumber(), 2);
    EXPECT_GT(reader.Size(), 5);
    // The next update writes this offset as its /Prev, so it has to fall exactly on the keyword.
    EXPECT_EQ(pdf.compare(reader.LastCrossReference(), 4, "xref"), 0);
    // A number the table does not list must throw, not come back as a null value.
    EXPECT_THROW(reader.Object(reader.Size() + 10), PdfStructureError);
}

TEST(PdfCosReader, TheNewestSectionOfAnUpdatedFileWins) {
    std::string pdf = testing::MakeHandWrittenPdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[]/Count 0>>"});
    // stoul stops at the line break after the digits, so the rest of the file does not disturb it.
    const std::size_t first_xref = std::stoul(pdf.substr(pdf.rfind("startxref\n") + 10));
    // The new copy of object 2 is appended, so it starts at the old end of the file.
    const std::size_t replaced = pdf.size();
    pdf += "2 0 obj\n<</Type/Pages/Kids[]/Count 0/Updated true>>\nendobj\n";
    const std::size_t second_xref = pdf.size();
    char entry[32];
    // Ten digits, five digits, the letter and a two-byte line end make the 20 bytes of a standard
    // table entry.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", replaced);
    // The subsection "2 1" lists object 2 alone. Object 1 can then be found only through /Prev,
    // which the checks below rely on.
    pdf += "xref\n2 1\n" + std::string(entry) + "trailer\n<</Size 3/Root 1 0 R/Prev " + std::to_string(first_xref) +
           ">>\nstartxref\n" + std::to_string(second_xref) + "\n%%EOF\n";

    PdfCosReader reader(pdf);

    EXPECT_NE(reader.Object(2).Find("Updated"), nullptr);
    EXPECT_TRUE(reader.Object(1).Find("Type")->IsName("Catalog"));
    EXPECT_EQ(reader.LastCrossReference(), second_xref);
}

}  // namespace
}  // namespace tallyvane::output
