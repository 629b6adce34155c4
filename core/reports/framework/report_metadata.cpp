/*
 * Builds the program's name and version tag and writes it into a workbook's author and comments
 * properties; one tag serves both, so they carry the same version.
 */
#include "core/reports/framework/report_metadata.h"

#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/product_brand.h"

namespace tallyvane::reports {

std::string ReportMetadata::ProgramTag() { return "Tallyvane v" + ProductBrand::ResolveAppVersion(); }

void ReportMetadata::Stamp(output::XlsxWorkbook& workbook) {
    const std::string tag = ProgramTag();
    workbook.DocumentProperties().author = tag;
    workbook.DocumentProperties().comments = "Generat cu " + tag + " · " + std::string(kWebAddress);
}

}  // namespace tallyvane::reports
