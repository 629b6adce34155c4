#include "core/repositories/tax/vat_journal_span.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/data/statement_recorder.h"
#include "core/models/firm_info.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/tax/facturi_vanzare_repository.h"
#include "core/repositories/tax/jurnal_cumparari_repository.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/vat_journal_run_books.h"
#include "testing/ledger/vat_journal_test_books.h"

namespace tallyvane::repositories {
namespace {

using std::chrono::year_month_day;
using test::InvoiceIds;
using test::VatJournalRunBooks;
using test::Ymd;

struct Month {
    const char* name;
    year_month_day from, to;
};

//! The run's months, across a new year, December without a document.
const std::vector<Month>& RunMonths() {
    static const std::vector<Month> months{{"November", Ymd(2023, 11, 1), Ymd(2023, 11, 30)},
                                           {"December", Ymd(2023, 12, 1), Ymd(2023, 12, 31)},
                                           {"January", Ymd(2024, 1, 1), Ymd(2024, 1, 31)},
                                           {"February", Ymd(2024, 2, 1), Ymd(2024, 2, 29)}};
    return months;
}

//! One read of a journal, with the run's cache or without one.
template <class Row>
struct Read {
    const char* name;
    std::function<std::vector<Row>(year_month_day, year_month_day, BalanceAggregateCache*)> rows;
};

//! The rows as records: what tells two amounts of equal value apart by
//! their places ("5" and "5.00"), which the files print as they are.
template <class Row>
std::vector<std::string> Records(const std::vector<Row>& rows) {
    std::vector<std::string> records;
    for (const Row& row : rows) records.push_back(Row::Encode(row));
    return records;
}

class VatJournalRunTest : public testing::BooksTest<&VatJournalRunBooks> {
protected:
    //! The read `method` of `repository` makes of the books' firm.
    template <class Row, class Repository, class Method>
    static Read<Row> ReadOf(const char* name, const Repository& repository, Method method) {
        return {name, [&repository, method](year_month_day from, year_month_day to, BalanceAggregateCache* cache) {
                    return (repository.*method)(*Firm(), from, to, {}, nullptr, cache);
                }};
    }

    //! A cache as a run of the four months makes it for the firm.
    static std::unique_ptr<BalanceAggregateCache> RunCache() {
        return std::make_unique<BalanceAggregateCache>(BalanceAggregateCache::RunSpan{
            .from = RunMonths().front().from, .to = RunMonths().back().to, .several_periods = true});
    }

    std::vector<Read<JurnalCumparariRow>> PurchaseReads() const {
        using R = JurnalCumparariRepository;
        return {ReadOf<JurnalCumparariRow>("in lei", purchases_, &R::Get),
                ReadOf<JurnalCumparariRow>("in a currency", purchases_, &R::GetIntraCommunity),
                ReadOf<JurnalCumparariRow>("associated", purchases_, &R::GetAsociere)};
    }

    std::vector<Read<FacturaVanzareRow>> SalesReads() const {
        using R = FacturiVanzareRepository;
        return {
            ReadOf<FacturaVanzareRow>("in lei", sales_, &R::Get),
            ReadOf<FacturaVanzareRow>("in a currency", sales_, &R::GetExportInvoices),
            ReadOf<FacturaVanzareRow>("self-invoices in lei", sales_, &R::GetReverseChargeSelfInvoices),
            ReadOf<FacturaVanzareRow>("self-invoices in a currency", sales_, &R::GetArt307ReverseChargeSelfInvoices)};
    }

    //! Each month's rows of every read from the run's cache are those of the
    //! month's own read, field by field, amounts with their places, in order.
    template <class Row>
    static void ExpectEveryMonthAsItsOwnRead(const std::vector<Read<Row>>& reads) {
        const auto cache = RunCache();
        for (const Read<Row>& read : reads) {
            bool any = false;
            for (const Month& month : RunMonths()) {
                SCOPED_TRACE(std::string(read.name) + ", " + month.name);
                const std::vector<Row> own = read.rows(month.from, month.to, nullptr);
                const std::vector<Row> sliced = read.rows(month.from, month.to, cache.get());
                EXPECT_EQ(InvoiceIds(sliced), InvoiceIds(own));
                EXPECT_TRUE(sliced == own);
                EXPECT_EQ(Records(sliced), Records(own));
                any = any || !own.empty();
            }
            EXPECT_TRUE(any) << read.name << ": the books give it nothing to compare";
        }
    }

    test::TestConnectionProvider provider_;
    JurnalCumparariRepository purchases_{provider_};
    FacturiVanzareRepository sales_{provider_};
};

TEST_F(VatJournalRunTest, EveryMonthOfTheRunGetsThePurchasesOfItsOwnRead) {
    ExpectEveryMonthAsItsOwnRead(PurchaseReads());
}

TEST_F(VatJournalRunTest, EveryMonthOfTheRunGetsTheSalesOfItsOwnRead) { ExpectEveryMonthAsItsOwnRead(SalesReads()); }

TEST_F(VatJournalRunTest, TheRunKeepsDocumentsByDayVatOnReceiptAndLock) {
    // Under VAT on receipt from before the run, 1 and 102 stay until the
    // month they are paid in full, 203 and 302 while something is left;
    // 3, locked on 15 December, stops after December; 7, 103 and 402, locked
    // before January, never show, nor do the types "N", "A", "n" and "X".
    const auto cache = RunCache();
    struct Case {
        const char* month;
        std::vector<std::int32_t> in_lei, in_a_currency, associated, sales, sales_in_a_currency;
    };
    const std::map<std::string, Month> months = [] {
        std::map<std::string, Month> by_name;
        for (const Month& month : RunMonths()) by_name.emplace(month.name, month);
        return by_name;
    }();
    for (const Case& c : {
             Case{"November", {1, 2, 3}, {102, 101}, {203, 201}, {302, 301, 305}, {401}},
             Case{"December", {1, 3}, {102}, {203}, {302, 305}, {}},
             Case{"January", {1, 6, 10}, {102}, {203}, {302, 305, 306}, {}},
             Case{"February", {8, 9}, {105}, {203, 202}, {302, 305, 307}, {404}},
         }) {
        SCOPED_TRACE(c.month);
        const Month& month = months.at(c.month);
        BalanceAggregateCache* run = cache.get();
        EXPECT_EQ(InvoiceIds(purchases_.Get(*Firm(), month.from, month.to, {}, nullptr, run)), c.in_lei);
        EXPECT_EQ(InvoiceIds(purchases_.GetIntraCommunity(*Firm(), month.from, month.to, {}, nullptr, run)),
                  c.in_a_currency);
        EXPECT_EQ(InvoiceIds(purchases_.GetAsociere(*Firm(), month.from, month.to, {}, nullptr, run)), c.associated);
        EXPECT_EQ(InvoiceIds(sales_.Get(*Firm(), month.from, month.to, {}, nullptr, run)), c.sales);
        EXPECT_EQ(InvoiceIds(sales_.GetExportInvoices(*Firm(), month.from, month.to, {}, nullptr, run)),
                  c.sales_in_a_currency);
    }
}

TEST_F(VatJournalRunTest, TheRunReadsEachStatementOverTheDocumentsOnce) {
    const auto cache = RunCache();
    const data::StatementRecorder recorder;
    for (const Month& month : RunMonths()) {
        for (const auto& read : PurchaseReads()) read.rows(month.from, month.to, cache.get());
        for (const auto& read : SalesReads()) read.rows(month.from, month.to, cache.get());
    }
    // The statements over the documents name their table "i"; the VAT
    // registration is asked per month.
    const auto over_documents = [](const std::string& sql) {
        for (const char* table : {"intrari", "intrd", "intrari_asoc", "iesiri", "export"}) {
            if (sql.find("FROM " + std::string(table) + " i\n") != std::string::npos) return true;
        }
        return false;
    };
    std::map<std::string, int> runs;
    for (const std::string& sql : recorder.Statements()) {
        if (over_documents(sql)) ++runs[sql];
    }
    // The purchases in lei with their two kinds of groups, in a currency and
    // associated; the sales in lei and in a currency with their exempt
    // lines; the self-invoices of purchases in lei and in a currency.
    EXPECT_EQ(runs.size(), 11u);
    for (const auto& [sql, count] : runs) EXPECT_EQ(count, 1) << sql;
}

}  // namespace
}  // namespace tallyvane::repositories
