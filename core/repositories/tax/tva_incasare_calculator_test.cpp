#include "core/repositories/tax/tva_incasare_calculator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace tallyvane::repositories {

// Failure messages show a split as its text form.
void PrintTo(const CashVatRateSplit& split, std::ostream* out) { *out << split.ToString(); }

namespace {

using common::Decimal;
using Bucket = TvaIncasareCalculator::RateBucket;

Decimal D(const char* text) { return Decimal::Parse(text); }

Bucket B(int rate, const char* baza, const char* tva, std::optional<std::string> tip_ded = std::nullopt) {
    return {.rate = rate, .baza = D(baza), .tva = D(tva), .tip_ded = std::move(tip_ded)};
}

// Rate, base, VAT, then exigible base and VAT, outstanding base and VAT, amount settled.
CashVatRateSplit S(int rate, const char* baza, const char* tva, const char* baza_exigibil, const char* tva_exigibil,
                   const char* baza_neexigibil, const char* tva_neexigibil, const char* total_platit) {
    return {rate,           D(baza), D(tva), D(baza_exigibil), D(tva_exigibil), D(baza_neexigibil), D(tva_neexigibil),
            D(total_platit)};
}

struct Invoice {
    std::vector<Bucket> buckets;
    const char* exempt_base = "0";
    const char* paid_before = "0";
    const char* paid_within = "0";
    bool issued_before_period = false;
    bool type_u_or_h = false;
    const char* tolerance = "1";
};

std::vector<CashVatRateSplit> Split(const Invoice& invoice) {
    return TvaIncasareCalculator::SplitByRate(invoice.buckets, D(invoice.exempt_base), D(invoice.paid_before),
                                              D(invoice.paid_within), invoice.issued_before_period, invoice.type_u_or_h,
                                              D(invoice.tolerance));
}

TEST(TvaIncasareCalculator, SplitsPaymentsOverRates) {
    struct Case {
        const char* what;
        Invoice invoice;
        std::vector<CashVatRateSplit> splits;
    };
    const Case cases[] = {
        {"half paid within the period",
         {.buckets = {B(21, "100.00", "21.00")}, .paid_within = "60.50"},
         {S(21, "100.00", "21.00", "50.00", "10.50", "50.00", "10.50", "60.50")}},
        {"nothing paid yet",
         {.buckets = {B(21, "100.00", "21.00")}},
         {S(21, "100.00", "21.00", "0", "0", "100.00", "21.00", "0")}},
        {"paid in full before the period, issued within it: an all-zero split",
         {.buckets = {B(21, "100.00", "21.00")}, .paid_before = "121.00"},
         {S(21, "100.00", "21.00", "0", "0", "0", "0", "0")}},
        {"paid in full before the period, issued before it: nothing to show",
         {.buckets = {B(21, "100.00", "21.00")}, .paid_before = "121.00", .issued_before_period = true},
         {}},
        {"paid partly before, the rest within",
         {.buckets = {B(21, "100.00", "21.00")},
          .paid_before = "60.50",
          .paid_within = "60.50",
          .issued_before_period = true},
         {S(21, "100.00", "21.00", "50.00", "10.50", "0", "0", "60.50")}},
        {"largest VAT served first, whatever the given order",
         {.buckets = {B(9, "100.00", "9.00"), B(21, "100.00", "21.00")}, .paid_within = "121.00"},
         {S(21, "100.00", "21.00", "100.00", "21.00", "0", "0", "121.00"),
          S(9, "100.00", "9.00", "0", "0", "100.00", "9.00", "0")}},
        {"equal VAT keeps the given order",
         {.buckets = {B(9, "211.11", "19.00"), B(19, "100.00", "19.00")}, .paid_within = "119.00"},
         {S(9, "211.11", "19.00", "109.17", "9.83", "101.94", "9.17", "119.00"),
          S(19, "100.00", "19.00", "0", "0", "100.00", "19.00", "0")}},
        {"a negative line pays the positive ones",
         {.buckets = {B(21, "100.00", "21.00"), B(9, "-50.00", "-4.50")}, .paid_within = "66.50"},
         {S(21, "100.00", "21.00", "100.00", "21.00", "0", "0", "121.00"),
          S(9, "-50.00", "-4.50", "-50.00", "-4.50", "0", "0", "-54.50")}},
        {"a negative exempt base pays the positive lines too",
         {.buckets = {B(21, "100.00", "21.00")}, .exempt_base = "-21.00", .paid_within = "100.00"},
         {S(21, "100.00", "21.00", "100.00", "21.00", "0", "0", "121.00")}},
        {"a positive exempt base is no credit",
         {.buckets = {B(21, "100.00", "21.00")}, .exempt_base = "50.00", .paid_within = "60.50"},
         {S(21, "100.00", "21.00", "50.00", "10.50", "50.00", "10.50", "60.50")}},
        {"not deductible: outstanding VAT 0, outstanding base from the gross",
         {.buckets = {B(21, "100.00", "21.00", "I")}},
         {S(21, "100.00", "21.00", "0", "0", "100.00", "0", "0")}},
        {"not deductible: the exigible VAT is still the full share of what was paid",
         {.buckets = {B(21, "100.00", "21.00", "INV")}, .paid_within = "121.00"},
         {S(21, "100.00", "21.00", "100.00", "21.00", "0", "0", "121.00")}},
        {"half deductible, nothing paid",
         {.buckets = {B(21, "100.00", "21.00", "N50")}},
         {S(21, "100.00", "21.00", "0", "0", "100.00", "10.50", "0")}},
        {"half deductible, half paid",
         {.buckets = {B(21, "100.00", "21.00", "N50")}, .paid_within = "60.50"},
         {S(21, "100.00", "21.00", "50.00", "10.50", "50.00", "5.25", "60.50")}},
        {"a residue of an invoice: swept into the exigible VAT, then dropped as dust since nothing was paid",
         {.buckets = {B(21, "0.01", "0.01")}},
         {S(21, "0.01", "0.01", "0", "0", "0.02", "0", "0")}},
        {"the same residue of an earlier invoice: nothing to show",
         {.buckets = {B(21, "0.01", "0.01")}, .issued_before_period = true},
         {}},
        {"any other deductibility code counts in full",
         {.buckets = {B(21, "100.00", "21.00", "D")}, .paid_within = "60.50"},
         {S(21, "100.00", "21.00", "50.00", "10.50", "50.00", "10.50", "60.50")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Split(c.invoice), c.splits);
    }
}

// Three bani of a 121.00 invoice left unpaid are rounding: the VAT they would
// carry becomes exigible. Four are a debt. A wider tolerance forgives 0.40.
TEST(TvaIncasareCalculator, SweepsRoundingResidue) {
    struct Case {
        const char* paid_within;
        const char* tolerance;
        CashVatRateSplit split;
    };
    const Case cases[] = {
        {"120.97", "1", S(21, "100.00", "21.00", "99.97", "21.00", "0.03", "0.00", "120.97")},
        {"120.96", "1", S(21, "100.00", "21.00", "99.97", "20.99", "0.03", "0.01", "120.96")},
        {"120.70", "1", S(21, "100.00", "21.00", "99.75", "20.95", "0.25", "0.05", "120.70")},
        {"120.70", "2", S(21, "100.00", "21.00", "99.70", "21.00", "0.30", "0.00", "120.70")},
        {"120.50", "2", S(21, "100.00", "21.00", "99.59", "20.91", "0.41", "0.09", "120.50")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paid_within) + " with tolerance " + c.tolerance);
        const auto splits =
            Split({.buckets = {B(21, "100.00", "21.00")}, .paid_within = c.paid_within, .tolerance = c.tolerance});
        ASSERT_EQ(splits.size(), 1u);
        EXPECT_EQ(splits[0], c.split);
    }
}

// Document types "U" and "H": the amount paid and the outstanding base follow
// from the VAT, unrounded, rather than the VAT from the amount.
TEST(TvaIncasareCalculator, TypesUAndHDeriveAmountsFromVat) {
    const Invoice plain{.buckets = {B(21, "100.00", "21.00")}, .paid_within = "50.00"};
    Invoice u_or_h = plain;
    u_or_h.type_u_or_h = true;

    EXPECT_EQ(Split(plain), std::vector{S(21, "100.00", "21.00", "41.32", "8.68", "58.68", "12.32", "50.00")});

    const auto splits = Split(u_or_h);
    ASSERT_EQ(splits.size(), 1u);
    const Decimal paid = D("8.68") * 121 / 21;  // 50.0133…, not rounded
    EXPECT_EQ(splits[0].tva_exigibil, D("8.68"));
    EXPECT_EQ(splits[0].total_platit, paid);
    EXPECT_EQ(splits[0].baza_exigibil, paid - D("8.68"));
    EXPECT_EQ(splits[0].tva_neexigibil, D("12.32"));
    EXPECT_EQ(splits[0].baza_neexigibil, D("12.32") * 100 / 21);
    EXPECT_GT(splits[0].baza_neexigibil.Scale(), 2);

    // Paid in full: the amount is rebuilt from the VAT as well.
    u_or_h.paid_within = "121.00";
    EXPECT_EQ(Split(u_or_h), std::vector{S(21, "100.00", "21.00", "100.00", "21.00", "0", "0", "121.00")});
}

// The credit of the negative lines of an invoice issued before the period,
// left over when nothing was paid before it, counts as paid before the period,
// as a positive amount: the outstanding part never exceeds what the invoice
// asks for (121.00 − 54.50 = 66.50), and the VAT exigible before, within and
// still outstanding adds up to the line's VAT.
TEST(TvaIncasareCalculator, LeftoverCreditOfAnEarlierInvoiceCountsAsPaidBefore) {
    const std::vector buckets{B(21, "100.00", "21.00"), B(9, "-50.00", "-4.50")};

    // The negative line showed in its own period; here only the 21% line remains.
    EXPECT_EQ(Split({.buckets = buckets, .issued_before_period = true}),
              std::vector{S(21, "100.00", "21.00", "0", "0", "54.96", "11.54", "0")});

    // The customer pays the 66.50 he owes: the rest of the VAT becomes exigible
    // (9.46 went with the credit before the period, 11.54 now).
    EXPECT_EQ(Split({.buckets = buckets, .paid_within = "66.50", .issued_before_period = true}),
              std::vector{S(21, "100.00", "21.00", "54.96", "11.54", "0", "0", "66.50")});

    // Half of it now, half still owed.
    const auto half = Split({.buckets = buckets, .paid_within = "33.25", .issued_before_period = true});
    ASSERT_EQ(half.size(), 1u);
    EXPECT_EQ(half[0].total_platit + (half[0].baza_neexigibil + half[0].tva_neexigibil), D("66.50"));
    EXPECT_EQ(half[0].tva_exigibil + half[0].tva_neexigibil, D("11.54"));

    // Within the period of issue the same credit pays the positive line in that period.
    EXPECT_EQ(Split({.buckets = buckets}),
              (std::vector{S(21, "100.00", "21.00", "45.04", "9.46", "54.96", "11.54", "54.50"),
                           S(9, "-50.00", "-4.50", "-50.00", "-4.50", "0", "0", "-54.50")}));
}

TEST(TvaIncasareCalculator, TotalsAndTextForm) {
    const auto splits = Split({.buckets = {B(9, "100.00", "9.00"), B(21, "100.00", "21.00")}, .paid_within = "150.00"});
    ASSERT_EQ(splits.size(), 2u);
    const TvaIncasareCalculator::Totals totals = TvaIncasareCalculator::Aggregate(splits);
    EXPECT_EQ(totals.baza_exigibil, splits[0].baza_exigibil + splits[1].baza_exigibil);
    EXPECT_EQ(totals.tva_exigibil, splits[0].tva_exigibil + splits[1].tva_exigibil);
    EXPECT_EQ(totals.baza_neexigibil, splits[0].baza_neexigibil + splits[1].baza_neexigibil);
    EXPECT_EQ(totals.tva_neexigibil, splits[0].tva_neexigibil + splits[1].tva_neexigibil);
    EXPECT_EQ(totals.total_platit, D("150.00"));
    EXPECT_EQ(totals.tva_exigibil + totals.tva_neexigibil, D("30.00"));

    const TvaIncasareCalculator::Totals zero{};
    EXPECT_EQ(TvaIncasareCalculator::Aggregate({}), zero);
    EXPECT_EQ(TvaIncasareCalculator::FullyExigibil(), zero);

    EXPECT_EQ(S(21, "100.00", "21.00", "50.00", "10.50", "50.00", "10.50", "60.50").ToString(),
              "21:100.00:21.00:50.00:10.50:50.00:10.50:60.50");
    EXPECT_EQ(S(9, "-50", "-4.5", "0", "0.000", "1.2345", "0", "-54.50").ToString(),
              "9:-50:-4.5:0:0.000:1.2345:0:-54.50");
}

}  // namespace
}  // namespace tallyvane::repositories
