#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_columns.h"

namespace tallyvane::models {
struct ReportSignatures;
}
namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct NirGestiune;
struct NirRow;
class NirRepository;
class SignaturesRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The goods-received notes ("Notă de recepție și constatare de diferențe")
//! of a firm for a period: one form per receipt and warehouse, in the "NIR"
//! folder of the period, as one file set per warehouse, one for all, or
//! both, as the run's options say. A period without receipts of goods
//! writes nothing. Shared by every firm and thread of a run; it keeps no
//! state between calls.
class NirGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "nir";
    static constexpr std::string_view kLabel = "NIR-uri";
    static constexpr std::string_view kTitle = "NIR-uri";
    static constexpr std::string_view kFileStem = "NIR-uri";
    static constexpr std::string_view kFolder = "NIR";
    static constexpr std::string_view kSheetName = "NIR";
    static constexpr std::string_view kSignatureCode = "NIR";
    static constexpr std::string_view kFormHeading = "Notă de recepție și constatare de diferențe";

    //! One printed note: the lines of one receipt under one warehouse.
    using Form = std::vector<const repositories::NirRow*>;

    //! The repositories and the writer must outlive the generator; no logger:
    //! the program's own for this type.
    NirGenerator(repositories::NirRepository& notes, repositories::SignaturesRepository& signatures,
                 const ReportFileWriter& writer, common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The line's twenty-six file columns (CSV, JSON) and the workbook's table.
    static const ReportColumns<repositories::NirRow>& Columns();
    //! The notes of the rows in print order: by day, receipt, the smallest
    //! warehouse code of their lines, then the warehouse name.
    static std::vector<Form> InPrintOrder(std::span<const repositories::NirRow> rows);
    //! The file name's detail of a warehouse's set: "Gestiunea <label>", or "Globală" alone.
    static std::string FileDetail(std::string_view label);
    //! The title of a set: "NIR-uri", or "NIR-uri — gestiunea <warehouse>".
    static std::string TitleOf(const std::optional<std::string>& warehouse);
    //! The storekeeper of each warehouse kept by quantity, by its name.
    static std::map<std::string, std::string, std::less<>> GestionariByLabel(
        std::span<const repositories::NirGestiune> gestiuni);

    //! Portrait A4: the title band, then each note on its own page.
    static void BuildPdf(output::PdfDocument& document, const std::optional<std::string>& warehouse,
                         const ReportHeading& heading, std::span<const Form> forms,
                         const models::ReportSignatures& signatures,
                         std::span<const repositories::NirGestiune> gestiuni);
    //! Sheet "NIR": a line per row and the total; the warehouse column in the combined set only.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const std::optional<std::string>& warehouse,
                          const ReportHeading& heading, std::span<const repositories::NirRow> rows);

private:
    repositories::NirRepository& notes_;
    repositories::SignaturesRepository& signatures_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
