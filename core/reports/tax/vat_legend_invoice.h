#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/tax/cash_vat_rate_split.h"
#include "core/repositories/tax/exempt_code_slice.h"
#include "core/repositories/tax/purchase_code_slice.h"

namespace tallyvane::reports {

//! The kind of VAT operation an invoice is, as the VAT-code legend files it.
enum class VatLegendOp {
    Taxable,         //!< ordinary taxable (or exempt) operation, amounts by VAT rate
    CashVat,         //!< VAT on receipt on sales, VAT on payment on purchases
    ReverseCharge,   //!< the buyer accounts for the VAT
    IntraCommunity,  //!< intra-community acquisition (purchases only)
};

//! An invoice's base and VAT at one rate.
struct VatRateBucket {
    std::int32_t rate = 0;  //!< whole percent
    common::Decimal baza;
    common::Decimal tva;

    bool operator==(const VatRateBucket&) const = default;
};

//! What the VAT-code legend and the journal line splitter read of one journal
//! invoice; each journal builds it from its own row. A new one is an ordinary
//! taxable invoice with nothing on it.
struct VatLegendInvoice {
    //! Base and VAT per rate, in the order the journal adds them (21, 19, 11, 9, 5).
    std::vector<VatRateBucket> buckets;
    //! One code for the whole invoice (purchases in a currency, associated invoices).
    std::optional<std::string> operation_code;
    std::vector<repositories::CashVatRateSplit> cash_vat_rate_splits;
    //! Exempt base and VAT per code (sales).
    std::vector<repositories::ExemptCodeSlice> exempt_by_code;
    //! Base and VAT per code of the invoice's lines (purchases).
    std::vector<repositories::PurchaseCodeSlice> operation_by_code;
    VatLegendOp op = VatLegendOp::Taxable;
    //! At least one line at the 0 rate (purchases): the exempt line shows even at zero.
    bool has_exempt_lines = false;
    common::Decimal net_base;
    common::Decimal vat_amount;
    common::Decimal exempt_base;  //!< base of the 0-rate lines
    common::Decimal exempt_vat;   //!< VAT carried on the 0-rate lines
};

}  // namespace tallyvane::reports
