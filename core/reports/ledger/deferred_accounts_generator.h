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
struct DeferredResult;
class DeferredAccountsRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The statement of deferred accounts ("Situație 471 / 472 / 4758") of a
//! double-entry firm: prepaid expenses, deferred income and subsidies, with
//! a schedule of each account's balances and turnover, then the period's
//! movements account by account, each account closed by its subtotal. Shared
//! by every firm and thread of a run; it keeps no state between calls.
class DeferredAccountsGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "sit471";
    static constexpr std::string_view kLabel = "Situație 471 / 472 / 4758";
    static constexpr std::string_view kPdfTitle =
        "Situație 471 / 472 / 4758 — cheltuieli/venituri în avans și subvenții";
    static constexpr std::string_view kSheetTitle = "Situație 471 / 472 / 4758";
    static constexpr std::string_view kFileStem = "Situatie471";
    static constexpr std::string_view kScheduleSheet = "Situatie";
    static constexpr std::string_view kEmptySchedule =
        "Nicio mișcare și niciun sold pe conturile 471 / 472 / 4758 în perioada selectată.";

    //! Both must outlive the generator; no logger: the program's own for this type.
    DeferredAccountsGenerator(repositories::DeferredAccountsRepository& deferred, const ReportFileWriter& writer,
                              common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The plain sums of the six printed columns, whatever the accounts' types.
    static AccountSheetLayout::Totals Totals(std::span<const repositories::DeferredAccountRow> rows);

    //! Portrait A4: title band, the schedule, then (when anything moved) the
    //! movements account by account with a subtotal each; for an empty
    //! schedule only the notice.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         const repositories::DeferredResult& result);
    //! The sheet "Situatie" always, the sheet "Miscari" when anything moved.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          const repositories::DeferredResult& result);

private:
    repositories::DeferredAccountsRepository& deferred_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
