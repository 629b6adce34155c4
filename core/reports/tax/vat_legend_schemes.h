#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/reports/tax/vat_legend_invoice.h"

namespace tallyvane::reports {

//! One code of a VAT journal's recapitulation: the code as printed, its
//! legend text, and the operation kind and rate whose amounts it holds.
struct VatLegendCodeDef {
    std::string_view code;         //!< "2-3"
    std::string_view description;  //!< the legend text
    VatLegendOp op = VatLegendOp::Taxable;
    //! Whole percent; -1 for a code reached only through its code, never through a rate.
    std::int32_t rate = -1;

    bool operator==(const VatLegendCodeDef&) const = default;
};

//! The codes of one journal, in their stored order (which decides what a search finds first).
using VatLegendScheme = std::span<const VatLegendCodeDef>;

//! The two fixed code schemes of the VAT journals' recapitulation: 17
//! purchase codes and 16 sales codes. Built once, never changed, safe from
//! any thread. Callers pass Purchase() and Sales() themselves, never a copy:
//! the splitter tells the purchase scheme by its address.
class VatLegendSchemes {
public:
    static VatLegendScheme Purchase();
    static VatLegendScheme Sales();
    //! The scheme is the purchase scheme itself.
    static bool IsPurchase(VatLegendScheme scheme);

    //! The code that holds amounts of `op` at `rate`: the first with both
    //! equal; else the only code of that kind whatever its rate; else, for
    //! reverse charge at rate 0, the first taxable code at rate 0; else none.
    static const VatLegendCodeDef* ResolveDef(VatLegendScheme scheme, VatLegendOp op, std::int32_t rate);
};

}  // namespace tallyvane::reports
