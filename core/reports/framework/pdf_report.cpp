/*
 * Lays out the parts that PDF reports share: page setup and styles, footer, title band, tables,
 * total rows and signature block. ApplyDefaultStyles comes first, since it creates the section and
 * fills the page setup and "Heading1" style that AddTitleBand relies on. Tables are then built
 * from column descriptions, which decide the heading rows, cell text and alignment, and may have
 * their widths refitted to the text. Everything is written into the caller's document objects; the
 * functions keep no state between calls.
 */
#include "core/reports/framework/pdf_report.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/common/number_format.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/models/accounting_company_info.h"
#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/output/pdf/pdf_cell_text.h"
#include "core/output/pdf/pdf_characters.h"
#include "core/output/signing/pdf_signing_service.h"
#include "core/reports/framework/product_brand.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_metadata.h"
#include "core/sagaweb/snapshot_freshness.h"

namespace tallyvane::reports {

namespace {

// Shared by the section's page setup and by AddFooterTable, which works out its width from a page
// setup of its own. The two must agree for the footer to line up with the body.
constexpr double kMarginCm = 1.2;
constexpr double kFooterDistanceCm = 0.75;
// The office footer can run to four lines (name, identifiers, address, contact), so it gets a
// deeper bottom margin than the one-line footers.
constexpr double kBottomMarginWithOfficeCm = 2.6;
constexpr double kBottomMarginCm = 1.8;
constexpr double kFooterFontPt = 8;
constexpr output::PdfBorder kFooterRuleBorder{0.6, PdfReport::kFooterRule};
constexpr double kFooterRuleDistanceCm = 0.15;

//! The 44 dots a signatory without a name signs on.
const std::string kSignatureDots(44, '.');

// Rounds to hundredths, halves away from zero: 13.024 becomes 13.02.
double RoundTo2(double value) { return std::round(value * 100.0) / 100.0; }

// Builds a whole font rather than adjusting one. Assigning it to a paragraph replaces the font set
// there before, so italic or bold has to be applied afterwards.
output::PdfFont SecondaryFont(double size_pt) {
    output::PdfFont font;
    font.size_pt = size_pt;
    font.color = PdfReport::kSecondaryText;
    return font;
}

//! Joins the non-blank parts, each trimmed, with the separator.
std::string JoinNonBlank(std::initializer_list<std::string> parts, std::string_view separator) {
    std::string joined;
    for (const std::string& part : parts) {
        if (common::IsBlank(part)) continue;
        // The separator goes in only once something has been kept, so a blank first part leaves no
        // leading separator: {"", "J40"} gives "J40".
        if (!joined.empty()) joined += separator;
        joined += common::Trim(part);
    }
    return joined;
}

//! The footer's borderless two-column table: 70 % of the width on the left,
//! the rest on the right, a thin rule along its top. Returns its single row.
output::PdfRow& AddFooterTable(output::PdfBlocks& footer, output::PdfOrientation orientation) {
    output::PdfPageSetup setup;
    setup.orientation = orientation;
    setup.left_margin_cm = setup.right_margin_cm = kMarginCm;
    double usable = setup.UsableWidthCm();
    // The right column takes what remains after rounding the left one, so the two still add up to
    // the usable width. With 18.6 cm usable they are 13.02 and 5.58 cm.
    double left = RoundTo2(usable * 0.7);
    output::PdfTable& table = footer.AddTable();
    table.AddColumn(left);
    table.AddColumn(RoundTo2(usable - left));
    output::PdfRow& row = table.AddRow();
    row.top_border = kFooterRuleBorder;
    row.top_padding_cm = kFooterRuleDistanceCm;
    return row;
}

//! The right cell of the footer table: the page numbers, right aligned.
void AddPageNumberCell(output::PdfRow& row) {
    output::PdfParagraph& numbers = row.Cell(1).AddParagraph();
    numbers.Format().alignment = output::PdfAlignment::kRight;
    numbers.Format().font = SecondaryFont(kFooterFontPt);
    PdfReport::AddPageNumberFields(numbers);
}

//! A centred warning line "‼ <text>" in bold red.
void AddWarning(output::PdfSection& section, std::string_view text, double size_pt, double space_after_cm) {
    output::PdfParagraph& paragraph = section.AddParagraph();
    paragraph.Format().alignment = output::PdfAlignment::kCenter;
    paragraph.Format().space_after_cm = space_after_cm;
    output::PdfFont font;
    font.size_pt = size_pt;
    font.bold = true;
    font.color = PdfReport::kWarningText;
    paragraph.AddFormattedText("‼ " + std::string(text), font);
}

//! The line with the blanks of `part` (a phone number and its caption) made
//! no-break spaces, so the number never breaks across lines.
std::string KeepWhole(std::string line, const std::string& part) {
    const auto at = line.find(part);
    // Searching for an empty part succeeds at position 0, so emptiness needs its own test. A part
    // that is spelled differently in the line is not found, and the line comes back unchanged.
    if (part.empty() || at == std::string::npos) return line;
    std::string glued;
    // A no-break space takes two bytes in UTF-8, so the text is rebuilt instead of being patched
    // in place. Going byte by byte is sound because no byte of a multi-byte character equals a
    // blank.
    for (const char c : part) glued += c == ' ' ? std::string("\u00A0") : std::string(1, c);
    return line.replace(at, part.size(), glued);
}

}  // namespace

// ---- page and styles --------------------------------------------------------------------------------------------

output::PdfSection& PdfReport::ApplyDefaultStyles(output::PdfDocument& document, output::PdfOrientation orientation,
                                                  bool brand_footer, const ReportHeading& heading) {
    // Resets family and body size over what the PdfDocument constructor put there; the other
    // styles inherit from this one whatever they leave unset. Heading2 below, for instance, sets
    // no colour of its own.
    output::PdfParagraphFormat& normal = document.Style("Normal");
    normal.font.family = "Calibri";
    normal.font.size_pt = kBodyFontPt;

    output::PdfParagraphFormat& heading1 = document.Style("Heading1");
    heading1.font.family = "Calibri";
    heading1.font.bold = true;
    heading1.font.size_pt = 14;
    heading1.font.color = kHeaderText;
    heading1.space_after_cm = 0;
    heading1.keep_with_next = true;

    output::PdfParagraphFormat& heading2 = document.Style("Heading2");
    heading2.font.family = "Calibri";
    heading2.font.bold = true;
    heading2.font.size_pt = 11;
    heading2.space_after_cm = 0.1;
    heading2.keep_with_next = true;

    // The page setup has to be complete before AddTitleBand runs, because AddLetterheadBand
    // computes its column widths and row height from these margins and the page size.
    output::PdfSection& section = document.AddSection();
    output::PdfPageSetup& setup = section.page_setup;
    setup.size = output::PdfPageSize::kA4;
    setup.orientation = orientation;
    setup.left_margin_cm = setup.right_margin_cm = setup.top_margin_cm = kMarginCm;
    setup.footer_distance_cm = kFooterDistanceCm;
    setup.bottom_margin_cm = heading.HasOffice() ? kBottomMarginWithOfficeCm : kBottomMarginCm;
    AddFooter(section, orientation, brand_footer, heading);
    return section;
}

void PdfReport::AddFooter(output::PdfSection& section, output::PdfOrientation orientation, bool brand_footer,
                          const ReportHeading& heading) {
    // One of three footers is chosen. An office takes precedence and brand_footer is then ignored;
    // without an office the flag decides between the branded line and bare page numbers.
    if (!heading.HasOffice()) {
        if (brand_footer) {
            AddBrandedPageFooter(section.Footer(), orientation);
            return;
        }
        output::PdfParagraph& numbers = section.Footer().AddParagraph();
        numbers.Format().alignment = output::PdfAlignment::kRight;
        numbers.Format().font = SecondaryFont(kFooterFontPt);
        numbers.Format().space_before_cm = 0.2;
        numbers.Format().top_border = kFooterRuleBorder;
        numbers.Format().top_border_distance_cm = kFooterRuleDistanceCm;
        AddPageNumberFields(numbers);
        return;
    }
    // Borrowed from the heading for the length of this call. The HasOffice test above has to come
    // before it is dereferenced.
    const models::AccountingCompanyInfo* office = heading.office.get();
    output::PdfRow& row = AddFooterTable(section.Footer(), orientation);
    output::PdfCell& office_cell = row.Cell(0);
    if (!common::IsBlank(office->name)) {
        output::PdfFont bold = SecondaryFont(kFooterFontPt);
        bold.bold = true;
        office_cell.AddParagraph().AddFormattedText(common::Trim(office->name), bold);
    }
    AddFooterLine(office_cell, BuildIdLine(*office));
    AddFooterLine(office_cell, office->address);
    // The second argument must spell the phone exactly as BuildContactLine does, caption and
    // trimming included, or KeepWhole finds nothing to glue. With no phone it is empty and the
    // line passes through as it is.
    AddFooterLine(office_cell, KeepWhole(BuildContactLine(*office),
                                         common::IsBlank(office->phone) ? "" : "Tel: " + common::Trim(office->phone)));
    AddPageNumberCell(row);
}

// Writes "Pagina 3 / 12" with fields in place of the numbers, since the page count is known only
// after the renderer has paginated the document.
void PdfReport::AddPageNumberFields(output::PdfParagraph& paragraph) {
    paragraph.AddText("Pagina ");
    paragraph.AddPageNumberField();
    paragraph.AddText(" / ");
    paragraph.AddPageCountField();
}

void PdfReport::AddBrandedPageFooter(output::PdfBlocks& footer, output::PdfOrientation orientation) {
    output::PdfRow& row = AddFooterTable(footer, orientation);
    output::PdfParagraph& brand = row.Cell(0).AddParagraph();
    brand.Format().font = SecondaryFont(kFooterFontPt);
    brand.AddText("Generat cu ");
    brand.AddHyperlink(std::string(ReportMetadata::kWebAddress), ReportMetadata::ProgramTag());
    AddPageNumberCell(row);
}

// A blank text adds no paragraph, so an office with missing details gets a shorter footer and not
// one with gaps.
void PdfReport::AddFooterLine(output::PdfCell& cell, std::string_view text) {
    if (common::IsBlank(text)) return;
    output::PdfParagraph& line = cell.AddParagraph(common::Trim(text));
    line.Format().font = SecondaryFont(kFooterFontPt);
}

std::string PdfReport::BuildIdLine(const models::AccountingCompanyInfo& office) {
    // The caption is attached only to a CIF that exists. Otherwise the word "CIF" alone would
    // count as non-blank and JoinNonBlank would keep it. A CIF "RO1" with registry number "J40/1"
    // gives "CIF RO1 / J40/1".
    std::string cif = common::IsBlank(office.cif) ? std::string() : "CIF " + common::Trim(office.cif);
    return JoinNonBlank({cif, office.registry_number}, " / ");
}

std::string PdfReport::BuildContactLine(const models::AccountingCompanyInfo& office) {
    std::string phone = common::IsBlank(office.phone) ? std::string() : "Tel: " + common::Trim(office.phone);
    return JoinNonBlank({phone, office.email}, "  ·  ");
}

// ---- title band -------------------------------------------------------------------------------------------------

void PdfReport::AddTitleBand(output::PdfSection& section, std::string_view title, const ReportHeading& heading_value,
                             std::string_view extra_warning) {
    // The firm pointer is dereferenced without a test, so the heading must carry a firm.
    const models::FirmInfo& firm = *heading_value.firm;
    const std::chrono::year_month_day first_day = heading_value.from;
    const std::chrono::year_month_day last_day = heading_value.to;
    output::PdfCell& letterhead = AddLetterheadBand(section);
    output::PdfParagraph& name = letterhead.AddParagraph();
    output::PdfFont name_font;
    name_font.size_pt = 11;
    name_font.bold = true;
    name.AddFormattedText(common::TrimEnd(firm.name), name_font);
    name.Format().alignment = output::PdfAlignment::kLeft;
    name.Format().space_after_cm = 0.05;

    std::string ids = "CIF " + firm.cif;
    // Registry number and share capital are optional and each brings its own separator, so a firm
    // with neither shows just its CIF.
    if (firm.registry_number && !common::IsBlank(*firm.registry_number)) ids += " / " + *firm.registry_number;
    std::string capital = firm.CapitalSocialText();
    if (!capital.empty()) ids += "   " + capital;
    output::PdfParagraph& id_line = letterhead.AddParagraph(std::move(ids));
    id_line.Format().alignment = output::PdfAlignment::kLeft;
    id_line.Format().space_after_cm = 0.1;

    const bool has_phone = firm.phone && !common::IsBlank(*firm.phone);
    // Here the caption is "tel. " in lower case, unlike the footer's "Tel: ", because it has to
    // match the text LetterheadContactLine produces for the blanks in the number to be glued.
    std::string contact =
        KeepWhole(firm.LetterheadContactLine(), has_phone ? "tel. " + common::Trim(*firm.phone) : std::string());
    if (!contact.empty()) {
        output::PdfParagraph& contact_line = letterhead.AddParagraph(std::move(contact));
        contact_line.Format().font = SecondaryFont(9);
        contact_line.Format().alignment = output::PdfAlignment::kLeft;
        contact_line.Format().space_after_cm = 0.1;
    }

    output::PdfParagraph& heading = section.AddParagraph(std::string(title));
    heading.SetStyle("Heading1");
    heading.Format().alignment = output::PdfAlignment::kCenter;
    heading.Format().space_after_cm = 0.1;

    output::PdfParagraph& period = section.AddParagraph("Perioada: " + common::RoCulture::ShortDate(first_day) + " – " +
                                                        common::RoCulture::ShortDate(last_day));
    period.Format().font = SecondaryFont(9);
    // Has to follow the font assignment, which would otherwise wipe it out.
    period.Format().font.italic = true;
    period.Format().alignment = output::PdfAlignment::kCenter;
    period.Format().space_after_cm = 0.35;

    // Must come directly after the period line, because the provenance paragraph moves upwards by
    // a negative space. The staleness and extra warnings follow, each left out when blank.
    AddSnapshotProvenance(section, firm, last_day);
    const std::string staleness = heading_value.staleness_warning.value_or("");
    if (!common::IsBlank(staleness)) AddWarning(section, staleness, 9, 0.35);
    if (!common::IsBlank(extra_warning)) AddWarning(section, extra_warning, 9, 0.35);
}

output::PdfCell& PdfReport::AddLetterheadBand(output::PdfSection& section) {
    // The visible signature stamp goes to the first page's upper right corner:
    // the letterhead wraps before it and the title starts below it.
    const output::PdfPageSetup& setup = section.page_setup;
    const double page_width_pt = output::CmToPoints(setup.PageWidthCm());
    const double page_height_pt = output::CmToPoints(setup.PageHeightCm());
    // The stamp's place is asked of the signing service for the whole page, so the band follows
    // the signature if its rectangle changes.
    const output::PdfSignatureBox stamp =
        output::PdfSigningService::StampRectangle(output::PdfSignatureBox{0, 0, page_width_pt, page_height_pt});
    constexpr double kStampGapPt = 6;
    // Stamp coordinates are in points, with the origin at the page's lower left. Take left = 400
    // and a 1.2 cm margin: (400 - 6) / 28.35 - 1.2 gives a letterhead about 12.7 cm wide.
    const double letterhead_cm = (stamp.left - kStampGapPt) / output::kPointsPerCm - setup.left_margin_cm;
    // Turns a height above the page's lower edge into a depth below its upper edge, plus the gap.
    // On a page 841.89 pt high with the stamp's bottom at 760, that is 87.89 pt, or about 3.1 cm.
    const double stamp_bottom_cm = (page_height_pt - stamp.bottom + kStampGapPt) / output::kPointsPerCm;

    output::PdfTable& band = section.AddTable();
    // Without side padding the letterhead starts exactly on the left margin, in line with the text
    // below.
    band.left_padding_cm = band.right_padding_cm = 0;
    band.AddColumn(letterhead_cm);
    // This column stays empty; it reserves the width that the stamp covers.
    band.AddColumn(setup.UsableWidthCm() - letterhead_cm);
    output::PdfRow& row = band.AddRow();
    row.height_cm = stamp_bottom_cm - setup.top_margin_cm;
    return row.Cell(0);
}

void PdfReport::AddSnapshotProvenance(output::PdfSection& section, const models::FirmInfo& firm,
                                      std::chrono::year_month_day period_end) {
    std::optional<std::string> line = sagaweb::SnapshotFreshness::ProvenanceLine(firm);
    // Firms without a provenance line leave here, so the caution below is looked up only when
    // there is a line for it to follow.
    if (!line) return;
    output::PdfParagraph& provenance = section.AddParagraph(std::move(*line));
    provenance.Format().alignment = output::PdfAlignment::kCenter;
    // Tucks under the period line above it.
    provenance.Format().space_before_cm = -0.25;
    provenance.Format().space_after_cm = 0.3;
    provenance.Format().font = SecondaryFont(8.5);
    provenance.Format().font.italic = true;

    std::optional<std::string> caution = sagaweb::SnapshotFreshness::Caution(firm, period_end);
    if (!caution) return;
    AddWarning(section, *caution + ".", 8.5, 0.3);
}

// ---- tables -----------------------------------------------------------------------------------------------------

output::PdfTable& PdfReport::AddTable(output::PdfSection& section, std::span<const double> widths_cm) {
    output::PdfTable& table = section.AddTable();
    table.borders = output::PdfBorder{0.25, kTableBorder};
    // Left is the column's default; cells filled through SetCell carry an alignment of their own.
    for (double width : widths_cm) table.AddColumn(width).format.alignment = output::PdfAlignment::kLeft;
    return table;
}

output::PdfTable& PdfReport::AddTable(output::PdfSection& section, std::span<const PrintedColumn> columns) {
    std::vector<double> widths;
    for (const PrintedColumn& column : columns) widths.push_back(column.width.pdf_cm);
    output::PdfTable& table = AddTable(section, widths);
    // A single column with a group is enough to switch the table to a two-row heading. Body rows
    // then start at row 2 and not at row 1, which matters to callers that pass row numbers to
    // ApplyZebra.
    const bool grouped =
        std::any_of(columns.begin(), columns.end(), [](const PrintedColumn& c) { return !c.group.empty(); });
    if (grouped) {
        AddGroupedHeading(table, columns);
    } else {
        std::vector<std::string> titles;
        for (const PrintedColumn& column : columns) titles.emplace_back(column.heading);
        AddHeaderRow(table, titles);
    }
    return table;
}

void PdfReport::FitColumnToTexts(output::PdfTable& table, int column, int donor, double donor_min_cm,
                                 std::span<const UnbrokenText> texts) {
    // The span handed on points at this local, which is enough because FitColumnsToTexts uses it
    // only during the call.
    const UnbrokenColumn fitted{column, texts};
    FitColumnsToTexts(table, std::span(&fitted, 1), donor, donor_min_cm);
}

namespace {

//! The smallest body size a table takes to hold its figures whole.
constexpr double kSmallestFitPt = 5;

//! Widths at one body size that hold the fitted columns' texts, as near as
//! the room allows, and whether they do.
struct FitAttempt {
    std::vector<double> widths_cm;
    bool fits = true;
};

}  // namespace

void PdfReport::FitColumnsToTexts(output::PdfTable& table, std::span<const UnbrokenColumn> fitted, int donor,
                                  double donor_min_cm, std::span<const WrappingColumn> wrapping) {
    // Each attempt works on a fresh copy of these widths, so what was moved at a size that failed
    // does not carry over to the next size.
    std::vector<double> start;
    for (int c = 0; c < table.ColumnCount(); ++c) start.push_back(table.Column(c).width_cm);
    // The cell's padding, and a hair for rounding in the line breaker.
    const double padding_cm = table.left_padding_cm + table.right_padding_cm + 0.02;
    // Tries one font size. Width is only moved between columns, never added, so the table's total
    // stays the same. The donor and the wrapping columns must differ from the fitted column, since
    // width moved from a column to itself would be counted as gained.
    const auto attempt = [&](double size_pt) {
        output::PdfCellText regular(size_pt);
        output::PdfCellText bold(size_pt, true);
        const auto widest_cm = [&](std::span<const UnbrokenText> texts) {
            double widest_pt = 0;
            for (const UnbrokenText& text : texts) {
                if (!text.text.empty()) widest_pt = std::max(widest_pt, (text.bold ? bold : regular).Width(text.text));
            }
            return widest_pt / output::kPointsPerCm;
        };
        FitAttempt result{start};
        std::vector<double>& widths = result.widths_cm;
        std::vector<std::pair<int, double>> floors;  // a wrapping column and what it keeps
        for (const WrappingColumn& column : wrapping) {
            // A wrapping column may break between words but not inside one, so it keeps at least
            // its widest word plus padding, or keep_cm if that is larger.
            floors.emplace_back(column.column, std::max(column.keep_cm, widest_cm(column.words) + padding_cm));
        }
        // Columns are served in the order given, and earlier ones use up the donor's room first.
        // Example: a column of 2.0 cm that needs 3.0 lacks 1.0; a donor of 5.0 with a minimum of
        // 4.4 gives 0.6, which leaves 0.4 for the wrapping columns to find.
        for (const UnbrokenColumn& column : fitted) {
            double& width = widths[static_cast<std::size_t>(column.column)];
            double lack = widest_cm(column.texts) + padding_cm - width;
            if (lack <= 0) continue;
            double& giver = widths[static_cast<std::size_t>(donor)];
            const double given = std::min(lack, std::max(0.0, giver - donor_min_cm));
            giver -= given;
            width += given;
            lack -= given;
            if (lack <= 0) continue;
            double spare = 0;
            for (const auto& [other, keep] : floors)
                spare += std::max(0.0, widths[static_cast<std::size_t>(other)] - keep);
            // The wrapping columns give in proportion to what each can spare. For a lack of 0.4
            // with 0.5 and 0.3 to spare, the share is 0.5 and they give 0.25 and 0.15. The cap at
            // 1 keeps each at its floor, and the zero test avoids a division by zero.
            const double share = spare > 0 ? std::min(1.0, lack / spare) : 0;
            for (const auto& [other, keep] : floors) {
                double& other_width = widths[static_cast<std::size_t>(other)];
                const double part = std::max(0.0, other_width - keep) * share;
                other_width -= part;
                width += part;
            }
            // One column left short marks the whole attempt as failed, even if later columns fit.
            result.fits = result.fits && spare >= lack;
        }
        return result;
    };

    // Starts from the table's own size when it has one. A 9 pt table is tried at 9, 8.5, 8 and so
    // on down to 5.
    const double body_pt = table.format.font.size_pt.value_or(kBodyFontPt);
    double size_pt = body_pt;
    FitAttempt fit = attempt(size_pt);
    // Smaller all together rather than one column alone smaller than the rest.
    while (!fit.fits && size_pt - 0.5 >= kSmallestFitPt) {
        size_pt -= 0.5;
        fit = attempt(size_pt);
    }
    // If even the smallest size fails, the widths of that last attempt are still applied, as the
    // nearest result available.
    for (int c = 0; c < table.ColumnCount(); ++c) table.Column(c).width_cm = fit.widths_cm[static_cast<std::size_t>(c)];
    // Written only after shrinking, so a table that fits at once goes on inheriting its size.
    // Heading rows set their own size.
    if (size_pt < body_pt) table.format.font.size_pt = size_pt;
}

void PdfReport::AddGroupedHeading(output::PdfTable& table, std::span<const PrintedColumn> columns,
                                  GroupedHeadingSize size) {
    const bool compact = size == GroupedHeadingSize::kCompact;
    const auto heading_row = [&table, compact](double height_cm) -> output::PdfRow& {
        output::PdfRow& row = table.AddRow();
        row.heading_format = true;
        // Compact headings get no set height, so the row is left to follow its text.
        if (!compact) row.height_cm = height_cm;
        row.vertical_alignment = output::PdfVerticalAlignment::kCenter;
        row.Format().font.bold = true;
        row.Format().font.size_pt = compact ? 8 : 10;
        row.Format().font.color = kHeaderText;
        row.shading = kHeaderShading;
        return row;
    };
    // The first row is still written to after the second one is added, so this depends on AddRow
    // returning references that survive the table's growth.
    output::PdfRow& top = heading_row(kGroupHeadingHeightCm);
    output::PdfRow& bottom = heading_row(kColumnHeadingHeightCm);
    // Only neighbours with equal group names share a cell; a name that returns later starts a new
    // one. For groups "", "D", "D", "C", column 0 spans both rows, columns 1 and 2 sit under one
    // merged "D", and column 3 has an unmerged "C" above its heading.
    for (std::size_t i = 0; i < columns.size();) {
        const int at = static_cast<int>(i);
        if (columns[i].group.empty()) {
            SetCell(top, at, std::string(columns[i].heading), output::PdfAlignment::kCenter);
            top.Cell(at).SetMergeDown(1);
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < columns.size() && columns[end].group == columns[i].group) ++end;
        SetCell(top, at, std::string(columns[i].group), output::PdfAlignment::kCenter);
        if (end - i > 1) top.Cell(at).SetMergeRight(static_cast<int>(end - i) - 1);
        // Moves i to the end of the group, which is why the outer loop has no increment.
        for (; i < end; ++i) {
            SetCell(bottom, static_cast<int>(i), std::string(columns[i].heading), output::PdfAlignment::kCenter);
        }
    }
}

void PdfReport::SetCells(output::PdfRow& row, std::span<const PrintedColumn> columns,
                         std::span<const ReportValue> values, std::size_t first) {
    // One index serves both lists, so values must also hold entries for the columns before first,
    // though these are not printed. The shorter list ends the row.
    for (std::size_t i = first; i < columns.size() && i < values.size(); ++i) {
        SetCell(row, static_cast<int>(i), CellText(columns[i], values[i]), AlignmentOf(columns[i]));
    }
}

std::string PdfReport::CellText(const PrintedColumn& column, const ReportValue& value) {
    using namespace std::chrono;
    // Both pointers are null when the value holds another type. A value that doesn't match its
    // column's format therefore drops out of the switch and is printed as InvariantText, not
    // rejected.
    const auto* amount = std::get_if<common::Decimal>(&value.value);
    const auto* number = std::get_if<std::int64_t>(&value.value);
    switch (column.format) {
        case ColumnFormat::kMoney:
            if (amount != nullptr) return Money(*amount);
            break;
        case ColumnFormat::kRate:
            if (amount != nullptr) return common::FormatNumber(*amount, 4);
            break;
        case ColumnFormat::kCount:
            if (number != nullptr) return common::FormatNumber(*number, 0);
            if (amount != nullptr) return common::FormatNumber(*amount, 0);
            break;
        case ColumnFormat::kDate:
            if (const auto* date = std::get_if<year_month_day>(&value.value)) {
                return common::RoCulture::Format(*date, "dd.MM.yyyy");
            }
            if (const auto* moment = std::get_if<local_time<nanoseconds>>(&value.value)) {
                // Flooring to days drops the time of day without moving to the next date: 23:59
                // still prints the same day.
                return common::RoCulture::Format(year_month_day(floor<days>(*moment)), "dd.MM.yyyy");
            }
            break;
        case ColumnFormat::kFlag:
            if (const auto* flag = std::get_if<bool>(&value.value))
                return *flag ? std::string(column.mark) : std::string();
            break;
        case ColumnFormat::kText: break;
    }
    return value.InvariantText();
}

output::PdfRow& PdfReport::AddTotalRow(output::PdfTable& table, std::span<const PrintedColumn> columns,
                                       std::span<const ReportValue> values, int label_span, std::string_view label) {
    output::PdfRow& row = AddTotalRow(table);
    // The label covers label_span columns and the values start right after them. With a span of 3,
    // cell 0 absorbs two more cells and values[3] is the first one printed. The span must be at
    // least 1, since the label always occupies cell 0.
    if (label_span > 1) row.Cell(0).SetMergeRight(label_span - 1);
    SetCell(row, 0, std::string(label), output::PdfAlignment::kRight);
    SetCells(row, columns, values, static_cast<std::size_t>(label_span));
    return row;
}

output::PdfTable& PdfReport::AddTable(output::PdfSection& section, std::initializer_list<double> widths_cm) {
    return AddTable(section, std::span<const double>(widths_cm.begin(), widths_cm.size()));
}

output::PdfRow& PdfReport::AddHeaderRow(output::PdfTable& table, std::span<const std::string> titles) {
    output::PdfRow& row = table.AddRow();
    row.heading_format = true;
    row.height_cm = 0.65;
    row.vertical_alignment = output::PdfVerticalAlignment::kCenter;
    row.Format().font.bold = true;
    row.Format().font.size_pt = 10;
    row.Format().font.color = kHeaderText;
    row.shading = kHeaderShading;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        row.Cell(static_cast<int>(i)).AddParagraph(titles[i]).SetAlignment(output::PdfAlignment::kCenter);
    }
    return row;
}

output::PdfRow& PdfReport::AddHeaderRow(output::PdfTable& table, std::initializer_list<std::string_view> titles) {
    // The titles are copied into strings because the overload that does the work takes a span of
    // std::string.
    std::vector<std::string> texts(titles.begin(), titles.end());
    return AddHeaderRow(table, std::span<const std::string>(texts));
}

// Adds a paragraph and replaces nothing, so a second call on the same cell puts its text below the
// first.
void PdfReport::SetCell(output::PdfRow& row, int index, std::string text, output::PdfAlignment alignment) {
    row.Cell(index).AddParagraph(std::move(text)).SetAlignment(alignment);
}

// Shades every second row, counted from first_row and not from the top of the table. With
// first_row 2 and count 5, rows 3 and 5 are shaded.
void PdfReport::ApplyZebra(output::PdfTable& table, int first_row, int count) {
    for (int offset = 1; offset < count; offset += 2) ApplyZebra(table.Row(first_row + offset), offset);
}

void PdfReport::ApplyZebra(output::PdfRow& row, int position) {
    if (position % 2 == 1) row.shading = kZebraShading;
}

// The base of the other total-row overloads. It appends at the current end of the table, so the
// body rows have to be there already. The number of rows kept together is only ever raised, so a
// larger value set earlier survives.
output::PdfRow& PdfReport::AddTotalRow(output::PdfTable& table) {
    output::PdfRow& row = table.AddRow();
    StyleTotalRow(row);
    // A total that ends the table takes the rows above it along to a new page.
    table.keep_end_rows = std::max(table.keep_end_rows, kRowsKeptWithTotal);
    return row;
}

void PdfReport::StyleTotalRow(output::PdfRow& row) {
    row.height_cm = 0.55;
    row.vertical_alignment = output::PdfVerticalAlignment::kCenter;
    row.Format().font.bold = true;
    row.shading = kTotalShading;
    row.top_border = output::PdfBorder{1.25, kTotalTopBorder};
}

output::PdfRow& PdfReport::AddTotalRow(output::PdfTable& table, int merge_right,
                                       std::span<const PdfTotalAmount> amounts) {
    output::PdfRow& row = AddTotalRow(table);
    // Counts the cells joined to cell 0, one less than the label_span of the other overload. The
    // amounts' columns should lie to the right of the merged cells.
    row.Cell(0).SetMergeRight(merge_right);
    SetCell(row, 0, "TOTAL", output::PdfAlignment::kRight);
    for (const PdfTotalAmount& total : amounts)
        SetCell(row, total.column, Money(total.amount), output::PdfAlignment::kRight);
    return row;
}

output::PdfRow& PdfReport::AddTotalRow(output::PdfTable& table, int merge_right,
                                       std::initializer_list<PdfTotalAmount> amounts) {
    return AddTotalRow(table, merge_right, std::span<const PdfTotalAmount>(amounts.begin(), amounts.size()));
}

output::PdfAlignment PdfReport::AlignmentOf(const PrintedColumn& column) {
    switch (column.alignment) {
        case ColumnAlignment::kCenter: return output::PdfAlignment::kCenter;
        case ColumnAlignment::kRight: return output::PdfAlignment::kRight;
        case ColumnAlignment::kLeft: break;
    }
    return output::PdfAlignment::kLeft;
}

std::string PdfReport::Money(const common::Decimal& amount) { return common::FormatNumber(amount, 2); }

output::PdfParagraph& PdfReport::KeepWithTableEnd(output::PdfParagraph& paragraph) {
    paragraph.Format().keep_together = true;
    paragraph.Format().keep_with_previous = true;
    return paragraph;
}

// Puts zero-width spaces into a long number so that it can break inside a narrow cell. With
// first_chunk 6 and every 4, "ABCDEFGHIJKL" may break after F and after J.
std::string PdfReport::WrapDocNumber(std::string_view text, int first_chunk, int every) {
    // Counted in characters, not bytes: document numbers may hold letters with diacritics.
    output::PdfCharacters characters(text);
    int last = characters.Count() - 1;
    // Short numbers are returned unmarked, and a non-positive step stops here before it can reach
    // the modulo below.
    if (characters.Count() <= first_chunk || every <= 0) return std::string(text);
    std::string wrapped;
    for (int i = 0; i <= last; ++i) {
        wrapped += characters.Slice(i, i + 1);
        // The test against last prevents a break opportunity after the final character.
        if (i >= first_chunk - 1 && (i - first_chunk + 1) % every == 0 && i != last) wrapped += "\u200B";
    }
    return wrapped;
}

// ---- signatures -------------------------------------------------------------------------------------------------

void PdfReport::AddSignatureBlock(output::PdfSection& section, std::span<const PdfSignatory> signatories) {
    // All signatories go into a single paragraph, separated by line breaks, because the keep
    // settings below apply to a paragraph as a whole.
    output::PdfParagraph& block = section.AddParagraph();
    // The signatories stand together, on the page of the end of what they sign: never on a page of their own.
    block.Format().keep_together = true;
    block.Format().keep_with_previous = true;
    block.Format().space_before_cm = 0.6;
    block.Format().font.size_pt = 9.5;
    output::PdfFont bold;
    bold.bold = true;
    for (const PdfSignatory& signatory : signatories) {
        block.AddText(signatory.title + "   ");
        if (common::IsBlank(signatory.name)) {
            block.AddText(kSignatureDots);
        } else {
            block.AddFormattedText(common::Trim(signatory.name), bold);
        }
        // Two breaks leave an empty line between one signatory and the next.
        block.AddLineBreak();
        block.AddLineBreak();
    }
}

void PdfReport::AddSignatureBlock(output::PdfSection& section, std::initializer_list<PdfSignatory> signatories) {
    AddSignatureBlock(section, std::span<const PdfSignatory>(signatories.begin(), signatories.size()));
}

void PdfReport::AddJournalSignatureBlock(output::PdfSection& section, const models::ReportSignatures& signatures,
                                         const ReportHeading& heading) {
    // A name that can't be resolved becomes an empty string, which AddSignatureBlock prints as a
    // dotted line to sign on; the same holds for a missing line2.
    PdfSignatory prepared{"Întocmit", heading.ResolveAccountant(signatures.line1).value_or("")};
    PdfSignatory checked{"Verificat", signatures.line2.value_or("")};
    AddSignatureBlock(section, {prepared, checked});
}

}  // namespace tallyvane::reports
