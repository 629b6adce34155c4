#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/tax/vat_legend_invoice.h"
#include "core/reports/tax/vat_legend_schemes.h"

namespace tallyvane::reports {

//! One printed line of a VAT journal: an invoice's share under one operation code.
struct JournalSplitLine {
    std::string code;
    common::Decimal baza;
    common::Decimal tva;
    common::Decimal total;         //!< baza + tva
    common::Decimal exig_baza;     //!< VAT on receipt only, else 0
    common::Decimal exig_tva;      //!< VAT on receipt only, else 0
    common::Decimal neexig_baza;   //!< VAT on receipt only, else 0
    common::Decimal neexig_tva;    //!< VAT on receipt only, else 0
    common::Decimal total_platit;  //!< VAT on receipt only, else 0

    bool operator==(const JournalSplitLine&) const = default;
};

//! Cuts one journal invoice into its printed lines, one per operation code it
//! touches, with the codes of the VAT-code legend. Unlike the legend it never
//! adds lines together and keeps zero-valued ones, so a rate the invoice has
//! shows even when it carries nothing. Pure; safe from any thread.
class JournalLineSplitter {
public:
    //! The lines in print order: as built, except that the purchase scheme's
    //! lines go by VAT, largest first, then by code. Empty when no code applies:
    //! what to print then is the caller's choice.
    static std::vector<JournalSplitLine> Split(const VatLegendInvoice& invoice, VatLegendScheme scheme);
    //! The lines in the order they are made.
    static std::vector<JournalSplitLine> Build(const VatLegendInvoice& invoice, VatLegendScheme scheme);
    //! The legend's dominant rate (VatLegendBuilder::DominantRate).
    static std::int32_t DominantRate(std::span<const VatRateBucket> buckets);
};

}  // namespace tallyvane::reports
