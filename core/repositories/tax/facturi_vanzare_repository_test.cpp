#include "core/repositories/tax/facturi_vanzare_repository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/common/operation_canceled.h"
#include "core/data/statement_recorder.h"
#include "core/models/firm_info.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/sales_journal_books.h"
#include "testing/ledger/vat_journal_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Dec;
using test::DocumentLine;
using test::InvoiceIds;
using test::RowWithId;
using test::SalesBooks;
using test::Ymd;
using testing::Bani;
using testing::SagaCurrencyDocument;
using testing::SagaDocument;
using testing::SagaDocumentLine;
using testing::SagaPartner;

class FacturiVanzareRepositoryTest : public testing::BooksTest<&SalesBooks> {
protected:
    static inline const std::chrono::year_month_day kFrom = Ymd(2024, 3, 1), kTo = Ymd(2024, 3, 31);

    test::TestConnectionProvider provider_;
    FacturiVanzareRepository repository_{provider_};
};

TEST_F(FacturiVanzareRepositoryTest, ListsThePeriodsSalesInLeiByDateWithVatOnReceiptKeptWhileItShows) {
    // 4 to 7 and 9 are left out by type, validation and date; 13 was
    // collected in full before March; 14 still owes all of its VAT.
    EXPECT_EQ(InvoiceIds(repository_.Get(*Firm(), kFrom, kTo, {})),
              (std::vector<std::int32_t>{14, 11, 20, 21, 1, 2, 3, 8, 12, 15, 10}));
}

TEST_F(FacturiVanzareRepositoryTest, SumsTheLinesByRateWithTheExemptBaseByCode) {
    const std::vector<FacturaVanzareRow> rows = repository_.Get(*Firm(), kFrom, kTo, {});
    const FacturaVanzareRow& mixed = RowWithId(rows, 1);
    EXPECT_EQ(mixed.source_document_id, 1);
    EXPECT_EQ(mixed.invoice_number, "F1");
    EXPECT_EQ(mixed.due_date, Ymd(2024, 3, 31));
    EXPECT_EQ(mixed.invoice_type, "F");
    EXPECT_EQ(mixed.customer_name, "Alfa SRL");
    EXPECT_EQ(mixed.customer_cif, "RO00001");
    EXPECT_EQ(mixed.customer_county, "Cluj");
    struct Amount {
        const char* what;
        Decimal actual;
        const char* expected;
    };
    for (const Amount& a : {
             Amount{"Total", mixed.total, "1622.50"},
             Amount{"NetBase", mixed.net_base, "1400.00"},
             Amount{"VatAmount", mixed.vat_amount, "222.50"},
             Amount{"NetBase19", mixed.net_base19, "1050.00"},
             Amount{"Vat19", mixed.vat19, "199.50"},
             Amount{"NetBase9", mixed.net_base9, "200.00"},
             Amount{"Vat9", mixed.vat9, "18.00"},
             Amount{"NetBase5", mixed.net_base5, "100.00"},
             Amount{"Vat5", mixed.vat5, "5.00"},
             Amount{"NetBase21", mixed.net_base21, "0"},
             Amount{"ExemptBase", mixed.exempt_base, "50.00"},
             Amount{"DiscountBase", mixed.discount_base, "-50.00"},
             Amount{"TotalPlatit", mixed.total_platit, "0"},
         }) {
        EXPECT_EQ(a.actual, Dec(a.expected)) << a.what;
    }
    EXPECT_FALSE(mixed.is_tva_incasare);
    EXPECT_FALSE(mixed.is_reverse_charge);
    EXPECT_TRUE(mixed.cash_vat_rate_splits.empty());
    // A domestic client's exempt lines are "17"; the line worth nothing adds nothing.
    EXPECT_EQ(mixed.exempt_by_code, (std::vector<ExemptCodeSlice>{{"17", Dec("50.00"), Dec("0")}}));

    // Within the EU: goods (707, 7071) under "14", a service (704) under
    // "12"; one slice per code, by code.
    EXPECT_EQ(RowWithId(rows, 2).exempt_by_code,
              (std::vector<ExemptCodeSlice>{{"12", Dec("200.00"), Dec("0")}, {"14", Dec("400.00"), Dec("0")}}));

    const FacturaVanzareRow& tipped = RowWithId(rows, 3);  // the deposit and the tip at 0 % go
    EXPECT_EQ(tipped.net_base, Dec("100.00"));
    EXPECT_EQ(tipped.exempt_base, 0);
    EXPECT_TRUE(tipped.exempt_by_code.empty());

    EXPECT_FALSE(RowWithId(rows, 8).invoice_type);  // no type, still in the journal
}

TEST_F(FacturiVanzareRepositoryTest, VatOnReceiptSplitsWhatWasCollected) {
    const std::vector<FacturaVanzareRow> rows = repository_.Get(*Firm(), kFrom, kTo, {});
    struct Case {
        std::int32_t id;
        std::vector<CashVatRateSplit> splits;
    };
    for (const Case& c : {
             // 595.00 of 1190.00 collected: half the VAT became exigible.
             Case{12,
                  {{19, Dec("1000.00"), Dec("190.00"), Dec("500.00"), Dec("95.00"), Dec("500.00"), Dec("95.00"),
                    Dec("595.00")}}},
             // Issued in the period, nothing collected.
             Case{15, {{19, Dec("200.00"), Dec("38.00"), Dec("0"), Dec("0"), Dec("200.00"), Dec("38.00"), Dec("0")}}},
             // Issued in January, nothing collected: all of it still outstanding.
             Case{14, {{19, Dec("100.00"), Dec("19.00"), Dec("0"), Dec("0"), Dec("100.00"), Dec("19.00"), Dec("0")}}},
         }) {
        const FacturaVanzareRow& row = RowWithId(rows, c.id);
        EXPECT_TRUE(row.is_tva_incasare) << c.id;
        EXPECT_EQ(row.cash_vat_rate_splits, c.splits) << c.id;
        test::ExpectCashVatTotalsOfSplits(row);
    }
    // Unlike a purchase, an earlier sale keeps all of itself, its deposit line
    // at 0 % included (it is under VAT on receipt), filed under "17".
    const FacturaVanzareRow& earlier = RowWithId(rows, 14);
    EXPECT_EQ(earlier.net_base, Dec("105.00"));
    EXPECT_EQ(earlier.exempt_by_code, (std::vector<ExemptCodeSlice>{{"17", Dec("5.00"), Dec("0")}}));
}

TEST_F(FacturiVanzareRepositoryTest, SalesInAForeignCurrencyHaveExemptCodesAndNoSplit) {
    const std::vector<FacturaVanzareRow> rows = repository_.GetExportInvoices(*Firm(), kFrom, kTo, {});
    // 2 ("X"), 3 (no type) and 5 (locked before March) are left out.
    ASSERT_EQ(InvoiceIds(rows), (std::vector<std::int32_t>{1, 4}));
    EXPECT_EQ(rows[0].exempt_by_code, (std::vector<ExemptCodeSlice>{{"16", Dec("49.75"), Dec("0")}}));
    EXPECT_EQ(rows[0].total, Dec("49.75"));
    const FacturaVanzareRow& cash_vat = rows[1];
    EXPECT_TRUE(cash_vat.is_tva_incasare);
    EXPECT_TRUE(cash_vat.cash_vat_rate_splits.empty());
    EXPECT_EQ(cash_vat.tva_neexigibil, 0);
    // 5121 and 8035 are left out, 5323 stays.
    EXPECT_EQ(cash_vat.net_base, Dec("120.00"));
    // Under VAT on receipt the exempt code is "17" whatever the client.
    EXPECT_EQ(cash_vat.exempt_by_code, (std::vector<ExemptCodeSlice>{{"17", Dec("20.00"), Dec("0")}}));
}

TEST_F(FacturiVanzareRepositoryTest, ReverseChargePurchasesBecomeSelfInvoices) {
    const std::vector<FacturaVanzareRow> domestic = repository_.GetReverseChargeSelfInvoices(*Firm(), kFrom, kTo, {});
    ASSERT_EQ(domestic.size(), 1u) << "457, 463 and a withholding supplier give none";
    EXPECT_EQ(domestic[0].invoice_id, -42);
    EXPECT_EQ(domestic[0].source_document_id, 42);
    EXPECT_EQ(domestic[0].invoice_type, "T");
    EXPECT_EQ(domestic[0].customer_name, "Intern SRL");
    EXPECT_EQ(domestic[0].net_base, Dec("1000.00"));  // the class-8 line left out
    EXPECT_EQ(domestic[0].total, Dec("1000.00"));
    EXPECT_EQ(domestic[0].baza_taxare_inversa, Dec("1000.00"));
    EXPECT_EQ(domestic[0].tva_taxare_inversa, Dec("190.00"));
    EXPECT_EQ(domestic[0].vat_amount, 0);
    EXPECT_TRUE(domestic[0].is_reverse_charge);

    const std::vector<FacturaVanzareRow> currency =
        repository_.GetArt307ReverseChargeSelfInvoices(*Firm(), kFrom, kTo, {});
    ASSERT_EQ(InvoiceIds(currency), (std::vector<std::int32_t>{-100000042, -100000046}));
    EXPECT_EQ(currency[0].source_document_id, 42);
    EXPECT_EQ(currency[0].baza_taxare_inversa, Dec("1000.00"));  // from outside the EU: from its VAT at 19 %
    EXPECT_EQ(currency[1].baza_taxare_inversa, Dec("498.06"));   // 100.01 x 4.9751 + 0.50, rounded
    EXPECT_EQ(currency[1].net_base, Dec("498.06"));
    EXPECT_EQ(currency[1].tva_taxare_inversa, Dec("94.63"));
}

TEST_F(FacturiVanzareRepositoryTest, LedgerSideOfTheReconciliation) {
    // Not crediting class 7: the advance on 419 in lei; 5121, 5323 and 8035
    // in euro. Held out: the "A", "R" and "n" documents and the "X" one.
    // Credited to class 7: 1000.00 + 500.00 + 300.00, the line with a blank
    // side and February's left out.
    EXPECT_EQ(repository_.GetLedgerBridgeParts(*Firm(), kFrom, kTo, {}),
              (FacturiVanzareRepository::LedgerBridgeParts{Dec("160.00"), Dec("1300.00"), Dec("1800.00")}));
    EXPECT_EQ(repository_.GetLedgerBridgeParts(*Firm(1), kFrom, kTo, {}),
              FacturiVanzareRepository::LedgerBridgeParts{});
}

//! A run of several months takes each month's reconciliation from one read of the run's daily sums:
//! each month gets what its own statement sums, and every daily statement runs once.
TEST_F(FacturiVanzareRepositoryTest, EveryMonthOfARunGetsTheLedgerSideOfItsOwnRead) {
    const std::vector<std::pair<std::chrono::year_month_day, std::chrono::year_month_day>> months = {
        {Ymd(2024, 1, 1), Ymd(2024, 1, 31)}, {Ymd(2024, 2, 1), Ymd(2024, 2, 29)}, {kFrom, kTo}};
    for (const int firm : {0, 1}) {
        SCOPED_TRACE(firm);
        BalanceAggregateCache run(BalanceAggregateCache::RunSpan{
            .from = months.front().first, .to = months.back().second, .several_periods = true});
        std::vector<FacturiVanzareRepository::LedgerBridgeParts> own;
        for (const auto& [from, to] : months)
            own.push_back(repository_.GetLedgerBridgeParts(*Firm(firm), from, to, {}));
        const data::StatementRecorder recorder;
        for (std::size_t month = 0; month < months.size(); ++month) {
            EXPECT_EQ(repository_.GetLedgerBridgeParts(*Firm(firm), months[month].first, months[month].second, {},
                                                       nullptr, &run),
                      own[month])
                << month;
        }
        std::map<std::string, int> runs;
        // Without a scope the catalogue of the optional tables is asked at every call.
        for (const std::string& sql : recorder.Statements()) {
            if (sql.find("rdb$relations") == std::string::npos) ++runs[sql];
        }
        EXPECT_FALSE(runs.empty());
        for (const auto& [sql, count] : runs) EXPECT_EQ(count, 1) << sql;
    }
    EXPECT_NE(repository_.GetLedgerBridgeParts(*Firm(), Ymd(2024, 2, 1), Ymd(2024, 2, 29), {}),
              FacturiVanzareRepository::LedgerBridgeParts{});
}

TEST_F(FacturiVanzareRepositoryTest, InvoicedSalesCountRevenueLinesAndLeaveTakeOversOut) {
    const std::vector<FacturaVanzareRow> issued = repository_.GetIssued(*Firm(), kFrom, kTo, {});
    // Every validated document of March, whatever its type; 20 only brings
    // in a balance taken over against 891.
    EXPECT_EQ(InvoiceIds(issued), (std::vector<std::int32_t>{11, 21, 1, 2, 3, 4, 5, 6, 8, 12, 15, 10}));
    EXPECT_EQ(RowWithId(issued, 1).net_base, Dec("1300.00"));  // no 419; the discount on 709 counts
    EXPECT_EQ(RowWithId(issued, 1).discount_base, Dec("-50.00"));
    EXPECT_EQ(RowWithId(issued, 10).net_base, Dec("100.00"));  // 711 is no sale
    EXPECT_TRUE(RowWithId(issued, 12).cash_vat_rate_splits.empty());

    const std::vector<FacturaVanzareRow> exported = repository_.GetExportIssued(*Firm(), kFrom, kTo, {});
    EXPECT_EQ(InvoiceIds(exported), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(RowWithId(exported, 4).net_base, Dec("100.00"));
}

TEST_F(FacturiVanzareRepositoryTest, AFirmWithoutOptionalTablesOrSalesReadsNothing) {
    const models::FirmInfoPtr bare = Firm(1);
    EXPECT_TRUE(repository_.Get(*bare, kFrom, kTo, {}).empty());
    EXPECT_TRUE(repository_.GetExportInvoices(*bare, kFrom, kTo, {}).empty());
    EXPECT_TRUE(repository_.GetExportIssued(*bare, kFrom, kTo, {}).empty());
    EXPECT_TRUE(repository_.GetArt307ReverseChargeSelfInvoices(*bare, kFrom, kTo, {}).empty());
    EXPECT_TRUE(repository_.GetReverseChargeSelfInvoices(*bare, kFrom, kTo, {}).empty());
}

TEST_F(FacturiVanzareRepositoryTest, ACancelledReadIsCancelled) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(repository_.Get(*Firm(), kFrom, kTo, stop.get_token()), common::OperationCanceled);
}

TEST(FacturiVanzareRepositoryStepsTest, RateBucketsOfASale) {
    FacturaVanzareRow row;
    row.net_base19 = Dec("100.00");
    row.vat19 = Dec("19.00");
    row.vat9 = Dec("0.01");  // VAT alone still makes a bucket
    row.exempt_base = Dec("50.00");
    using Bucket = TvaIncasareCalculator::RateBucket;
    EXPECT_EQ(FacturiVanzareRepository::BuildRateBuckets(row),
              (std::vector<Bucket>{{19, Dec("100.00"), Dec("19.00"), std::nullopt},
                                   {9, Dec("0"), Dec("0.01"), std::nullopt}}));
}

}  // namespace
}  // namespace tallyvane::repositories
