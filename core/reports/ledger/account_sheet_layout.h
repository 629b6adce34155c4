#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_value.h"
#include "core/repositories/ledger/movement_list.h"

namespace tallyvane::output {
class PdfDocument;
class PdfSection;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct DeferredAccountRow;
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

    //! One account's block of the movements: on the page a grey heading row
    //! naming the account, then "Sold inițial" when the block has an opening,
    //! its movements and its total row.
    struct AccountBlock {
        std::string code;
        std::optional<std::string> name;         //!< the chart's, in the page's heading row
        std::optional<common::Decimal> opening;  //!< the opening net; none: no "Sold inițial" row
        std::size_t first_movement = 0;          //!< where its movements start in the list
        std::size_t movement_count = 0;
        //! The total row's turnover and balance.
        common::Decimal debit, credit, balance;
    };

    //! The rows of the movements' body, block after block, found by their
    //! index, so that a page or a sheet makes any of them when it needs it
    //! and never holds them all: the plan keeps a block's first row, and the
    //! movements stay in their list.
    class MovementRows {
    public:
        enum class Kind { kAccount, kOpening, kMovement, kTotal };
        struct Row {
            Kind kind = Kind::kTotal;
            const AccountBlock* block = nullptr;
            std::optional<repositories::DeferredMovementRow> movement;  //!< for a movement, made again
            bool before_total = false;                                  //!< the block's total row follows this one
        };

        //! `movements` is the list the blocks count in and must outlive the
        //! plan; with `account_rows` each block opens with its heading row.
        MovementRows(std::vector<AccountBlock> blocks, const repositories::MovementList& movements, bool account_rows);

        int Count() const noexcept { return count_; }
        //! The row of body index `index`, from 0; std::out_of_range past the last.
        Row At(int index) const;

    private:
        std::vector<AccountBlock> blocks_;
        std::vector<int> first_rows_;  //!< per block, the index of its first row
        const repositories::MovementList* movements_;
        bool account_rows_;
        int count_ = 0;
    };

    // ---- PDF ---------------------------------------------------------------------------------------------

    //! The schedule: code, name and the six amounts, zebra rows, and the
    //! TOTAL row over the first two columns.
    static void AddScheduleTable(output::PdfSection& section,
                                 std::span<const repositories::DeferredAccountRow> schedule, const Totals& totals);
    //! The movements' heading paragraph and their table: the heading row, then
    //! the blocks, made as the pages are laid out and drawn (`movements` must
    //! outlive the document's drawing), every amount on one line, the columns
    //! taking what they lack from the explanation.
    static void AddMovementsTable(output::PdfSection& section, std::vector<AccountBlock> blocks,
                                  const repositories::MovementList& movements);

    // ---- workbook ----------------------------------------------------------------------------------------

    //! A portrait sheet of the schedule: header band, the nine columns, the
    //! TOTAL row over the first three, frozen headings.
    static void AddScheduleSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading, std::string_view name,
                                 std::string_view title, std::span<const repositories::DeferredAccountRow> schedule,
                                 const Totals& totals);
    //! A landscape sheet of the movements: header band, the eight headings,
    //! frozen, then the blocks without their heading rows, each movement
    //! naming its account, streamed as the workbook is saved (`movements` must
    //! outlive the save), the widths fitted to them.
    static void AddMovementsSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading, std::string_view title,
                                  std::vector<AccountBlock> blocks, const repositories::MovementList& movements);
};

}  // namespace tallyvane::reports
