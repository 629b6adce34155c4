#include "core/repositories/tax/tva_incasare_calculator.h"

#include <algorithm>

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using common::RoundingMode;

Decimal Round2(const Decimal& value) { return value.Round(2, RoundingMode::AwayFromZero); }

// The deductible share of a bucket's VAT.
Decimal DeductibleRatio(const std::optional<std::string>& tip_ded) {
    if (!tip_ded) return 1;
    if (*tip_ded == "N50") return Decimal::FromScaled(5, 1);
    if (tip_ded->starts_with('I')) return 0;
    return 1;
}

// The VAT inside a gross amount at rate r: gross × r / (100 + r), rounded.
Decimal VatShare(const Decimal& gross, std::int32_t rate) { return Round2(gross * rate / (100 + rate)); }

using RateBucket = TvaIncasareCalculator::RateBucket;

const Decimal kResidue = Decimal::FromScaled(3, 2);
const Decimal kWideResidue = Decimal::FromScaled(40, 2);
const Decimal kDust = Decimal::FromScaled(1, 2);

// The money still to spread over the buckets: paid before the period and within it.
struct Available {
    Decimal before;
    Decimal within;
};

// What one bucket takes of the payments.
struct Settlement {
    Decimal paid;  // gross settled in the period by this bucket
    Decimal exigible_vat;
    Decimal outstanding_gross;
    Decimal outstanding_vat;  // deductible part only
};

// What the payments before the period leave of a bucket.
struct Remaining {
    Decimal gross;
    Decimal vat;  // deductible part only
};

// Negative lines are a credit the customer did not have to pay: it stands
// in for a payment, before the period or within it.
Decimal Credit(std::span<const RateBucket> buckets, const Decimal& exempt_base) {
    Decimal credit;
    for (const RateBucket& bucket : buckets) {
        const Decimal gross = bucket.baza + bucket.tva;
        if (gross.IsNegative()) credit += gross;
    }
    if (exempt_base.IsNegative()) credit += exempt_base;
    return credit;
}

// The payments, the credit taken from the first of them there is.
Available AvailablePayments(const Decimal& credit, const Decimal& paid_before, const Decimal& paid_within,
                            bool issued_before_period) {
    Available available;
    bool credit_used = false;
    if (!paid_before.IsZero()) {
        available.before = paid_before - credit;
        credit_used = true;
    }
    if (!paid_within.IsZero()) {
        if (!credit_used && !issued_before_period) {
            available.within = paid_within - credit;
            credit_used = true;
        } else {
            available.within = paid_within;
        }
    }
    if (!credit_used) {
        // The credit is money the positive lines count as received, so it joins
        // the payments as a positive amount whichever side it lands on; taken
        // negative, it would leave more outstanding than the invoice holds.
        if (!issued_before_period) {
            available.within = -credit;
        } else {
            available.before = -credit;
        }
    }
    return available;
}

// The buckets by VAT, largest first; equal VAT keeps the given order.
std::vector<const RateBucket*> LargestVatFirst(std::span<const RateBucket> buckets) {
    std::vector<const RateBucket*> order;
    order.reserve(buckets.size());
    for (const RateBucket& bucket : buckets) order.push_back(&bucket);
    std::ranges::stable_sort(order, [](const RateBucket* a, const RateBucket* b) { return a->tva > b->tva; });
    return order;
}

Remaining SettleBefore(const RateBucket& bucket, const Decimal& ratio, Decimal& available_before) {
    const Decimal gross = bucket.baza + bucket.tva;
    if (gross <= available_before) {
        available_before -= gross;
        return {};
    }
    Remaining remaining{.gross = gross - available_before,
                        .vat = (bucket.tva - VatShare(available_before, bucket.rate)) * ratio};
    available_before = 0;
    return remaining;
}

Settlement SettleWithin(std::int32_t r, const Remaining& remaining, const Decimal& ratio, Decimal& available_within,
                        bool type_u_or_h) {
    Settlement settled;
    if (remaining.gross <= available_within) {
        settled.paid = remaining.gross;
        settled.exigible_vat = ratio == 1 ? remaining.vat : VatShare(remaining.gross, r);
        available_within -= remaining.gross;
        if (type_u_or_h && r >= 1) settled.paid = settled.exigible_vat * (100 + r) / r;
    } else {
        settled.exigible_vat = VatShare(available_within, r);
        settled.outstanding_gross = remaining.gross - available_within;
        settled.outstanding_vat = remaining.vat - settled.exigible_vat * ratio;
        settled.paid = type_u_or_h && r >= 1 ? settled.exigible_vat * (100 + r) / r : available_within;
        available_within = 0;
    }
    return settled;
}

// A few bani left unpaid are rounding, not debt; a few bani paid make no VAT.
void ForgiveResidue(Settlement& settled, const Decimal& tolerance) {
    const Decimal left = settled.outstanding_gross.Abs();
    if (left <= kResidue || (tolerance > 1 && left <= kWideResidue)) {
        settled.exigible_vat += settled.outstanding_vat;
        settled.outstanding_vat = 0;
    }
    if (settled.paid.Abs() <= kDust) settled.exigible_vat = 0;
}

// A negative bucket is settled by itself; a positive one takes what the payments before the period leave
// of it, then what the period's payments cover.
Settlement Settle(const RateBucket& bucket, Available& available, bool type_u_or_h, const Decimal& tolerance) {
    if ((bucket.baza + bucket.tva).IsNegative()) return {.paid = bucket.baza + bucket.tva, .exigible_vat = bucket.tva};
    const Decimal ratio = DeductibleRatio(bucket.tip_ded);
    const Remaining remaining = SettleBefore(bucket, ratio, available.before);
    Settlement settled = SettleWithin(bucket.rate, remaining, ratio, available.within, type_u_or_h);
    ForgiveResidue(settled, tolerance);
    return settled;
}

Decimal OutstandingBase(const RateBucket& bucket, const Settlement& settled, bool type_u_or_h) {
    const std::int32_t r = bucket.rate;
    if (type_u_or_h && r > 0) return settled.outstanding_vat * 100 / r;
    if (bucket.tip_ded == "N50") return settled.outstanding_gross - settled.outstanding_vat * 2;
    if (bucket.tip_ded && bucket.tip_ded->starts_with('I')) return Round2(settled.outstanding_gross * 100 / (100 + r));
    return settled.outstanding_gross - settled.outstanding_vat;
}

// An invoice of an earlier period shows only the buckets with VAT to show, and none of its negative ones.
bool ShowsInPeriod(const RateBucket& bucket, const Settlement& settled, bool issued_before_period) {
    if (!issued_before_period) return true;
    if ((bucket.baza + bucket.tva).IsNegative()) return false;
    return settled.outstanding_vat.Abs() > kDust || settled.exigible_vat.Abs() > kDust;
}

}  // namespace

std::vector<CashVatRateSplit> TvaIncasareCalculator::SplitByRate(std::span<const RateBucket> buckets,
                                                                 const Decimal& exempt_base, const Decimal& paid_before,
                                                                 const Decimal& paid_within, bool issued_before_period,
                                                                 bool type_u_or_h, const Decimal& tolerance) {
    const Decimal credit = Credit(buckets, exempt_base);
    Available available = AvailablePayments(credit, paid_before, paid_within, issued_before_period);
    std::vector<CashVatRateSplit> splits;
    splits.reserve(buckets.size());
    for (const RateBucket* bucket : LargestVatFirst(buckets)) {
        const Settlement settled = Settle(*bucket, available, type_u_or_h, tolerance);
        if (!ShowsInPeriod(*bucket, settled, issued_before_period)) continue;
        splits.push_back({.rate = bucket->rate,
                          .baza = bucket->baza,
                          .tva = bucket->tva,
                          .baza_exigibil = settled.paid - settled.exigible_vat,
                          .tva_exigibil = settled.exigible_vat,
                          .baza_neexigibil = OutstandingBase(*bucket, settled, type_u_or_h),
                          .tva_neexigibil = settled.outstanding_vat,
                          .total_platit = settled.paid});
    }
    return splits;
}

TvaIncasareCalculator::Totals TvaIncasareCalculator::Aggregate(std::span<const CashVatRateSplit> splits) {
    Totals totals;
    for (const CashVatRateSplit& split : splits) {
        totals.baza_exigibil += split.baza_exigibil;
        totals.tva_exigibil += split.tva_exigibil;
        totals.baza_neexigibil += split.baza_neexigibil;
        totals.tva_neexigibil += split.tva_neexigibil;
        totals.total_platit += split.total_platit;
    }
    return totals;
}

TvaIncasareCalculator::Totals TvaIncasareCalculator::FullyExigibil() { return {}; }

}  // namespace tallyvane::repositories
