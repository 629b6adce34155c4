#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_columns.h"
#include "core/repositories/operations/note_count_row.h"

namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
class RegistruJurnalRepository;
struct NoteCountMonth;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The accounting-note count ("Număr note contabile") of a double-entry firm:
//! month by month, the distinct notes and the lines of Saga's journal
//! register, with the lines per note; the run gets the months for the
//! cross-firm note-count workbook. Shared by every firm and thread of a run;
//! it keeps no state between calls.
class NoteCountGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "notecont";
    static constexpr std::string_view kLabel = "Număr note contabile";
    static constexpr std::string_view kFileStem = "NumarNoteContabile";
    static constexpr std::string_view kSheet = "NoteContabile";
    static constexpr std::string_view kTotalLabel = "TOTAL perioadă";
    //! What a note is, closing every form of the report and the workbook of all firms.
    static constexpr std::string_view kDefinition =
        "«Note» numără documentele-sursă distincte din registrul jurnal (câte un ID_NOTA), adică o factură, o "
        "încasare sau o plată. Un extras de cont nu este o singură notă: fiecare operațiune de pe el este numărată "
        "separat.";

    //! Both must outlive the generator; no logger: the program's own for this type.
    NoteCountGenerator(repositories::RegistruJurnalRepository& journal, const ReportFileWriter& writer,
                       common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The rows' columns: "Luna", "Note", "Randuri", "RanduriPeNota" in the files.
    static const ReportColumns<repositories::NoteCountRow>& Columns();
    //! Lines per note to one place, halves away from zero; 0 without notes.
    static common::Decimal PerNote(std::int32_t notes, std::int32_t lines);
    //! "martie 2024"; a month outside 1 to 12 as "13.2024".
    static std::string MonthName(std::int32_t year, std::int32_t month);

    //! Portrait A4: title band, the months with their total, the definition.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const repositories::NoteCountRow> rows);
    //! The sheet "NoteContabile": firm header, the months, their total, the definition.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          std::span<const repositories::NoteCountRow> rows);

private:
    repositories::RegistruJurnalRepository& journal_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
