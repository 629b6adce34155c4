#include "core/reports/ledger/account_sheet_layout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/ledger/deferred_accounts_generator.h"
#include "core/reports/ledger/fise_de_cont_generator.h"
#include "core/repositories/ledger/deferred_accounts_repository.h"
#include "core/repositories/ledger/deferred_movement_row.h"
#include "core/repositories/ledger/fise_de_cont_repository.h"
#include "platform/allocator_tuning.h"
#include "testing/files/rendered_case.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using common::Decimal;
using repositories::DeferredMovementRow;
using Block = AccountSheetLayout::AccountBlock;
using Rows = AccountSheetLayout::MovementRows;

constexpr year_month_day kFrom = year{2024} / 3 / 1;
constexpr year_month_day kTo = year{2024} / 3 / 31;

//! A row as a short text: its kind's letter, the account, the movement's
//! place in the list, and "*" when the account's total follows.
std::string Describe(const Rows::Row& row) {
    static constexpr char kLetters[] = {'A', 'O', 'M', 'T'};
    std::string text = std::string(1, kLetters[static_cast<int>(row.kind)]) + " " + row.block->code;
    if (row.movement) text += " " + row.movement->document_number.value_or("?");
    return row.before_total ? text + "*" : text;
}

//! Every index gives its row, asked in order or backwards: an account with
//! an opening and two movements, one with an opening alone, one without an
//! opening, on the page (each opening with its heading band) and in the sheet.
TEST(AccountSheetMovementRows, EveryIndexGivesItsRowInAnyOrder) {
    // Each movement's document number is its place in the list.
    repositories::MovementList movements;
    for (int i = 0; i < 5; ++i) movements.Add({.document_number = std::to_string(i)});
    const std::vector<Block> blocks = {
        {.code = "401", .opening = Decimal(10), .first_movement = 0, .movement_count = 2},
        {.code = "461", .opening = Decimal(), .first_movement = 2},
        {.code = "5121", .first_movement = 2, .movement_count = 3}};
    const struct {
        const char* name;
        std::vector<Block> blocks;
        bool account_rows;
        std::vector<std::string> rows;
    } cases[] = {
        {"page",
         blocks,
         true,
         {"A 401", "O 401", "M 401 0", "M 401 1*", "T 401", "A 461", "O 461*", "T 461", "A 5121", "M 5121 2",
          "M 5121 3", "M 5121 4*", "T 5121"}},
        {"sheet",
         blocks,
         false,
         {"O 401", "M 401 0", "M 401 1*", "T 401", "O 461*", "T 461", "M 5121 2", "M 5121 3", "M 5121 4*", "T 5121"}},
        {"a sheet's account of its total alone", {{.code = "471"}}, false, {"T 471"}},
        {"nothing", {}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rows rows(c.blocks, movements, c.account_rows);
        ASSERT_EQ(rows.Count(), static_cast<int>(c.rows.size()));
        std::vector<std::string> forward, backward(c.rows.size());
        for (int i = 0; i < rows.Count(); ++i) forward.push_back(Describe(rows.At(i)));
        for (int i = rows.Count() - 1; i >= 0; --i) backward[i] = Describe(rows.At(i));
        EXPECT_EQ(forward, c.rows);
        EXPECT_EQ(backward, c.rows);
        EXPECT_THROW(rows.At(-1), std::out_of_range);
        EXPECT_THROW(rows.At(rows.Count()), std::out_of_range);
    }
    EXPECT_THROW(Rows({{.code = "401", .first_movement = 3, .movement_count = 3}}, movements, true), std::out_of_range)
        << "movements past the list";
}

//! March of firm 0003 of the hand-made books, as the account sheets and the
//! deferred-accounts statement read it.
class AccountSheetMovementsTest : public repositories::test::HandMadeBooksTest {
protected:
    ReportHeading Heading() const {
        return ReportHeading::Of(ReportRequest{.firm = Firm(2), .from = kFrom, .to = kTo});
    }
};

//! What a body row shows and how it holds to the rows after it.
struct BodyRow {
    std::string texts;  //!< the cells' texts, one after another
    bool heading = false;
    bool total = false;
    int keep_with = 0;

    static BodyRow Of(const output::PdfRow& row) {
        BodyRow body{.heading = row.Cell(0).MergeRight() == row.CellCount() - 1,
                     .total = row.top_border.has_value(),
                     .keep_with = row.keep_with};
        for (int i = 0; i < row.CellCount(); ++i) {
            for (const auto& paragraph : row.Cell(i).Paragraphs()) body.texts += paragraph->PlainText() + "|";
        }
        return body;
    }
    bool operator==(const BodyRow&) const = default;
};

//! Both reports make their movements' rows as they are written, from the
//! list the repository read: the page's table stores only its heading and
//! gives an index the same row whenever it is asked; an account's heading
//! and the row before its total hold to what follows them; the workbook's
//! movements sheet streams.
TEST_F(AccountSheetMovementsTest, TheMovementsAreMadeAsThePagesAndTheSheetAreWritten) {
    const repositories::FiseDeContResult sheets =
        repositories::FiseDeContRepository(provider_).Get(*Firm(2), kFrom, kTo, {}, {});
    const repositories::DeferredResult deferred =
        repositories::DeferredAccountsRepository(provider_).Get(*Firm(2), kFrom, kTo, {});
    const ReportHeading heading = Heading();
    const struct {
        const char* name;
        int accounts;
        int page_rows;   //!< the body's rows on the page
        int sheet_rows;  //!< and in the sheet, without the accounts' headings
        std::function<void(output::PdfDocument&)> pdf;
        std::function<void(output::XlsxWorkbook&)> xlsx;
    } cases[] = {
        // 15 accounts of a heading, an opening and a total each, and 21 movements.
        {"fisa", 15, 66, 51, [&](auto& document) { FiseDeContGenerator::BuildPdf(document, heading, sheets); },
         [&](auto& book) { FiseDeContGenerator::BuildXlsx(book, heading, sheets); }},
        // 3 accounts of a heading and a total each, and 6 movements.
        {"sit471", 3, 12, 9, [&](auto& document) { DeferredAccountsGenerator::BuildPdf(document, heading, deferred); },
         [&](auto& book) { DeferredAccountsGenerator::BuildXlsx(book, heading, deferred); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        output::PdfDocument document;
        c.pdf(document);
        const auto& section = *std::get<std::unique_ptr<output::PdfSection>>(document.Parts().front());
        output::PdfTable& table = *std::get<std::unique_ptr<output::PdfTable>>(section.Blocks().back());
        const output::PdfTable& made = table;
        ASSERT_EQ(table.RowCount(), 1 + c.page_rows) << "the heading and the body";
        EXPECT_TRUE(made.Row(0).heading_format);
        EXPECT_THROW(table.Row(1), std::logic_error) << "made on demand, not stored";

        std::vector<BodyRow> forward, backward(static_cast<std::size_t>(c.page_rows));
        for (int i = 1; i <= c.page_rows; ++i) forward.push_back(BodyRow::Of(made.Row(i)));
        for (int i = c.page_rows; i >= 1; --i) backward[i - 1] = BodyRow::Of(made.Row(i));
        EXPECT_EQ(forward, backward);
        int headings = 0, totals = 0;
        for (std::size_t i = 0; i < forward.size(); ++i) {
            headings += forward[i].heading ? 1 : 0;
            totals += forward[i].total ? 1 : 0;
            const bool before_total = i + 1 < forward.size() && forward[i + 1].total;
            EXPECT_EQ(forward[i].keep_with, forward[i].heading || before_total ? 1 : 0) << forward[i].texts;
        }
        EXPECT_EQ(headings, c.accounts);
        EXPECT_EQ(totals, c.accounts);
        EXPECT_TRUE(forward.front().heading);
        EXPECT_TRUE(forward.back().total);

        output::XlsxWorkbook book;
        c.xlsx(book);
        ASSERT_EQ(book.SheetCount(), 2u);
        const output::XlsxSheet& movements = book.Sheet(1);
        EXPECT_EQ(movements.Name(), AccountSheetLayout::kMovementsSheet);
        EXPECT_TRUE(movements.Streams());
        EXPECT_EQ(movements.LastRowUsed(), 4 + c.sheet_rows) << "the header band, the headings, the body";
    }
}

//! A large firm's month: `count` movements spread over forty accounts, each
//! with its line of the schedule.
repositories::FiseDeContResult LargeMonth(int count) {
    repositories::FiseDeContResult result;
    constexpr int kAccounts = 40;
    for (int a = 0; a < kAccounts; ++a) {
        result.schedule.push_back({.account_code = "4111." + std::to_string(10000 + a),
                                   .account_name = "Client cu un nume destul de lung SRL " + std::to_string(a),
                                   .account_type = "A",
                                   .period_debit = Decimal(1000)});
    }
    for (int i = 0; i < count; ++i) {
        const int account = i * kAccounts / count;
        result.movements.Add({.account_code = result.schedule[static_cast<std::size_t>(account)].account_code,
                              .date = local_days{year{2024} / 3 / (1 + i % 28)},
                              .document_number = "FACT-2024-" + std::to_string(100000 + i),
                              .description = "Factură emisă pentru servicii de transport " + std::to_string(i),
                              .counterpart_account = "704",
                              .debit = Decimal::FromScaled(12345 + i, 2),
                              .running_balance = Decimal::FromScaled(1000000 + i, 2)});
    }
    return result;
}

//! The bytes a report's document and workbook hold once they are built from
//! `result`, before they are written.
template <class Generator, class Result>
std::size_t HeldOnceBuilt(const ReportHeading& heading, const Result& result) {
    const std::size_t before = platform::AllocatedBytes();
    output::PdfDocument document;
    output::XlsxWorkbook book;
    Generator::BuildPdf(document, heading, result);
    Generator::BuildXlsx(book, heading, result);
    return platform::AllocatedBytes() - before;
}

//! What the document and the workbook of a report hold once they are built
//! is the same whatever the number of movements, for these are made only as
//! the pages are drawn and the sheet is saved.
TEST(AccountSheetMovements, TheBuiltDocumentAndWorkbookHoldNothingPerMovement) {
    // Both lists are long enough to keep their movements in a scratch file, so
    // that both hold a read window while they are read and the difference is
    // what each movement costs.
    constexpr int kFew = 4000, kMany = 12000;
    constexpr std::size_t kMostBytesPerMovement = 8;
    const ReportHeading heading = testing::LargeFirmHeading(kFrom, kTo);
    const struct {
        const char* name;
        std::function<std::size_t(int movements)> held;
    } cases[] = {
        {"fisa", [&](int count) { return HeldOnceBuilt<FiseDeContGenerator>(heading, LargeMonth(count)); }},
        {"sit471",
         [&](int count) {
             const repositories::FiseDeContResult month = LargeMonth(count);
             return HeldOnceBuilt<DeferredAccountsGenerator>(
                 heading, repositories::DeferredResult{month.schedule, month.movements});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.held(100);  // what a first build sets up once
        const std::size_t few = c.held(kFew), many = c.held(kMany);
        const std::size_t per_movement = many > few ? (many - few) / (kMany - kFew) : 0;
        EXPECT_LE(per_movement, kMostBytesPerMovement)
            << few << " bytes for " << kFew << " movements, " << many << " for " << kMany;
    }
}

}  // namespace
}  // namespace tallyvane::reports
