/*
 * Checks the names and paths made from templates, then the template editor that splits, joins and
 * previews them. The name tests build their requests through one helper with a fixed firm code and
 * month, so expected names can be written out in full. They go from plain composition to names
 * over the length limits, then to labels that collide within one job, and last to the messages for
 * unusable templates. The tests share no state and touch no files: the paths are only text.
 */
#include "core/reports/framework/report_file_name.h"

#include <gtest/gtest.h>

#include "core/output/files/file_name_text.h"
#include "core/reports/framework/file_name_template_editor.h"
#include "core/reports/framework/report_request.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;

// The code "0042" and March 2024 are fixed here and appear in the expected names below. A template
// of std::nullopt stands for the default one.
ReportRequest RequestFor(std::string name, std::string cif, std::optional<std::string> file_template) {
    auto firm = std::make_shared<const models::FirmInfo>(
        models::FirmInfo{.code = "0042", .install_root = "/saga", .name = std::move(name), .cif = std::move(cif)});
    return ReportRequest{.firm = firm,
                         .from = year{2024} / 3 / 1,
                         .to = year{2024} / 3 / 31,
                         .report_key = "jc",
                         .file_name_template = std::move(file_template)};
}

// Each row composes one name with the stem "JurnalCumparari" and compares it whole, so a stray
// separator fails the row too.
TEST(ReportFileNameTest, ComposeFollowsTheTemplateAndCollapsesEmptyTokens) {
    struct Case {
        std::string name, cif;
        std::optional<std::string> file_template;
        std::optional<std::string> detail;
        std::string expected;
    };
    // The rows cover an empty CIF, which leaves a single "_" where it stood, tokens in any letter
    // case, an unknown token kept in its braces, and characters a file name cannot hold turned
    // into "_". A detail is appended only when the template has no {detaliu}; "..." leaves no
    // name, so the stem is used; a blank template acts as the default.
    const Case cases[] = {
        {"ALFA SRL", "RO1", std::nullopt, std::nullopt, "ALFA SRL_JurnalCumparari_01.03.2024 - 31.03.2024"},
        {"ALFA SRL", "", "{firma}_{cif}_{raport}", std::nullopt, "ALFA SRL_JurnalCumparari"},
        {"ALFA SRL", "RO1", "{firma} - {detaliu}", std::nullopt, "ALFA SRL"},
        {"ALFA SRL", "RO1", "{Firma}_{RAPORT}", std::nullopt, "ALFA SRL_JurnalCumparari"},
        {"ALFA SRL", "RO1", "{firme}_{raport}", std::nullopt, "{firme}_JurnalCumparari"},
        {"A/B: SRL", "RO1", "{firma}", std::nullopt, "A_B_ SRL"},
        {"ALFA SRL", "RO1", "{firma}_{raport}", "5311", "ALFA SRL_JurnalCumparari_5311"},
        {"ALFA SRL", "RO1", "{detaliu}_{firma}", "5311", "5311_ALFA SRL"},
        {"ALFA SRL", "RO1", "{an}-{luna}_{cod}", std::nullopt, "2024-03_0042"},
        {"...", "", "{firma}", std::nullopt, "JurnalCumparari"},
        {"ALFA SRL", "RO1", "  ", std::nullopt, "ALFA SRL_JurnalCumparari_01.03.2024 - 31.03.2024"},
    };
    for (const Case& c : cases) {
        // The template is printed on failure because the rows have no name of their own.
        EXPECT_EQ(ReportFileName::Compose(RequestFor(c.name, c.cif, c.file_template), "JurnalCumparari", c.detail),
                  c.expected)
            << c.file_template.value_or("(default)");
    }
}

TEST(ReportFileNameTest, LongNamesAreCutAndStayWithinALinuxFileName) {
    // 124 characters, with the separators right after the first 118. The cut at 120 falls among
    // them, and what is left of them at the end must go too, hence 118 and not 120.
    const std::string long_name = std::string(118, 'a') + "_-.bcd";
    EXPECT_EQ(ReportFileName::Compose(RequestFor(long_name, "", "{firma}"), "R"), std::string(118, 'a'));
    // Three-byte characters: 120 of them would pass the 255 bytes of a Linux name.
    std::string wide;
    // 130 characters of three bytes make 390 bytes. Even the 120 allowed characters would take
    // 360, so here the byte limit decides.
    for (int i = 0; i < 130; ++i) wide += "„";
    const std::string cut = ReportFileName::Compose(RequestFor(wide, "", "{firma}"), "R");
    EXPECT_LE(cut.size(), output::FileNameText::kMaxBytes);
    // A remainder would mean the cut went through the middle of a character and left broken UTF-8.
    EXPECT_EQ(cut.size() % 3, 0u);
}

//! Two warehouses whose labels differ only past the length limit of a file
//! name: each name keeps the end of its label, where they differ, and loses
//! the middle instead, with the template's detail in the middle or at the end.
TEST(ReportFileNameTest, ALongNameKeepsTheEndsOfItsDetail) {
    // The letters with diacritics take more than one byte each, so the counts in characters and in
    // bytes differ for this name.
    const std::string firm = "Ţesături Siret Distribuție și Comerț SRL";
    const std::string label = "Gestiunea Depozitul central din zona de nord, sectorul industrial hala ";
    // The default template has no {detaliu}, so the label is appended at the end; the second one
    // holds it in the middle, with the report and the period after it.
    for (const std::optional<std::string>& file_template :
         {std::optional<std::string>(), std::optional<std::string>("{firma}_{detaliu}_{raport}_{perioada}")}) {
        SCOPED_TRACE(file_template.value_or("(default)"));
        const ReportRequest request = RequestFor(firm, "RO1", file_template);
        // Guards the test itself: if the full name fitted, nothing would be shortened and the
        // checks below would prove little. Both templates join the same four pieces with three
        // "_", so one length serves for both.
        ASSERT_GT(output::FileNameText::Length(firm + "_NIR-uri_01.03.2024 - 31.03.2024_" + label + "1"),
                  output::FileNameText::kMaxLength);
        const std::string one = ReportFileName::Compose(request, "NIR-uri", label + "1");
        const std::string b = ReportFileName::Compose(request, "NIR-uri", label + "B");
        for (const std::string& name : {one, b}) {
            // Exactly the limit, not merely within it: a shorter name would have given up more of
            // the label than it had to.
            EXPECT_EQ(output::FileNameText::Length(name), output::FileNameText::kMaxLength) << name;
            EXPECT_TRUE(name.starts_with(firm + "_")) << name;
            // The start of the label is still there, and "…" marks where its middle was taken out.
            EXPECT_NE(name.find("_Gestiunea Depozitul"), std::string::npos) << name;
            EXPECT_NE(name.find("…"), std::string::npos) << name;
        }
        if (file_template) {
            // What follows the label stays whole, and the last character, the only one in which
            // the two labels differ, is kept.
            EXPECT_TRUE(one.ends_with("hala 1_NIR-uri_01.03.2024 - 31.03.2024")) << one;
            EXPECT_TRUE(b.ends_with("hala B_NIR-uri_01.03.2024 - 31.03.2024")) << b;
        } else {
            EXPECT_TRUE(one.ends_with("industrial hala 1")) << one;
            EXPECT_TRUE(b.ends_with("industrial hala B")) << b;
        }
    }
    // Without a detail to give up, the end of the name goes, as before.
    const std::string long_firm = std::string(150, 'a');
    // The full name is 157 characters, 37 over the limit, and the label has only 6 to give.
    // Nothing of it would remain, so the name is cut at its end instead.
    EXPECT_EQ(ReportFileName::Compose(RequestFor(long_firm, "", "{firma}"), "R", "hala 1"), std::string(120, 'a'));
}

//! Labels that compose one name (here "A/B" and "A_B", or two long ones that
//! differ only in their middle) keep apart within one job's folder.
TEST(ReportFileNameTest, ADistinctPathStaysClearOfTheJobsEarlierFiles) {
    // The detail is part of this template, so the expected names show the label right after
    // "NIR_".
    const ReportRequest request = RequestFor("ALFA SRL", "RO1", "{raport}_{detaliu}");
    const std::filesystem::path folder = "/out/NIR";
    // The two long labels differ only in " est " and " vest ", well inside the part that is taken
    // out. The full names are 144 and 145 characters, each label is brought down to 116, and both
    // give the same name.
    const std::string long_start = "Depozit " + std::string(60, 'x'), long_end = std::string(60, 'y') + " hala 1";
    const std::string long_name = ReportFileName::Compose(request, "NIR", long_start + " est " + long_end);
    // `written` holds full paths with extensions, as a job would have them after writing;
    // `expected` is the bare name, since the path returned has no extension.
    struct Case {
        std::string name;
        std::optional<std::string> detail;
        std::vector<std::string> written;
        std::string expected;
    };
    // A number is added only for a file in the same folder with the same name, so /out/NIR_A_B.pdf
    // and the one in /out/Alt do not count. "A/B" and "A_B" both become "A_B". With "_2" taken in
    // another letter case, the next number is "_3". The last row expects what a template with a
    // literal "_2" at its end gives, as both leave the detail the same room.
    const Case cases[] = {
        {"nothing written yet", "A/B", {}, "NIR_A_B"},
        {"another label's name", "A/B", {"/out/NIR/NIR_C.csv", "/out/NIR/NIR_C.pdf"}, "NIR_A_B"},
        {"the same name, any extension", "A_B", {"/out/NIR/NIR_A_B.csv", "/out/NIR/NIR_A_B.pdf"}, "NIR_A_B_2"},
        {"letter case ignored", "a_b", {"/out/NIR/NIR_A_B.pdf"}, "NIR_a_b_2"},
        {"the first free number", "A_B", {"/out/NIR/NIR_A_B.pdf", "/out/NIR/nir_a_b_2.pdf"}, "NIR_A_B_3"},
        {"another folder's file", "A_B", {"/out/NIR_A_B.pdf", "/out/Alt/NIR_A_B.pdf"}, "NIR_A_B"},
        {"shortened to make room, its ends kept",
         long_start + " vest " + long_end,
         {"/out/NIR/" + long_name + ".pdf"},
         ReportFileName::Compose(RequestFor("ALFA SRL", "RO1", "{raport}_{detaliu}_2"), "NIR",
                                 long_start + " vest " + long_end)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path =
            ReportFileName::DistinctPathInside(folder, request, "NIR", c.detail, c.written);
        EXPECT_EQ(path, folder / c.expected);
        // The number must fit within the limit, not come on top of it.
        EXPECT_LE(output::FileNameText::Length(path.filename().string()), output::FileNameText::kMaxLength);
    }
    // The long case once more, against fixed text: the table's expected value came from Compose
    // itself and would follow a change in it.
    const std::string numbered =
        ReportFileName::DistinctPathInside(folder, request, "NIR", long_start + " vest " + long_end,
                                           {{"/out/NIR/" + long_name + ".pdf"}})
            .filename()
            .string();
    // The label's own end is still there before the number, so the shortening made room for "_2"
    // instead of cutting "hala 1".
    EXPECT_TRUE(numbered.ends_with(" hala 1_2")) << numbered;
    EXPECT_TRUE(numbered.starts_with("NIR_Depozit xxx")) << numbered;
}

// Covers what happens before a name is composed: an unknown token, the default for an absent
// template, and the exact messages of Validate, which users read as they are.
TEST(ReportFileNameTest, ResolveAndValidate) {
    EXPECT_EQ(ReportFileName::Resolve("necunoscut", RequestFor("A", "", std::nullopt), "S", std::nullopt),
              "{necunoscut}");
    EXPECT_EQ(ReportFileName::Normalize(std::nullopt), "{firma}_{raport}_{perioada}");
    EXPECT_EQ(ReportFileName::Normalize(" {an} "), "{an}");

    EXPECT_EQ(ReportFileName::Validate(std::nullopt), std::nullopt);
    // A token or literal text is enough by itself; "Raport fix" needs no token to be usable.
    EXPECT_EQ(ReportFileName::Validate("{firma}"), std::nullopt);
    EXPECT_EQ(ReportFileName::Validate("Raport fix"), std::nullopt);
    // Separators and dots alone leave nothing once the ends are trimmed.
    EXPECT_EQ(ReportFileName::Validate("__"), "Șablonul nu produce niciun nume de fișier.");
    EXPECT_EQ(ReportFileName::Validate("..."), "Șablonul nu produce niciun nume de fișier.");
    EXPECT_EQ(ReportFileName::Validate("a/{firma}"),
              "Șablonul este doar numele fișierului — nu poate conține „\\” sau „/”. Structura de foldere (Firmă \\ "
              "an \\ perioadă) rămâne neschimbată.");
    // {FIRME} is the same unknown name as {firme} and is not listed again, and {raport} is known
    // and left out. The available tokens come in the order of KnownTokens.
    EXPECT_EQ(ReportFileName::Validate("{firme}_{FIRME}_{x}_{raport}"),
              "Câmp necunoscut în șablon: {firme}, {x}. Disponibile: {firma}, {cod}, {cif}, {raport}, {perioada}, "
              "{an}, {luna}, {detaliu}.");
}

// Parse and Compose are checked against each other's form: segments marked as token or literal,
// and one separator for the whole template.
TEST(FileNameTemplateEditorTest, ParseComposeAndPreview) {
    // The space stands twice between tokens and "-" once, so the space becomes the separator.
    const auto parsed = FileNameTemplateEditor::Parse("{firma} {raport}-{perioada} {an}");
    EXPECT_EQ(parsed.segments,
              (std::vector<FileNameSegment>{{true, "firma"}, {true, "raport"}, {true, "perioada"}, {true, "an"}}));
    EXPECT_EQ(parsed.separator, " ");

    const auto literal = FileNameTemplateEditor::Parse("Raport_{FIRMA}");
    // A token's name is lowered, while literal text keeps its capitals.
    EXPECT_EQ(literal.segments, (std::vector<FileNameSegment>{{false, "Raport"}, {true, "firma"}}));
    EXPECT_EQ(literal.separator, "_");
    EXPECT_EQ(FileNameTemplateEditor::Compose(literal.segments, "."), "Raport.{firma}");
    // "." is accepted as a separator; "+" is not, and "_" takes its place.
    EXPECT_EQ(FileNameTemplateEditor::Compose(literal.segments, "+"), "Raport_{firma}");
    EXPECT_EQ(FileNameTemplateEditor::Parse("{a}-{b}_{c}").separator, "_");  // a tie goes to "_"
    EXPECT_EQ(FileNameTemplateEditor::Parse("{a}--{b}").separator, "_");     // no run is one separator
    EXPECT_EQ(FileNameTemplateEditor::Parse(" ").segments.size(), 3u);       // the default template

    const auto from = year{2025} / 1 / 1;
    const auto to = year{2025} / 1 / 31;
    // The values come from the editor's sample firm and report, not from a request, and the
    // extension is added after the name.
    EXPECT_EQ(FileNameTemplateEditor::Preview("{cod}_{raport}", from, to, "pdf"), "0001_JurnalVanzari.pdf");
    EXPECT_EQ(FileNameTemplateEditor::Preview("{firma}_{DETALIU}", from, to, "xlsx"), "DEMO SRL_5311.xlsx");
    EXPECT_EQ(FileNameTemplateEditor::Example("perioada", from, to), "01.01.2025 - 31.01.2025");
    EXPECT_EQ(FileNameTemplateEditor::Example("Detaliu", from, to), "5311");
    EXPECT_EQ(FileNameTemplateEditor::Example("cif", from, to), "RO12345678");
    EXPECT_EQ(FileNameTemplateEditor::Label("luna"), "Lună");
    // An unknown token has no caption, so its own name is shown.
    EXPECT_EQ(FileNameTemplateEditor::Label("x"), "x");
    EXPECT_EQ(FileNameTemplateEditor::Describe("CIF"), "Codul fiscal al firmei");
    EXPECT_EQ(FileNameTemplateEditor::Sample(from, to, std::nullopt).report_key, "jurnalVanzari");
}

}  // namespace
}  // namespace tallyvane::reports
