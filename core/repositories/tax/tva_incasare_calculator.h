#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/tax/cash_vat_rate_split.h"

namespace tallyvane::repositories {

//! The arithmetic of VAT on receipt ("TVA la încasare"): the VAT of such an
//! invoice becomes exigible only as the invoice is paid, so every period until
//! it is settled shows the part that became exigible in the period and the part
//! still outstanding, per VAT rate. The purchase and sales journals call it for
//! one invoice at a time. Stateless; safe from any thread.
//!
//! Every rounding here is to 2 places with halves away from zero.
class TvaIncasareCalculator {
public:
    //! One VAT rate of one invoice. Rate-0 amounts never form a bucket.
    struct RateBucket {
        std::int32_t rate = 0;  //!< VAT rate in percent
        common::Decimal baza;   //!< base at that rate
        common::Decimal tva;    //!< full VAT at that rate
        //! Deductibility: "N50" half deductible, a code beginning with "I" not
        //! deductible, anything else (or none) fully deductible.
        std::optional<std::string> tip_ded;

        bool operator==(const RateBucket&) const = default;
    };

    //! The five totals of a list of splits, as the journal rows store them.
    struct Totals {
        common::Decimal baza_exigibil;
        common::Decimal tva_exigibil;
        common::Decimal baza_neexigibil;
        common::Decimal tva_neexigibil;
        common::Decimal total_platit;

        bool operator==(const Totals&) const = default;
    };

    //! Spreads what was paid on one invoice over its rate buckets, largest VAT
    //! first (equal VAT keeps the given order), and returns at most one split
    //! per bucket in that order. The payments are gross amounts already in lei
    //! (the invoice's exchange rate applied). Negative lines (and a negative
    //! exempt base) count as a credit that pays the positive ones.
    //!
    //! `issued_before_period` leaves out the buckets that have nothing to show
    //! in the period: exigible and outstanding VAT both within 0.01 of zero, or
    //! a negative bucket. `type_u_or_h` (document type "U" or "H", either case)
    //! derives the amount paid and the outstanding base from the VAT rather
    //! than the other way round. A `tolerance` above 1 widens the residue that
    //! counts as settled from 0.03 to 0.40; both journals pass 1.
    static std::vector<CashVatRateSplit> SplitByRate(std::span<const RateBucket> buckets,
                                                     const common::Decimal& exempt_base,
                                                     const common::Decimal& paid_before,
                                                     const common::Decimal& paid_within, bool issued_before_period,
                                                     bool type_u_or_h, const common::Decimal& tolerance);

    //! Member-wise sums of the splits; all zero for none.
    static Totals Aggregate(std::span<const CashVatRateSplit> splits);

    //! The totals of an invoice that is not under VAT on receipt: all zero.
    static Totals FullyExigibil();
};

}  // namespace tallyvane::repositories
