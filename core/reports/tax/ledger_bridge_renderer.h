#pragma once

#include <string>
#include <string_view>

#include "core/common/decimal.h"

namespace tallyvane::output {
class PdfSection;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct JurnalLedgerBridge;
}

namespace tallyvane::reports {

struct ReportHeading;

struct ReportRequest;

//! The sales journal's reconciliation with the trial balance ("Reconciliere
//! cu balanța"): the journal's base, what it holds that is not revenue of the
//! period, what is revenue but not in it, and the class-7 credit turnover, as
//! a section under the VAT recapitulation of the PDF and as a sheet of the
//! workbook. A bridge with neither a journal base nor a class-7 credit adds
//! nothing anywhere.
class LedgerBridgeRenderer {
public:
    static constexpr std::string_view kTitle = "Reconciliere cu balanța";
    static constexpr std::string_view kSheet = "Reconciliere";
    static constexpr std::string_view kNote =
        "Jurnalul de vânzări cuprinde operațiunile de TVA; balanța cuprinde tot ce creditează un cont de venituri. "
        "Cele două diferă prin construcție, iar rândurile de mai sus arată prin ce.";
    static constexpr double kLabelWidthCm = 13.5;
    static constexpr double kAmountWidthCm = 4.0;

    //! The heading, the lines (subtotals bold on grey, adjustments signed) and the note.
    static void AppendToPdf(output::PdfSection& section, const repositories::JurnalLedgerBridge& bridge);
    //! The sheet "Reconciliere": the firm's header band, "Element" and "Bază
    //! impozitare", one row per line with its amount as a number, the note two rows under.
    static void WriteXlsxSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                               const repositories::JurnalLedgerBridge& bridge);
    //! An adjustment as printed: "+1.234,50" when positive, "-1.234,50" or "0,00" otherwise.
    static std::string Signed(const common::Decimal& amount);
};

}  // namespace tallyvane::reports
