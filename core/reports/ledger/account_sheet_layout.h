#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/framework/report_value.h"

namespace tallyvane::output {
class PdfDocument;
class PdfSection;
class PdfTable;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct DeferredAccountRow;
struct DeferredMovementRow;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportRequest;

//! The pages the account sheets and the deferred-accounts statement share:
//! a schedule of balances and turnover with a TOTAL row, then the movements
//! account by account, in the PDF and in the workbook, all from the columns
//! of AccountSheetColumns. The reports differ in their titles, in how the
//! TOTAL row is summed and in what an account's block holds around its
//! movements, which they add through these pieces. On the page a zero
//! amount is left blank, but for balances, which print 0,00.
class AccountSheetLayout {
public:
    static constexpr std::string_view kOpeningLabel = "Sold inițial";
    static constexpr std::string_view kMovementsHeading = "Detaliu mișcări (fișă de cont)";
    //! The sheet name of the movements.
    static constexpr std::string_view kMovementsSheet = "Miscari";

    //! The six amounts of a schedule's TOTAL row.
    struct Totals {
        common::Decimal opening_debit, opening_credit;
        common::Decimal period_debit, period_credit;
        common::Decimal closing_debit, closing_credit;

        bool operator==(const Totals&) const = default;
    };

    //! Writes a report's files: the schedule as the CSV file, the JSON
    //! payload, the workbook and the PDF; counts the schedule's lines and
    //! says how many movements there are.
    static ReportJobOutput WriteFiles(const ReportFileWriter& writer, const std::filesystem::path& base,
                                      std::span<const repositories::DeferredAccountRow> schedule, std::size_t movements,
                                      const JsonPayloadWriter& json,
                                      const std::function<void(output::PdfDocument&)>& pdf,
                                      const std::function<void(output::XlsxWorkbook&)>& workbook, std::stop_token stop);

    //! The empty text for 0, else the amount as "N2" in "ro-RO".
    static std::string MoneyOrBlank(const common::Decimal& amount);
    //! Leaves the zero amounts of the printed columns blank, as the page shows them.
    static void BlankZeros(std::vector<ReportValue>& values, std::initializer_list<std::size_t> columns);
    //! "Total rulaj cont " and the code.
    static std::string AccountTotalLabel(std::string_view code);

    // ---- PDF ---------------------------------------------------------------------------------------------

    //! The schedule: code, name and the six amounts, zebra rows, and the
    //! TOTAL row over the first two columns.
    static void AddScheduleTable(output::PdfSection& section,
                                 std::span<const repositories::DeferredAccountRow> schedule, const Totals& totals);
    //! The movements' heading paragraph and their table with its heading row.
    static output::PdfTable& AddMovementsTable(output::PdfSection& section);
    //! Once the movements table holds its rows: every amount on one line, the
    //! columns taking what they lack from the explanation.
    static void FitMovementAmounts(output::PdfTable& table);
    //! A grey band over the table's width: "Cont " + code + " " + name.
    static void AddAccountRow(output::PdfTable& table, std::string_view code, const std::optional<std::string>& name);
    //! "Sold inițial" and the opening net in the balance column.
    static void AddOpeningRow(output::PdfTable& table, const common::Decimal& opening_net);
    static void AddMovementRow(output::PdfTable& table, const repositories::DeferredMovementRow& movement);
    //! An account's closing row: "Total rulaj cont" + code, the turnover and the balance.
    static void AddAccountTotalRow(output::PdfTable& table, std::string_view code, const common::Decimal& debit,
                                   const common::Decimal& credit, const common::Decimal& balance);

    // ---- workbook ----------------------------------------------------------------------------------------

    //! A portrait sheet of the schedule: header band, the nine columns, the
    //! TOTAL row over the first three, frozen headings.
    static void AddScheduleSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading, std::string_view name,
                                 std::string_view title, std::span<const repositories::DeferredAccountRow> schedule,
                                 const Totals& totals);
    //! The movements' sheet and the row of its headings, which the movements follow.
    struct MovementsSheet {
        ReportSheet sheet;
        int heading_row = 0;
    };
    //! A landscape sheet with its header band and the eight headings.
    static MovementsSheet AddMovementsSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                            std::string_view title);
    //! An account's opening row: the code, "Sold inițial" and the opening net.
    static void WriteOpeningRow(const ReportSheet& sheet, int row, std::string_view code,
                                const common::Decimal& opening_net);
    static void WriteMovementRow(const ReportSheet& sheet, int row, const repositories::DeferredMovementRow& movement);
    static void WriteAccountTotalRow(const ReportSheet& sheet, int row, std::string_view code,
                                     const common::Decimal& debit, const common::Decimal& credit,
                                     const common::Decimal& balance);
    //! Money and date formats over the written rows, the widths, the headings frozen.
    static void FinishMovementsSheet(const MovementsSheet& movements, int last_row);
};

}  // namespace tallyvane::reports
