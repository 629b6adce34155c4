/*
 * Reads the purchase VAT journal out of prepared ledger books and compares the rows with fixed
 * amounts. The tests on the fixture go through the repository's three readings: invoices in lei,
 * invoices in a foreign currency, and associated documents. They pick rows by invoice id or by
 * position, so ids, dates and amounts in the books and the expectations here have to change
 * together. The plain tests at the end need no books: they fill a row or a slice in memory and
 * call a single calculation step, which makes a wrong rule easier to tell from a wrong query.
 */
#include "core/repositories/tax/jurnal_cumparari_repository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/common/operation_canceled.h"
#include "core/models/firm_info.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/purchase_journal_books.h"
#include "testing/ledger/vat_journal_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Dec;
using test::DocumentLine;
using test::InvoiceIds;
using test::PurchaseBooks;
using test::RowWithId;
using test::Ymd;

// The books come from PurchaseBooks, handed over as a template argument. Firm(0) has the full set
// of cases, Firm(1) lacks the optional tables and Firm(2) has a registration that cannot be read.
class JurnalCumparariRepositoryTest : public testing::BooksTest<&PurchaseBooks> {
protected:
    // Reads the lei invoices of 1 to 31 March 2024 for the firm at the given index. The empty last
    // argument is a stop token without a source, so this reading cannot be cancelled.
    std::vector<JurnalCumparariRow> March(std::size_t firm = 0) const {
        return repository_.Get(*Firm(firm), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
    }

    // Has to stay above repository_: members are built in declaration order, and the repository
    // takes the provider in its initialiser.
    test::TestConnectionProvider provider_;
    JurnalCumparariRepository repository_{provider_};
};

// The comparison covers order as well as membership: invoice 14, issued in January, leads, and 10
// comes after 15 because the date decides and not the id.
TEST_F(JurnalCumparariRepositoryTest, ListsThePeriodsInvoicesInLeiByDateWithVatOnReceiptKeptWhileItShows) {
    // 4 to 9 and 16 are left out by type, validation, withholding, date and
    // lock; 13 was paid in full before March; 14 still owes its 9 % VAT.
    EXPECT_EQ(InvoiceIds(March()), (std::vector<std::int32_t>{14, 1, 2, 3, 11, 12, 15, 10}));
}

// Invoice 1 mixes rates and deductibility codes, so its figures must agree with one another: the
// bases 1210.00 + 100.00 + 50.00 give 1360.00, and the VAT 210.90 + 19.00 + 0 + 9.00 gives 238.90.
TEST_F(JurnalCumparariRepositoryTest, SumsTheLinesByRateAndDeductibility) {
    const std::vector<JurnalCumparariRow> rows = March();
    const JurnalCumparariRow& mixed = RowWithId(rows, 1);
    EXPECT_EQ(mixed.invoice_type, "F");
    EXPECT_EQ(mixed.invoice_number, "C1");
    EXPECT_EQ(mixed.invoice_date, Ymd(2024, 3, 5));
    EXPECT_EQ(mixed.partner_name, "Furnizor 00001");
    EXPECT_EQ(mixed.cif, "RO00001");
    // Carries the column's name beside the value, so that a failure in the shared loop says which
    // amount differs.
    struct Amount {
        const char* what;
        Decimal actual;
        const char* expected;
    };
    // The "N50" line of 200.00 with 38.00 VAT puts 19.00 on either side of the 19 % split, while
    // the "I" line of 100.00 puts its whole 9.00 on the non-deductible side. The non-deductible
    // base follows the same shares: 100.00 + 100.00 = 200.00.
    for (const Amount& a : {
             Amount{"NetBase", mixed.net_base, "1360.00"},  // the class-8 line left out, the line without account in
             Amount{"VatAmount", mixed.vat_amount, "238.90"},
             Amount{"Total", mixed.total, "1598.90"},
             Amount{"NetBase19", mixed.net_base19, "1210.00"},
             Amount{"Vat19Deductible", mixed.vat19_deductible, "210.90"},  // 190 + half of 38 + 1.90
             Amount{"Vat19NonDeductible", mixed.vat19_non_deductible, "19.00"},
             Amount{"NetBase9", mixed.net_base9, "100.00"},
             Amount{"Vat9Deductible", mixed.vat9_deductible, "0"},
             Amount{"Vat9NonDeductible", mixed.vat9_non_deductible, "9.00"},
             Amount{"ExemptBase", mixed.exempt_base, "50.00"},
             Amount{"NonDeductibleBase", mixed.non_deductible_base, "200.00"},  // all of "I", half of "N50"
             Amount{"NetBase21", mixed.net_base21, "0"},
         }) {
        EXPECT_EQ(a.actual, Dec(a.expected)) << a.what;
    }
    // The invoice has lines coded "", "I" and "N50"; one code is kept for the whole row, and "N50"
    // is the greatest as text.
    EXPECT_EQ(mixed.tip_ded, "N50");
    // Counts are of lines, not of slices: three lines at 19 % end up in two slices below, as the
    // two without a code are added together.
    EXPECT_EQ(mixed.LineCountForRate(19), 3);
    EXPECT_EQ(mixed.LineCountForRate(9), 1);
    EXPECT_EQ(mixed.LineCountForRate(0), 1);
    EXPECT_EQ(mixed.LineCountForRate(8), 0);
    EXPECT_FALSE(mixed.is_tva_incasare);
    EXPECT_EQ(mixed.total_platit, 0);
    EXPECT_TRUE(mixed.operation_by_code.empty());  // a supplier without a partner kind
    // One slice per pair of rate and code, highest rate first and then by code. The VAT is the
    // full amount before the deductible share is taken: 38.00 for "N50", not 19.00. The slices'
    // VAT, 191.90 + 38.00 + 9.00, is again the row's 238.90.
    EXPECT_EQ(mixed.deductibility_slices,
              (std::vector<PurchaseDeductibilitySlice>{{19, "", Dec("1010.00"), Dec("191.90")},
                                                       {19, "N50", Dec("200.00"), Dec("38.00")},
                                                       {9, "I", Dec("100.00"), Dec("9.00")},
                                                       {0, "", Dec("50.00"), Dec("0")}}));

    // The whole base is exempt here, yet a 19 % line exists. The line count is what keeps the two
    // facts apart, since the 19 % base is zero either way.
    const JurnalCumparariRow& exempt = RowWithId(rows, 2);
    EXPECT_EQ(exempt.net_base, Dec("300.00"));
    EXPECT_EQ(exempt.exempt_base, exempt.net_base);
    EXPECT_EQ(exempt.net_base19, 0);
    EXPECT_EQ(exempt.LineCountForRate(19), 1);  // worth nothing, still a line at 19 %
    EXPECT_EQ(exempt.LineCountForRate(0), 1);

    const JurnalCumparariRow& deposit = RowWithId(rows, 3);  // the deposit and 2678 lines at 0 % go
    EXPECT_EQ(deposit.net_base, Dec("100.00"));
    EXPECT_EQ(deposit.exempt_base, 0);
    // A count of 0 shows that the lines were dropped before counting; lines merely worth nothing
    // would still be counted, as on invoice 2.
    EXPECT_EQ(deposit.LineCountForRate(0), 0);
}

// Covers the other way of slicing an invoice: by column code, ordered by VAT. The merged slice
// holds 1000.00 at 19 % and 100.00 at 24 %, hence 190.00 + 24.00 = 214.00 of VAT, and precedes
// "10", which has none.
TEST_F(JurnalCumparariRepositoryTest, ASupplierWithAPartnerKindGivesColumnCodesLargestVatFirst) {
    const std::vector<JurnalCumparariRow> rows = March();
    const JurnalCumparariRow& coded = RowWithId(rows, 11);
    // 19 % and 24 % share "6-7" and merge under the rate read first (24, the
    // lines come highest rate first); the rate-0 line is "10".
    EXPECT_EQ(coded.operation_by_code, (std::vector<PurchaseCodeSlice>{{"6-7", 24, Dec("1100.00"), Dec("214.00")},
                                                                       {"10", 0, Dec("400.00"), Dec("0")}}));
    // The two lists exclude each other on these invoices: a row with column codes has no
    // deductibility slices, and invoice 1, without a partner kind, has it the other way round.
    EXPECT_TRUE(coded.deductibility_slices.empty());
    EXPECT_EQ(coded.net_base, Dec("1500.00"));  // the 24 % line in the totals, in no rate group
    EXPECT_EQ(coded.net_base19, Dec("1000.00"));
}

// A payment is divided between base and VAT in the proportion of the invoice. For invoice 12 the
// VAT part is 500.00 × 190.00 / 1190.00 = 79.83 and the base part is the remaining 420.17.
TEST_F(JurnalCumparariRepositoryTest, VatOnReceiptSplitsWhatWasPaid) {
    const std::vector<JurnalCumparariRow> rows = March();
    struct Case {
        std::int32_t id;
        std::vector<CashVatRateSplit> splits;
    };
    // The amounts in a split are, after the rate: base, VAT, exigible base and VAT, outstanding
    // base and VAT, and what was paid in the period. Exigible plus outstanding must give back the
    // first pair, as 420.17 + 579.83 = 1000.00 and 79.83 + 110.17 = 190.00.
    for (const Case& c : {
             // 500.00 of 1190.00 paid in the period: 79.83 of the VAT became exigible.
             Case{12,
                  {{19, Dec("1000.00"), Dec("190.00"), Dec("420.17"), Dec("79.83"), Dec("579.83"), Dec("110.17"),
                    Dec("500.00")}}},
             // Issued in the period, nothing paid: all of it outstanding.
             Case{15, {{19, Dec("200.00"), Dec("38.00"), Dec("0"), Dec("0"), Dec("200.00"), Dec("38.00"), Dec("0")}}},
             // Issued in January, 119.00 paid before March: the 19 % group, the
             // largest VAT, is covered first; the 9 % group still owes 9.00.
             Case{14, {{9, Dec("100.00"), Dec("9.00"), Dec("0"), Dec("0"), Dec("100.00"), Dec("9.00"), Dec("0")}}},
         }) {
        // Looked up by id, as the cases are not in the order of the journal.
        const JurnalCumparariRow& row = RowWithId(rows, c.id);
        EXPECT_TRUE(row.is_tva_incasare) << c.id;
        EXPECT_EQ(row.cash_vat_rate_splits, c.splits) << c.id;
        test::ExpectCashVatTotalsOfSplits(row);
    }
    // The 461.SGR line at 0 % counts on an invoice under VAT on receipt.
    EXPECT_EQ(RowWithId(rows, 12).exempt_base, Dec("0.50"));

    // The January invoice keeps its 9 % group alone: its 19 % group and its
    // rate-0 group leave it.
    const JurnalCumparariRow& earlier = RowWithId(rows, 14);
    EXPECT_EQ(earlier.net_base, Dec("100.00"));
    EXPECT_EQ(earlier.vat_amount, Dec("9.00"));
    EXPECT_EQ(earlier.total, Dec("109.00"));
    EXPECT_EQ(earlier.net_base19, 0);
    EXPECT_EQ(earlier.net_base9, Dec("100.00"));
    EXPECT_EQ(earlier.exempt_base, 0);
    EXPECT_EQ(earlier.LineCountForRate(19), 0);
    EXPECT_EQ(earlier.LineCountForRate(0), 0);
    // Its rate-0 slice stays, as the journal's codes come from the slices.
    EXPECT_EQ(earlier.deductibility_slices, (std::vector<PurchaseDeductibilitySlice>{
                                                {9, "", Dec("100.00"), Dec("9.00")}, {0, "", Dec("30.00"), Dec("0")}}));
}

// An invoice whose lines fall under different codes is split, so 101 appears twice and the amounts
// belong to the code, not to the invoice.
TEST_F(JurnalCumparariRepositoryTest, CurrencyInvoicesGiveOneRowPerInvoiceAndCode) {
    const std::vector<JurnalCumparariRow> rows =
        repository_.GetIntraCommunity(*Firm(), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
    struct Expected {
        std::int32_t id;
        const char* code;
        const char* net_base;
        const char* net_base19;
        const char* vat;
    };
    // The order is part of the expectation, since rows are matched by position. For 102 the base
    // is 190.00 / 0.19 = 1000.00. For 104 the sum 0.015 becomes 0.02, a result that rounding the
    // three equal lines one by one could not give.
    const std::vector<Expected> expected = {
        {101, "11-12", "500.00", "500.00", "95.00"},   // goods within the EU, at the VAT rate of exchange
        {101, "15-16", "250.00", "250.00", "47.50"},   // a service
        {102, "6-7", "1000.00", "1000.00", "190.00"},  // outside the EU: worked back from the VAT; type "N" listed
        {104, "11-12", "0.02", "0.02", "0"},           // three 0.005 lei, summed, then rounded
        {105, "11-12", "100.00", "0", "24.00"},        // 24 %: in the totals only
        {106, "21-22", "500.00", "500.00", "95.00"},   // under VAT on receipt the rate alone decides
    };
    // Stops the test on a different count, because the loop would otherwise index past the end of
    // the expected rows.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const JurnalCumparariRow& row = rows[i];
        EXPECT_EQ(row.invoice_id, expected[i].id) << i;
        EXPECT_EQ(row.operation_code, expected[i].code) << i;
        EXPECT_EQ(row.net_base, Dec(expected[i].net_base)) << i;
        EXPECT_EQ(row.net_base19, Dec(expected[i].net_base19)) << i;
        // Invoice 105 is the exception because 24 % has no group of its own: its 24.00 shows in
        // vat_amount and in neither of these columns.
        EXPECT_EQ(row.vat19_deductible + row.vat21_deductible, row.invoice_id == 105 ? Dec("0") : Dec(expected[i].vat))
            << i;
        EXPECT_EQ(row.vat_amount, Dec(expected[i].vat)) << i;
        EXPECT_EQ(row.total, row.net_base + row.vat_amount) << i;
        EXPECT_TRUE(row.is_intra_community) << i;
        // The type is null even for 102, which has one in the books, so IsReverseCharge answers
        // false for these rows.
        EXPECT_FALSE(row.invoice_type) << i;
        EXPECT_EQ(row.partner_name, "Furnizor " + std::string(row.invoice_id == 102 ? "00002" : "00003")) << i;
    }
    // Paid 119.00 in euro at 5.0000: 595.00 lei, the whole invoice.
    EXPECT_EQ(rows.back().cash_vat_rate_splits,
              (std::vector<CashVatRateSplit>{
                  {19, Dec("500.00"), Dec("95.00"), Dec("500.00"), Dec("95.00"), Dec("0"), Dec("0"), Dec("595.00")}}));
    EXPECT_TRUE(rows.front().cash_vat_rate_splits.empty());
}

// The rate follows the date that counts for VAT, not the period being read: the change from 19 %
// to 21 % falls between 31 July and 1 August 2025, and one August reading returns both.
TEST_F(JurnalCumparariRepositoryTest, AssociatedDocumentsAtTheStandardRateOfTheirVatDay) {
    const std::vector<JurnalCumparariRow> rows =
        repository_.GetAsociere(*Firm(), Ymd(2025, 8, 1), Ymd(2025, 8, 31), {});
    struct Expected {
        std::int32_t id;
        const char* code;
        int rate;  // the group the document went to
        const char* base;
        const char* vat;
    };
    // Listed in reading order, which is not the order of the ids; the checks on rows[4] and
    // rows[0] after the loop rely on it. Base and VAT go to the group of the rate given here and
    // must be zero in the others.
    const std::vector<Expected> expected = {
        {202, "11-12", 21, "1000.00", "210.00"},  // 1 August: 21 %; linked to a purchase in lei on 371
        {203, "10", 0, "500.00", "0.00"},         // no VAT: rate 0
        {204, "15-16", 21, "100.00", "21.00"},    // linked to nothing: account 623, a service
        {206, "15-16", 21, "100.00", "21.00"},    // outside the EU, type "T"
        {201, "11-12", 19, "1000.00", "190.00"},  // the supplier's date, 31 July: 19 %; linked to euro 101 on 371
        {207, "14", 0, "100.00", "21.00"},        // no longer a VAT payer: rate 0, its VAT with the exempt base
    };
    ASSERT_EQ(rows.size(), expected.size()) << "205 (outside the EU, type F) is not listed";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const JurnalCumparariRow& row = rows[i];
        const Expected& e = expected[i];
        EXPECT_EQ(row.invoice_id, e.id) << i;
        EXPECT_EQ(row.operation_code, e.code) << e.id;
        EXPECT_EQ(row.net_base, Dec(e.base)) << e.id;
        EXPECT_EQ(row.vat_amount, Dec(e.vat)) << e.id;
        EXPECT_EQ(row.total, Dec(e.base) + Dec(e.vat)) << e.id;
        EXPECT_EQ(row.net_base21, e.rate == 21 ? Dec(e.base) : Dec("0")) << e.id;
        EXPECT_EQ(row.vat21_deductible, e.rate == 21 ? Dec(e.vat) : Dec("0")) << e.id;
        EXPECT_EQ(row.net_base19, e.rate == 19 ? Dec(e.base) : Dec("0")) << e.id;
        EXPECT_EQ(row.exempt_base, e.rate == 0 ? Dec(e.base) : Dec("0")) << e.id;
        EXPECT_EQ(row.exempt_vat, e.rate == 0 ? Dec(e.vat) : Dec("0")) << e.id;
        EXPECT_FALSE(row.is_intra_community) << e.id;
    }
    // Row 4 is document 201: its supplier's date lies before the period, yet it is listed in
    // August.
    EXPECT_EQ(rows[4].partner_document_date, Ymd(2025, 7, 31));
    EXPECT_EQ(rows[0].partner_name, "Intra GmbH");  // the supplier's own name
}

// An unreadable registration must not be taken for a firm that stopped paying VAT: that would file
// the document at rate 0, as happens to 207 in the test above.
TEST_F(JurnalCumparariRepositoryTest, AFirmWhoseRegistrationCannotBeReadGetsTheStandardRate) {
    const std::vector<JurnalCumparariRow> rows =
        repository_.GetAsociere(*Firm(2), Ymd(2025, 8, 1), Ymd(2025, 8, 31), {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].net_base21, Dec("100.00"));
    EXPECT_EQ(rows[0].vat21_deductible, Dec("21.00"));
}

// A missing table gives an empty result and no exception, and the invoices that need no optional
// table are still read. The last check is a different case: the full books, in a period without
// invoices.
TEST_F(JurnalCumparariRepositoryTest, OptionalTablesAbsentReadAsNothing) {
    const models::FirmInfoPtr bare = Firm(1);
    EXPECT_EQ(InvoiceIds(March(1)), std::vector<std::int32_t>{1});
    EXPECT_TRUE(repository_.GetIntraCommunity(*bare, Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}).empty());
    EXPECT_TRUE(repository_.GetAsociere(*bare, Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}).empty());
    EXPECT_TRUE(repository_.Get(*Firm(), Ymd(2023, 3, 1), Ymd(2023, 3, 31), {}).empty());
}

// The stop is requested before the call, so the outcome does not depend on timing. The reading
// must throw and not return a partial or empty list, which would look like a period without
// purchases.
TEST_F(JurnalCumparariRepositoryTest, ACancelledReadIsCancelled) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(repository_.Get(*Firm(), Ymd(2024, 3, 1), Ymd(2024, 3, 31), stop.get_token()),
                 common::OperationCanceled);
}

TEST(JurnalCumparariRowTest, RemovingSuspendedGroupsTakesTheRateZeroGroupToo) {
    JurnalCumparariRow row;
    row.net_base21 = Dec("100.00");
    row.vat21_deductible = Dec("10.50");
    row.vat21_non_deductible = Dec("10.50");
    row.lines21 = 2;
    row.net_base9 = Dec("50.00");
    row.vat9_deductible = Dec("4.50");
    row.lines9 = 1;
    row.exempt_base = Dec("30.00");
    row.exempt_vat = Dec("1.00");
    row.lines0 = 1;
    row.net_base = Dec("180.00");
    row.vat_amount = Dec("26.50");
    row.total = Dec("206.50");
    row.deductibility_slices = {{21, "N50", Dec("100.00"), Dec("21.00")},
                                {9, "", Dec("50.00"), Dec("4.50")},
                                {0, "", Dec("30.00"), Dec("1.00")}};
    const std::int32_t suspended[] = {21, 21, 7};  // twice, and a rate without a group
    const JurnalCumparariRow kept = row.WithSuspendedRateGroupsRemoved(suspended);
    EXPECT_EQ(kept.net_base, Dec("50.00"));
    EXPECT_EQ(kept.vat_amount, Dec("4.50"));
    EXPECT_EQ(kept.total, Dec("54.50"));
    EXPECT_EQ(kept.net_base21 + kept.vat21_deductible + kept.vat21_non_deductible + kept.exempt_base + kept.exempt_vat,
              0);
    EXPECT_EQ(kept.net_base9, Dec("50.00"));
    EXPECT_EQ(kept.LineCountForRate(21) + kept.LineCountForRate(0), 0);
    EXPECT_EQ(kept.LineCountForRate(9), 1);
    EXPECT_EQ(kept.deductibility_slices, (std::vector<PurchaseDeductibilitySlice>{{9, "", Dec("50.00"), Dec("4.50")},
                                                                                  {0, "", Dec("30.00"), Dec("1.00")}}));
}

// Padding is ignored but case is not, and a null type counts as no reverse charge. Outside reverse
// charge both amounts are zero whatever the row holds.
TEST(JurnalCumparariRowTest, ReverseChargeByType) {
    struct Case {
        std::optional<std::string> type;
        bool reverse_charge;
    };
    for (const Case& c :
         {Case{"T", true}, Case{"E ", true}, Case{"t", false}, Case{"F", false}, Case{std::nullopt, false}}) {
        JurnalCumparariRow row;
        row.invoice_type = c.type;
        row.net_base = Dec("100.00");
        row.vat_amount = Dec("19.00");
        EXPECT_EQ(row.IsReverseCharge(), c.reverse_charge) << c.type.value_or("null");
        EXPECT_EQ(row.BazaTaxareInversa(), c.reverse_charge ? Dec("100.00") : Dec("0")) << c.type.value_or("null");
        EXPECT_EQ(row.TvaTaxareInversa(), c.reverse_charge ? Dec("19.00") : Dec("0")) << c.type.value_or("null");
    }
}

// Without slices the buckets come from the rate columns, deductible and non-deductible VAT
// together (47.50 + 9.50 = 57.00), and all take the row's tip_ded.
TEST(JurnalCumparariRepositoryStepsTest, RateBucketsComeFromTheDeductibilitySlicesWhenThereAreAny) {
    JurnalCumparariRow row;
    row.net_base19 = Dec("300.00");
    row.vat19_deductible = Dec("47.50");
    row.vat19_non_deductible = Dec("9.50");
    row.net_base5 = Dec("10.00");
    row.vat5_deductible = Dec("0.50");
    row.tip_ded = "N50";
    using Bucket = TvaIncasareCalculator::RateBucket;
    EXPECT_EQ(JurnalCumparariRepository::BuildRateBuckets(row),
              (std::vector<Bucket>{{19, Dec("300.00"), Dec("57.00"), "N50"}, {5, Dec("10.00"), Dec("0.50"), "N50"}}));

    // Once slices exist the columns are ignored. Rate 0 and the empty 9 % slice give no bucket,
    // the two codes at 19 % stay apart, and the largest VAT comes first: 38.00, 19.00, 0.50.
    row.deductibility_slices = {{5, "", Dec("10.00"), Dec("0.50")},
                                {19, "", Dec("100.00"), Dec("19.00")},
                                {0, "", Dec("20.00"), Dec("0")},
                                {19, "N50", Dec("200.00"), Dec("38.00")},
                                {9, "", Dec("0"), Dec("0")}};
    EXPECT_EQ(JurnalCumparariRepository::BuildRateBuckets(row),
              (std::vector<Bucket>{{19, Dec("200.00"), Dec("38.00"), "N50"},
                                   {19, Dec("100.00"), Dec("19.00"), ""},
                                   {5, Dec("10.00"), Dec("0.50"), ""}}));
}

// Used as a multiplier, a rate of zero would wipe out the amount and a negative one would turn its
// sign; a usable rate passes unchanged.
TEST(JurnalCumparariRepositoryStepsTest, AnExchangeRateOfZeroOrBelowCountsAsOne) {
    for (const char* rate : {"0", "-4.9", "0.0000"}) EXPECT_EQ(JurnalCumparariRepository::NormaliseCurs(Dec(rate)), 1);
    EXPECT_EQ(JurnalCumparariRepository::NormaliseCurs(Dec("4.9750")), Dec("4.9750"));
}

// The rate passed in applies only if the document carries VAT: the first call gets 21 and still
// files the row at rate 0.
TEST(JurnalCumparariRepositoryStepsTest, AnAssociatedDocumentWithoutVatIsFiledAtRateZero) {
    JurnalCumparariRepository::AsociereSlice slice;
    slice.invoice_id = 7;
    slice.tip_tert = "I";
    slice.total = Dec("500.00");
    slice.cont = "371";
    const JurnalCumparariRow zero = JurnalCumparariRepository::BuildAsociereRow(slice, 21);
    EXPECT_EQ(zero.operation_code, "14");  // rate 0 on a goods account, within the EU
    EXPECT_EQ(zero.exempt_base, Dec("500.00"));
    EXPECT_EQ(zero.net_base21, 0);

    // The same slice is used again, so id, partner kind and account carry over. The base is total
    // less VAT, 124.00 - 24.00 = 100.00; with no group for 24 % it shows in the totals alone, but
    // the code is that of a taxed purchase.
    slice.total = Dec("124.00");
    slice.tva = Dec("24.00");
    const JurnalCumparariRow old_rate = JurnalCumparariRepository::BuildAsociereRow(slice, 24);  // a 2012 date
    EXPECT_EQ(old_rate.net_base, Dec("100.00"));
    EXPECT_EQ(old_rate.vat_amount, Dec("24.00"));
    EXPECT_EQ(old_rate.exempt_base + old_rate.net_base21 + old_rate.net_base19, 0);
    EXPECT_EQ(old_rate.operation_code, "11-12");
}

}  // namespace
}  // namespace tallyvane::repositories
