/*
 * Two compile-time tables hold the VAT legend codes of purchases and sales, and a lookup turns an
 * operation kind and a rate into one of their rows. Purchase() and Sales() return views over these
 * tables rather than copies, which is what lets IsPurchase() recognise a scheme by address.
 * ResolveDef() works on whichever view it is given and returns a pointer into it, so the result
 * lives as long as the table behind the view.
 */
#include "core/reports/tax/vat_legend_schemes.h"

#include <array>

namespace tallyvane::reports {

namespace {

using Op = VatLegendOp;

// No two rows share both kind and rate, so an exact match here does not depend on the order.
// IntraCommunity has a single row, so any rate of that kind resolves to "11-12", for example 21 as
// well as 19.
constexpr std::array<VatLegendCodeDef, 17> kPurchase = {{
    {"2-3", "Achiziții de bunuri/servicii din țară și importuri de bunuri taxabile cu cota 21%", Op::Taxable, 21},
    {"4-5", "Achiziții de bunuri/servicii din țară și importuri de bunuri taxabile cu cota 11%", Op::Taxable, 11},
    {"6-7", "Achiziții de bunuri/servicii din țară și importuri de bunuri taxabile cu cota 19%", Op::Taxable, 19},
    {"8-9", "Achiziții de bunuri/servicii din țară și importuri de bunuri taxabile cu cota 9%", Op::Taxable, 9},
    {"10", "Achiziții bunuri din țară și din import scutite, alte achiziții neimpozabile", Op::Taxable, 0},
    {"11-12", "Achiziții intracomunitare de bunuri taxabile", Op::IntraCommunity, 19},
    {"17-18", "Cumpărări pentru care cumpărătorul este obligat la plata TVA art. 331 cu cota 19%", Op::ReverseCharge,
     19},
    {"19-20", "Achiziții de bunuri din țară taxabile cu cota 5%", Op::Taxable, 5},
    {"21-22", "Achiziții de bunuri/servicii din țară cu TVA la plată cu cota 19%", Op::CashVat, 19},
    {"23-24", "Achiziții de bunuri/servicii din țară cu TVA la plată cu cota 9%", Op::CashVat, 9},
    {"25-26", "Achiziții de bunuri/servicii din țară cu TVA la plată cu cota 5%", Op::CashVat, 5},
    {"27-28", "Cumpărări pentru care cumpărătorul este obligat la plata TVA art. 331 cu cota 9%", Op::ReverseCharge, 9},
    {"29-30", "Cumpărări pentru care cumpărătorul este obligat la plata TVA art. 331 cu cota 5%", Op::ReverseCharge, 5},
    {"33-34", "Achiziții de bunuri/servicii din țară cu TVA la plată cu cota 21%", Op::CashVat, 21},
    {"35-36", "Achiziții de bunuri/servicii din țară cu TVA la plată cu cota 11%", Op::CashVat, 11},
    {"37-38", "Cumpărări pentru care cumpărătorul este obligat la plata TVA art. 331 cu cota 21%", Op::ReverseCharge,
     21},
    {"39-40", "Cumpărări pentru care cumpărătorul este obligat la plata TVA art. 331 cu cota 11%", Op::ReverseCharge,
     11},
}};

// ReverseCharge has a single row, so "10" is found for it at any rate, also 0. Four taxable rows
// carry -1, so they are passed over for real rates; a taxable 0 resolves to "17". There is no
// IntraCommunity row, so that kind resolves to null.
constexpr std::array<VatLegendCodeDef, 16> kSales = {{
    {"2-3", "Bunuri/servicii taxabile cu cota 21%", Op::Taxable, 21},
    {"4-5", "Bunuri/servicii taxabile cu cota 11%", Op::Taxable, 11},
    {"6-7", "Bunuri/servicii taxabile cu cota 19%", Op::Taxable, 19},
    {"8-9", "Bunuri/servicii taxabile cu cota 9%", Op::Taxable, 9},
    {"10", "Bunuri/servicii cu taxare inversă", Op::ReverseCharge, 21},
    {"12", "Livrări externe cu drept de deducere", Op::Taxable, -1},
    {"14", "LIC scutite (art. 294 alin. (2) lit. a) și d))", Op::Taxable, -1},
    {"16", "Alte livrări scutite cu drept de deducere", Op::Taxable, -1},
    {"17", "Livrări scutite fără drept de deducere", Op::Taxable, 0},
    {"18", "Operațiuni neimpozabile", Op::Taxable, -1},
    {"19-20", "Bunuri taxabile cu cota 5%", Op::Taxable, 5},
    {"21-22", "Bunuri/servicii taxabile cu TVA la încasare cu cota 19%", Op::CashVat, 19},
    {"23-24", "Bunuri/servicii taxabile cu TVA la încasare cu cota 9%", Op::CashVat, 9},
    {"25-26", "Bunuri/servicii taxabile cu TVA la încasare cu cota 5%", Op::CashVat, 5},
    {"29-30", "Bunuri/servicii taxabile cu TVA la încasare cu cota 21%", Op::CashVat, 21},
    {"31-32", "Bunuri/servicii taxabile cu TVA la încasare cu cota 11%", Op::CashVat, 11},
}};

}  // namespace

VatLegendScheme VatLegendSchemes::Purchase() { return kPurchase; }

VatLegendScheme VatLegendSchemes::Sales() { return kSales; }

// Compares the start address alone: an equal table stored elsewhere is not the purchase scheme.
bool VatLegendSchemes::IsPurchase(VatLegendScheme scheme) { return scheme.data() == kPurchase.data(); }

const VatLegendCodeDef* VatLegendSchemes::ResolveDef(VatLegendScheme scheme, VatLegendOp op, std::int32_t rate) {
    const VatLegendCodeDef* only = nullptr;
    int of_op = 0;
    for (const VatLegendCodeDef& def : scheme) {
        if (def.op != op) continue;
        if (def.rate == rate) return &def;
        // Remembers the first row of the kind; it is used below only if the count ends at one.
        if (of_op++ == 0) only = &def;
    }
    // With several rows of the kind, a rate that none of them has is not guessed: purchase CashVat
    // at 0 meets five rows and ends in null.
    if (of_op == 1) return only;
    // Reached for purchases, whose five reverse charge rows have no rate 0: the answer is then the
    // taxable row "10". For sales the single row has already been returned above.
    if (op == VatLegendOp::ReverseCharge && rate == 0) {
        for (const VatLegendCodeDef& def : scheme) {
            if (def.op == VatLegendOp::Taxable && def.rate == 0) return &def;
        }
    }
    return nullptr;
}

}  // namespace tallyvane::reports
