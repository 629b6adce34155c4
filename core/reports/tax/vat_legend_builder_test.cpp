/*
 * Checks how invoices turn into legend lines: which code a kind and rate lead to, how the lines
 * sort, and where amounts without a code end up. The builder tests feed a short invoice list
 * through the purchase or sales scheme, then compare the resulting codes in order and look up
 * single lines by code. Several expected figures are sums over more than one invoice, so a slip in
 * one routing branch shows in a shared line. The tests share no state, and the helpers at the top
 * only read what they are given.
 */
#include "core/reports/tax/vat_legend_builder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::CashVatRateSplit;

// Parsing from text keeps a figure such as 23.10 an exact decimal; a double literal could not hold
// it exactly.
Decimal D(const char* text) { return Decimal::Parse(text); }

// Keeps order and repeats, so one comparison with an expected list checks which lines exist, how
// they sort and that no extra line came along.
std::vector<std::string> Codes(const std::vector<VatLegendLine>& lines) {
    std::vector<std::string> codes;
    for (const VatLegendLine& line : lines) codes.push_back(line.code);
    return codes;
}

// The result refers into `lines`, so the vector must outlive it. A missing code throws and fails
// the test with that code in the message. The first match wins, so warning lines, which share the
// code "—", have to be reached by index instead.
const VatLegendLine& LineOf(const std::vector<VatLegendLine>& lines, const std::string& code) {
    for (const VatLegendLine& line : lines) {
        if (line.code == code) return line;
    }
    throw std::logic_error("no line " + code);
}

TEST(VatLegendSchemesTest, ResolvesKindAndRateToACode) {
    struct Case {
        bool sales;
        VatLegendOp op;
        int rate;
        const char* code;  // nullptr: none
    };
    // Rate 0 depends on the kind: taxable and reverse-charge purchases at 0 lead to "10", while
    // cash VAT at 0 leads to no code. The same code text can also differ in meaning between
    // schemes: "10" is reverse charge at 9 on the sales side.
    const std::vector<Case> cases = {
        {false, VatLegendOp::Taxable, 21, "2-3"},         {false, VatLegendOp::Taxable, 0, "10"},
        {false, VatLegendOp::IntraCommunity, 9, "11-12"}, {false, VatLegendOp::ReverseCharge, 0, "10"},
        {false, VatLegendOp::ReverseCharge, 24, nullptr}, {false, VatLegendOp::CashVat, 0, nullptr},
        {false, VatLegendOp::CashVat, 11, "35-36"},       {false, VatLegendOp::Taxable, 24, nullptr},
        {true, VatLegendOp::ReverseCharge, 9, "10"},      {true, VatLegendOp::Taxable, 0, "17"},
        {true, VatLegendOp::CashVat, 21, "29-30"},        {true, VatLegendOp::IntraCommunity, 19, nullptr},
    };
    for (const Case& c : cases) {
        const VatLegendScheme scheme = c.sales ? VatLegendSchemes::Sales() : VatLegendSchemes::Purchase();
        const VatLegendCodeDef* def = VatLegendSchemes::ResolveDef(scheme, c.op, c.rate);
        if (c.code == nullptr) {
            EXPECT_EQ(def, nullptr) << static_cast<int>(c.op) << " at " << c.rate;
        } else {
            // ASSERT rather than EXPECT, because the next check dereferences `def` and must not
            // run on a null pointer.
            ASSERT_NE(def, nullptr) << c.code;
            EXPECT_EQ(def->code, c.code);
        }
    }
    // The sizes catch a code added to or dropped from a scheme that the cases above do not touch.
    EXPECT_EQ(VatLegendSchemes::Purchase().size(), 17u);
    EXPECT_EQ(VatLegendSchemes::Sales().size(), 16u);
}

// The input is deliberately unsorted. Plain text order would put "10" and "13" before "2-3"; the
// leading numbers 2, 4, 10, 13 give the expected order, and "X7", which has no leading number,
// goes last.
TEST(VatLegendBuilderTest, OrdersByLeadingCodeNumberThenCode) {
    std::vector<VatLegendInvoice> invoices = {
        {.operation_code = "X7", .net_base = D("1")},  {.operation_code = "10", .net_base = D("1")},
        {.operation_code = "4-5", .net_base = D("1")}, {.operation_code = "2-3", .net_base = D("1")},
        {.operation_code = "13", .net_base = D("1")},
    };
    const auto lines = VatLegendBuilder::BuildWithUncoded(invoices, VatLegendSchemes::Purchase());
    EXPECT_EQ(Codes(lines), (std::vector<std::string>{"2-3", "4-5", "10", "13", "X7"}));
    EXPECT_EQ(LineOf(lines, "13").description, "Achiziții intracomunitare de bunuri și servicii scutite");
    // "X7" is not in the purchase scheme, yet it keeps its amounts and gets a description made
    // from the code itself.
    EXPECT_EQ(LineOf(lines, "X7").description, "Operațiuni cod X7");
    EXPECT_EQ(LineOf(lines, "4-5").description,
              "Achiziții de bunuri/servicii din țară și importuri de bunuri taxabile cu cota 11%");
}

TEST(VatLegendBuilderTest, LeadingCodeNumber) {
    constexpr std::int32_t kLast = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(VatLegendBuilder::LeadingCodeNumber("2-3"), 2);
    EXPECT_EQ(VatLegendBuilder::LeadingCodeNumber("11-12"), 11);
    EXPECT_EQ(VatLegendBuilder::LeadingCodeNumber("15-16"), 15);
    EXPECT_EQ(VatLegendBuilder::LeadingCodeNumber("X7"), kLast);
    EXPECT_EQ(VatLegendBuilder::LeadingCodeNumber(""), kLast);
    // 99999999999 is above 2147483647, so the result is the sort-last value and not a wrapped or
    // cut number.
    EXPECT_EQ(VatLegendBuilder::LeadingCodeNumber("99999999999-1"), kLast);
}

TEST(VatLegendBuilderTest, AddsEachKindOfInvoiceToItsCode) {
    std::vector<VatLegendInvoice> invoices = {
        // Plain taxable with exempt lines: per rate, then the exempt base to "10".
        {.buckets = {{21, D("100.00"), D("21.00")}, {9, D("0"), D("0")}},
         .has_exempt_lines = true,
         .exempt_base = D("30.00")},
        // Intra-community at 9%: the whole invoice to "11-12".
        {.buckets = {{9, D("200.00"), D("18.00")}},
         .op = VatLegendOp::IntraCommunity,
         .net_base = D("200.00"),
         .vat_amount = D("18.00")},
        // Reverse charge without buckets: dominant rate 0, the purchase "10".
        {.op = VatLegendOp::ReverseCharge, .net_base = D("40.00")},
        // Reverse charge with zero buckets: the first bucket's rate, 21.
        {.buckets = {{21, D("0"), D("0")}, {9, D("0"), D("0")}},
         .op = VatLegendOp::ReverseCharge,
         .net_base = D("7.00"),
         .vat_amount = D("1.47")},
        // Cash VAT: the split's sums, then its exempt base.
        {.cash_vat_rate_splits = {{21, D("100.00"), D("21.00"), D("50.00"), D("10.50"), D("50.00"), D("10.50"),
                                   D("60.50")}},
         .op = VatLegendOp::CashVat,
         .exempt_base = D("5.00")},
        // Code slices count alone, even for a cash-accounting invoice.
        {.cash_vat_rate_splits = {{21, D("1"), D("1"), D("1"), D("1"), D("1"), D("1"), D("1")}},
         .operation_by_code = {{"2-3", 21, D("10.00"), D("2.10")}},
         .op = VatLegendOp::CashVat},
    };
    const auto lines = VatLegendBuilder::BuildWithUncoded(invoices, VatLegendSchemes::Purchase());
    EXPECT_EQ(Codes(lines), (std::vector<std::string>{"2-3", "10", "11-12", "33-34", "37-38"}));
    // 100.00 from the plain taxable bucket plus 10.00 from the code slice; the VAT is 21.00 + 2.10
    // = 23.10.
    EXPECT_EQ(LineOf(lines, "2-3").baza, D("110.00"));
    EXPECT_EQ(LineOf(lines, "2-3").tva, D("23.10"));
    EXPECT_TRUE(LineOf(lines, "2-3").total_platit.IsZero());
    // Three routes meet in this code: 30.00 of exempt base on the taxable invoice, 40.00 of
    // reverse charge at rate 0, and 5.00 of exempt base on the cash VAT invoice.
    EXPECT_EQ(LineOf(lines, "10").baza, D("75.00"));
    EXPECT_EQ(LineOf(lines, "11-12").baza, D("200.00"));
    EXPECT_EQ(LineOf(lines, "11-12").tva, D("18.00"));
    // 7.00 + 1.47. Both buckets have a zero base, so the tie goes to the first one and its rate 21
    // picks the code.
    EXPECT_EQ(LineOf(lines, "37-38").Total(), D("8.47"));
    // The paid total comes last in the split but third in the line, so 60.50 moves forward. The
    // description is copied from the line itself, which leaves the sums as the real check. The 1s
    // in the last invoice's split must not show up here.
    EXPECT_EQ(LineOf(lines, "33-34"),
              (VatLegendLine{"33-34", LineOf(lines, "33-34").description, D("100.00"), D("21.00"), D("60.50"),
                             D("50.00"), D("10.50"), D("50.00"), D("10.50")}));
}

TEST(VatLegendBuilderTest, UncodedAmountsBecomeWarningLinesPerRateAfterTheCodedOnes) {
    std::vector<VatLegendInvoice> invoices = {
        {.buckets = {{19, D("10.00"), D("1.90")}}},
        {.cash_vat_rate_splits = {{0, D("50.00"), D("0"), D("0"), D("0"), D("50.00"), D("0"), D("0")}},
         .op = VatLegendOp::CashVat},
        {.buckets = {{24, D("100.00"), D("24.00")}}},
        {.buckets = {{24, D("20.00"), D("4.80")}}},
        {.operation_by_code = {{"", 9, D("30.00"), D("2.70")}, {"", 5, D("0"), D("0")}}},
    };
    std::vector<VatRateBucket> uncoded;
    EXPECT_EQ(Codes(VatLegendBuilder::Build(invoices, VatLegendSchemes::Purchase(), &uncoded)),
              (std::vector<std::string>{"6-7"}));
    // One cash split at rate 0, two buckets at 24 and two code slices, the zero one at rate 5
    // included. That zero entry stays in this list but yields no warning line below.
    EXPECT_EQ(uncoded.size(), 5u);

    const auto lines = VatLegendBuilder::BuildWithUncoded(invoices, VatLegendSchemes::Purchase());
    // ASSERT, since the checks below index up to lines[3]. The warning lines run by rate, 0, 9,
    // 24, not in the order the invoices came.
    ASSERT_EQ(Codes(lines), (std::vector<std::string>{"6-7", "—", "—", "—"}));
    EXPECT_EQ(lines[1].description, "Operațiuni cu cota 0% fără cod de recapitulare (verificați)");
    EXPECT_EQ(lines[1].baza, D("50.00"));
    EXPECT_EQ(lines[2].description, "Operațiuni cu cota 9% fără cod de recapitulare (verificați)");
    EXPECT_EQ(lines[3].description, "Operațiuni cu cota 24% fără cod de recapitulare (verificați)");
    // The two invoices at 24% share one line: 100.00 + 20.00, with VAT 24.00 + 4.80 = 28.80.
    EXPECT_EQ(lines[3].baza, D("120.00"));
    EXPECT_EQ(lines[3].tva, D("28.80"));
    EXPECT_TRUE(lines[3].total_platit.IsZero());
}

TEST(VatLegendBuilderTest, LinesWithoutActivityAreLeftOut) {
    EXPECT_TRUE(VatLegendBuilder::BuildWithUncoded({}, VatLegendSchemes::Purchase()).empty());
    EXPECT_TRUE(VatLegendBuilder::BuildWithUncoded({}, VatLegendSchemes::Sales()).empty());
    // A credit note cancels its invoice; zero buckets are never counted.
    std::vector<VatLegendInvoice> invoices = {
        {.buckets = {{21, D("100.00"), D("21.00")}, {9, D("0"), D("0")}}},
        {.buckets = {{21, D("-100.00"), D("-21.00")}}},
        {.buckets = {{24, D("0"), D("0")}}},
    };
    VatLegendBuilder builder(VatLegendSchemes::Purchase());
    for (const VatLegendInvoice& invoice : invoices) builder.Add(invoice);
    // Code "2-3" was touched twice, but 100.00 - 100.00 and 21.00 - 21.00 leave it without
    // activity, so it is dropped when the lines are read.
    EXPECT_TRUE(builder.WithUncoded().empty());
    // The zero bucket at 24% never enters the list, so it is skipped on adding and not merely
    // filtered out of the warning lines.
    EXPECT_TRUE(builder.Uncoded().empty());
}

TEST(VatLegendBuilderTest, SalesExemptSlicesGoToTheirCodes) {
    std::vector<VatLegendInvoice> invoices = {
        {.buckets = {{21, D("100.00"), D("21.00")}},
         .exempt_by_code = {{"14", D("250.00"), D("0")}, {"12", D("0"), D("0")}},
         .exempt_base = D("250.00")},
        {.op = VatLegendOp::ReverseCharge, .net_base = D("80.00")},
        {.exempt_base = D("9.00")},
    };
    const auto lines = VatLegendBuilder::BuildWithUncoded(invoices, VatLegendSchemes::Sales());
    EXPECT_EQ(Codes(lines), (std::vector<std::string>{"2-3", "10", "14", "17"}));
    EXPECT_EQ(LineOf(lines, "14").baza, D("250.00"));
    EXPECT_EQ(LineOf(lines, "10").baza, D("80.00"));
    // Just the 9.00 of the last invoice. The first invoice's exempt base of 250.00 is already
    // split by code and counted under "14"; adding it here too would give 259.00.
    EXPECT_EQ(LineOf(lines, "17").baza, D("9.00"));
}

}  // namespace
}  // namespace tallyvane::reports
