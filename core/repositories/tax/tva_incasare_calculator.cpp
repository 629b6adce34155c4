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

}  // namespace

std::vector<CashVatRateSplit> TvaIncasareCalculator::SplitByRate(std::span<const RateBucket> buckets,
                                                                 const Decimal& exempt_base, const Decimal& paid_before,
                                                                 const Decimal& paid_within, bool issued_before_period,
                                                                 bool type_u_or_h, const Decimal& tolerance) {
    // Negative lines are a credit the customer did not have to pay: it stands
    // in for a payment, before the period or within it.
    Decimal credit;
    for (const RateBucket& bucket : buckets) {
        const Decimal gross = bucket.baza + bucket.tva;
        if (gross.IsNegative()) credit += gross;
    }
    if (exempt_base.IsNegative()) credit += exempt_base;

    Decimal available_before;
    Decimal available_within;
    bool credit_used = false;
    if (!paid_before.IsZero()) {
        available_before = paid_before - credit;
        credit_used = true;
    }
    if (!paid_within.IsZero()) {
        if (!credit_used && !issued_before_period) {
            available_within = paid_within - credit;
            credit_used = true;
        } else {
            available_within = paid_within;
        }
    }
    if (!credit_used) {
        // The credit is money the positive lines count as received, so it joins
        // the payments as a positive amount whichever side it lands on; taken
        // negative, it would leave more outstanding than the invoice holds.
        if (!issued_before_period) {
            available_within = -credit;
        } else {
            available_before = -credit;
        }
    }

    std::vector<const RateBucket*> order;
    order.reserve(buckets.size());
    for (const RateBucket& bucket : buckets) order.push_back(&bucket);
    std::ranges::stable_sort(order, [](const RateBucket* a, const RateBucket* b) { return a->tva > b->tva; });

    const Decimal kResidue = Decimal::FromScaled(3, 2);
    const Decimal kWideResidue = Decimal::FromScaled(40, 2);
    const Decimal kDust = Decimal::FromScaled(1, 2);

    std::vector<CashVatRateSplit> splits;
    splits.reserve(buckets.size());
    for (const RateBucket* bucket : order) {
        const std::int32_t r = bucket->rate;
        const Decimal gross = bucket->baza + bucket->tva;
        const Decimal ratio = DeductibleRatio(bucket->tip_ded);

        Decimal paid;  // gross settled in the period by this bucket
        Decimal exigible_vat;
        Decimal outstanding_gross;
        Decimal outstanding_vat;  // deductible part only
        if (gross.IsNegative()) {
            paid = gross;
            exigible_vat = bucket->tva;
        } else {
            Decimal remaining_gross;
            Decimal remaining_vat;
            if (gross <= available_before) {
                available_before -= gross;
            } else {
                remaining_gross = gross - available_before;
                remaining_vat = (bucket->tva - VatShare(available_before, r)) * ratio;
                available_before = 0;
            }

            if (remaining_gross <= available_within) {
                paid = remaining_gross;
                exigible_vat = ratio == 1 ? remaining_vat : VatShare(remaining_gross, r);
                available_within -= remaining_gross;
                if (type_u_or_h && r >= 1) paid = exigible_vat * (100 + r) / r;
            } else {
                exigible_vat = VatShare(available_within, r);
                outstanding_gross = remaining_gross - available_within;
                outstanding_vat = remaining_vat - exigible_vat * ratio;
                paid = type_u_or_h && r >= 1 ? exigible_vat * (100 + r) / r : available_within;
                available_within = 0;
            }

            // A few bani left unpaid are rounding, not debt.
            const Decimal left = outstanding_gross.Abs();
            if (left <= kResidue || (tolerance > 1 && left <= kWideResidue)) {
                exigible_vat += outstanding_vat;
                outstanding_vat = 0;
            }
            if (paid.Abs() <= kDust) exigible_vat = 0;
        }

        const Decimal exigible_base = paid - exigible_vat;
        Decimal outstanding_base;
        if (bucket->tip_ded == "N50") {
            outstanding_base = outstanding_gross - outstanding_vat * 2;
        } else if (bucket->tip_ded && bucket->tip_ded->starts_with('I')) {
            outstanding_base = Round2(outstanding_gross * 100 / (100 + r));
        } else {
            outstanding_base = outstanding_gross - outstanding_vat;
        }
        if (type_u_or_h && r > 0) outstanding_base = outstanding_vat * 100 / r;

        if (issued_before_period &&
            ((outstanding_vat.Abs() <= kDust && exigible_vat.Abs() <= kDust) || gross.IsNegative())) {
            continue;
        }
        splits.push_back({.rate = r,
                          .baza = bucket->baza,
                          .tva = bucket->tva,
                          .baza_exigibil = exigible_base,
                          .tva_exigibil = exigible_vat,
                          .baza_neexigibil = outstanding_base,
                          .tva_neexigibil = outstanding_vat,
                          .total_platit = paid});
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
