#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/ledger/account_sheet_layout.h"

namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct DeferredAccountRow;
struct FiseDeContResult;
class FiseDeContRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The account sheets ("Fișă de cont") of the accounts the run selected, or
//! of every account: a schedule with each account's opening balance,
//! turnover and closing balance, then each account's sheet with its opening
//! balance, every posting of the period with the counter-account and the
//! running balance, and its turnover and closing balance. For firms kept in
//! double and in single entry; the one ledger report that honours the run's
//! account filter. Shared by every firm and thread of a run; it keeps no
//! state between calls.
class FiseDeContGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "fisa";
    static constexpr std::string_view kLabel = "Fișă de cont";
    static constexpr std::string_view kTitle = "Fișă de cont";
    static constexpr std::string_view kFileStem = "FisaDeCont";
    static constexpr std::string_view kScheduleSheet = "Fisa";
    static constexpr std::string_view kEmptySchedule =
        "Nicio mișcare și niciun sold pe conturile selectate în perioada aleasă.";

    //! Both must outlive the generator; no logger: the program's own for this type.
    FiseDeContGenerator(repositories::FiseDeContRepository& sheets, const ReportFileWriter& writer,
                        common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! "Conturi: 401, 5121", or "Toate conturile" for no codes.
    static std::string ScopeLabel(std::span<const std::string> accounts);
    //! The schedule's totals by account function: each opening and closing
    //! net on the side the account's type gives it (an active account's
    //! credit balance lowers the debit total), the turnover as it is.
    static AccountSheetLayout::Totals Totals(std::span<const repositories::DeferredAccountRow> rows);

    //! Portrait A4: title band, scope, the schedule, then every account's
    //! sheet; for an empty schedule only the notice.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         const repositories::FiseDeContResult& result);
    //! The sheet "Fisa" always, the sheet "Miscari" when there is a schedule.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          const repositories::FiseDeContResult& result);

private:
    repositories::FiseDeContRepository& sheets_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
