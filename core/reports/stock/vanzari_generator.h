#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_columns.h"

namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct VanzareRow;
class VanzariRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The sales listing ("vanzari"): every sold line of the period's sales
//! documents, in lei and in a foreign currency, article by article under its
//! warehouse, with the trade markup and its percentage of the cost. It totals
//! only the value without VAT: it is not the sales journal. A period without
//! sales still gets its files, with empty tables and zero totals. Shared by
//! every firm and thread of a run; it keeps no state between calls.
class VanzariGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "vanzari";
    static constexpr std::string_view kLabel = "Situație vânzări (pe articole)";
    static constexpr std::string_view kDescription =
        "Fiecare linie vândută, pe articol și pe gestiune, cu adaosul comercial. Nu este jurnalul de vânzări: nu are "
        "coloane de TVA și nu se folosește la decont.";
    static constexpr std::string_view kTitle = "Situația vânzărilor";
    static constexpr std::string_view kFileStem = "SituatieVanzari";
    static constexpr std::string_view kSheetName = "Vanzari";

    //! The repository and the writer must outlive the generator; no logger:
    //! the program's own for this type.
    VanzariGenerator(repositories::VanzariRepository& sales, const ReportFileWriter& writer,
                     common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The seventeen file columns (CSV, JSON) and the workbook's fifteen.
    static const ReportColumns<repositories::VanzareRow>& Columns();
    //! The PDF's ten: neither VAT, line totals nor the customer.
    static const ReportColumns<repositories::VanzareRow>& PdfColumns();

    //! Portrait A4: the title band and the one table. Warehouse captions
    //! show when the firm keeps warehouses or the lines fall in several.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const repositories::VanzareRow> rows, bool firm_has_gestiuni);
    //! Sheet "Vanzari", landscape A4.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          std::span<const repositories::VanzareRow> rows, bool firm_has_gestiuni);

private:
    repositories::VanzariRepository& sales_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
