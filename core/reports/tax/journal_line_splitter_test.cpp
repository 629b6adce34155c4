/*
 * Pins which codes an invoice is cut into, in what order and with which amounts. A table of cases
 * runs through Split and compares codes alone, which covers the choice of source and the sorting;
 * separate tests then compare whole lines for VAT on receipt and for plain sums. The last two
 * cover the dominant rate, which picks the code of a reverse charge, and the condition under which
 * Split sorts.
 */
#include "core/reports/tax/journal_line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::CashVatRateSplit;
using repositories::ExemptCodeSlice;
using repositories::PurchaseCodeSlice;

Decimal D(const char* text) { return Decimal::Parse(text); }

// Reduces the lines to their codes, so that a case states order and selection without repeating
// amounts.
std::vector<std::string> Codes(const std::vector<JournalSplitLine>& lines) {
    std::vector<std::string> codes;
    for (const JournalSplitLine& line : lines) codes.push_back(line.code);
    return codes;
}

// One row of the table: an invoice, the scheme to cut it with and the codes expected from Split,
// in print order. The name is shown when the case fails.
struct SplitCase {
    const char* name;
    VatLegendInvoice invoice;
    // The purchase scheme is the default, and that is the one whose lines are sorted by VAT.
    bool sales = false;
    std::vector<std::string> codes;
};

TEST(JournalLineSplitterTest, CodesAndOrderOfTheLines) {
    // Cases leave out the fields they do not need, so those keep their defaults. In the first one
    // the 19% bucket is built first with no VAT, and sorting puts the 21.00 of the other ahead of
    // it, giving 2-3 and then 6-7. Where VAT is equal, as with 10 and 2-3 at zero, the text of the
    // code decides.
    const std::vector<SplitCase> cases = {
        {"a zero 19% bucket still prints, after the 21% line that carries VAT",
         {.buckets = {{19, D("0"), D("0")}, {21, D("100.00"), D("21.00")}}},
         false,
         {"2-3", "6-7"}},
        {"zero-value rate-0 lines alone give the exempt line", {.has_exempt_lines = true}, false, {"10"}},
        {"sales keep the exempt slices in their order, skipping a zero one",
         {.buckets = {},
          .exempt_by_code = {{"17", D("50.00"), D("0")}, {"16", D("0"), D("0")}, {"14", D("10.00"), D("0")}}},
         true,
         {"17", "14"}},
        {"a reverse charge whose dominant rate has no code gives nothing",
         {.buckets = {{24, D("100.00"), D("24.00")}}, .op = VatLegendOp::ReverseCharge, .net_base = D("100.00")},
         false,
         {}},
        {"a reverse charge purchase lands on its rate's code, with no exempt line",
         {.buckets = {{9, D("10.00"), D("0.90")}, {21, D("100.00"), D("21.00")}},
          .op = VatLegendOp::ReverseCharge,
          .has_exempt_lines = true,
          .exempt_base = D("5.00")},
         false,
         {"37-38"}},
        {"any intra-community rate lands on 11-12",
         {.buckets = {{9, D("100.00"), D("9.00")}}, .op = VatLegendOp::IntraCommunity},
         false,
         {"11-12"}},
        {"equal VAT: by code in ordinal order",
         {.buckets = {{21, D("0"), D("0")}}, .has_exempt_lines = true},
         false,
         {"10", "2-3"}},
        {"slices with one code stay two lines, and an empty code is skipped",
         {.operation_by_code = {{"2-3", 21, D("10"), D("2.1")},
                                {"", 0, D("5"), D("0")},
                                {"2-3", 21, D("20"), D("4.2")}}},
         false,
         {"2-3", "2-3"}},
        {"one code for the whole invoice wins over its buckets",
         {.buckets = {{21, D("1"), D("1")}}, .operation_code = "15-16", .net_base = D("1")},
         false,
         {"15-16"}},
        {"the sales order is never changed",
         {.buckets = {{9, D("10.00"), D("0.90")}, {21, D("100.00"), D("21.00")}}},
         true,
         {"8-9", "2-3"}},
        {"a cash-accounting split at a rate without a code is skipped",
         {.cash_vat_rate_splits = {{0, D("10"), D("0")}, {9, D("10"), D("0.9")}}, .op = VatLegendOp::CashVat},
         false,
         {"23-24"}},
    };
    for (const SplitCase& c : cases) {
        const VatLegendScheme scheme = c.sales ? VatLegendSchemes::Sales() : VatLegendSchemes::Purchase();
        // Goes through Split and not Build, so each expected list includes the sorting of the
        // purchase scheme.
        EXPECT_EQ(Codes(JournalLineSplitter::Split(c.invoice, scheme)), c.codes) << c.name;
    }
}

TEST(JournalLineSplitterTest, CashVatLinesCarryTheSplitOfEachRateLargestVatFirst) {
    VatLegendInvoice invoice{.op = VatLegendOp::CashVat};
    // The 9% split is half collected and the 21% one not at all, so each group of amounts has a
    // distinct pattern and a swapped field would show.
    invoice.cash_vat_rate_splits = {
        CashVatRateSplit{9, D("100.00"), D("9.00"), D("50.00"), D("4.50"), D("50.00"), D("4.50"), D("54.50")},
        CashVatRateSplit{21, D("200.00"), D("42.00"), D("0"), D("0"), D("200.00"), D("42.00"), D("0")},
    };
    const auto lines = JournalLineSplitter::Split(invoice, VatLegendSchemes::Purchase());
    ASSERT_EQ(lines.size(), 2u);
    // Built second but printed first, since its VAT of 42.00 is larger than 9.00. The total is
    // base plus VAT, 242.00, and does not depend on what was paid.
    EXPECT_EQ(lines[0], (JournalSplitLine{"33-34", D("200.00"), D("42.00"), D("242.00"), D("0"), D("0"), D("200.00"),
                                          D("42.00"), D("0")}));
    EXPECT_EQ(lines[1], (JournalSplitLine{"23-24", D("100.00"), D("9.00"), D("109.00"), D("50.00"), D("4.50"),
                                          D("50.00"), D("4.50"), D("54.50")}));
    // As built, the split order stands.
    EXPECT_EQ(Codes(JournalLineSplitter::Build(invoice, VatLegendSchemes::Purchase())),
              (std::vector<std::string>{"23-24", "33-34"}));
}

TEST(JournalLineSplitterTest, PlainLinesAddBaseAndVatExactly) {
    // Three decimals on purpose: 100.005 + 21.001 must give 121.006, so rounding to two places
    // anywhere would fail the test.
    VatLegendInvoice invoice{.buckets = {{21, D("100.005"), D("21.001")}},
                             .has_exempt_lines = true,
                             .exempt_base = D("7.50"),
                             .exempt_vat = D("0.10")};
    const auto lines = JournalLineSplitter::Split(invoice, VatLegendSchemes::Purchase());
    ASSERT_EQ(lines.size(), 2u);
    // The fields not named here must equal their defaults, so this also checks that a plain line
    // carries no amounts for VAT on receipt.
    EXPECT_EQ(lines[0],
              (JournalSplitLine{.code = "2-3", .baza = D("100.005"), .tva = D("21.001"), .total = D("121.006")}));
    EXPECT_EQ(lines[1], (JournalSplitLine{.code = "10", .baza = D("7.50"), .tva = D("0.10"), .total = D("7.60")}));
}

TEST(JournalLineSplitterTest, DominantRateIsTheLargestBaseFirstOnTies) {
    // No buckets at all gives rate 0 and not an error.
    EXPECT_EQ(JournalLineSplitter::DominantRate({}), 0);
    const std::vector<VatRateBucket> zeros = {{21, D("0"), D("0")}, {9, D("0"), D("0")}};
    // Both bases are zero, so the first bucket wins.
    EXPECT_EQ(JournalLineSplitter::DominantRate(zeros), 21);
    // Size counts without the sign: -50 and 50 tie and both beat 10, and 9 comes before 5 in the
    // list.
    const std::vector<VatRateBucket> mixed = {{21, D("10"), D("0")}, {9, D("-50"), D("0")}, {5, D("50"), D("0")}};
    EXPECT_EQ(JournalLineSplitter::DominantRate(mixed), 9);
}

TEST(JournalLineSplitterTest, OnlyThePurchaseSchemeItselfIsReordered) {
    const VatLegendScheme purchase = VatLegendSchemes::Purchase();
    // Holds the same definitions in a vector of its own, so codes resolve as before but the scheme
    // is no longer the purchase one itself.
    const std::vector<VatLegendCodeDef> copy(purchase.begin(), purchase.end());
    const VatLegendInvoice invoice{.buckets = {{9, D("10.00"), D("0.90")}, {21, D("100.00"), D("21.00")}}};
    EXPECT_EQ(Codes(JournalLineSplitter::Split(invoice, purchase)), (std::vector<std::string>{"2-3", "8-9"}));
    // Equal content is not enough for the sorting: the lines stay as built, with the 0.90 of VAT
    // before the 21.00. A caller must pass on the scheme it got from Purchase.
    EXPECT_EQ(Codes(JournalLineSplitter::Split(invoice, copy)), (std::vector<std::string>{"8-9", "2-3"}));
}

}  // namespace
}  // namespace tallyvane::reports
