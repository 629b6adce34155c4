/*
 * Gives a purchase journal row its behaviour: turning it into a spool record and back, answering
 * for reverse charge, and removing rate groups. One table ties the rates to their member pointers,
 * and lookup, encoding and removal all go through it, so they agree on which rates have a group.
 * Rate 0 is outside the table, having no split into deductible and non-deductible VAT, and is
 * handled separately.
 */
#include "core/repositories/tax/jurnal_cumparari_row.h"

#include <algorithm>

#include "core/common/text.h"
#include "core/repositories/tax/record_fields.h"

namespace tallyvane::repositories {

using common::Decimal;
using Row = JurnalCumparariRow;

// The order matters beyond lookup: the field walk below follows it, so moving or adding an entry
// changes the record layout.
const std::array<Row::RateMembers, 5> Row::kRates = {{
    {21, &Row::net_base21, &Row::vat21_deductible, &Row::vat21_non_deductible, &Row::lines21},
    {19, &Row::net_base19, &Row::vat19_deductible, &Row::vat19_non_deductible, &Row::lines19},
    {11, &Row::net_base11, &Row::vat11_deductible, &Row::vat11_non_deductible, &Row::lines11},
    {9, &Row::net_base9, &Row::vat9_deductible, &Row::vat9_non_deductible, &Row::lines9},
    {5, &Row::net_base5, &Row::vat5_deductible, &Row::vat5_non_deductible, &Row::lines5},
}};

// The pointer leads into the static table and needs no release. It is null for 0 and for rates
// such as 24, so callers test it first.
const Row::RateMembers* Row::MembersOf(std::int32_t rate) {
    const auto found =
        std::find_if(kRates.begin(), kRates.end(), [rate](const RateMembers& members) { return members.rate == rate; });
    return found == kRates.end() ? nullptr : &*found;
}

namespace {

//! Every member of a row but its lists, in a fixed order.
constexpr auto kEachField = [](auto& row, auto& field) {
    // Encode and Decode share this walk, which keeps them in step; a new member that is not a list
    // has to be added here or it is lost in the spool.
    field(row.invoice_type);
    field(row.invoice_id);
    field(row.invoice_number);
    field(row.invoice_date);
    field(row.partner_document_date);
    field(row.partner_name);
    field(row.cif);
    field(row.net_base);
    field(row.vat_amount);
    field(row.total);
    for (const Row::RateMembers& members : Row::kRates) {
        field(row.*members.net_base);
        field(row.*members.vat_deductible);
        field(row.*members.vat_non_deductible);
        field(row.*members.lines);
    }
    field(row.exempt_base);
    field(row.is_tva_incasare);
    field(row.non_deductible_base);
    field(row.tip_ded);
    field(row.baza_exigibil);
    field(row.tva_exigibil);
    field(row.baza_neexigibil);
    field(row.tva_neexigibil);
    field(row.total_platit);
    field(row.is_intra_community);
    field(row.operation_code);
    field(row.lines0);
    field(row.exempt_vat);
};

}  // namespace

std::string Row::Encode(const Row& row) { return vat_journal::EncodeFields(row, kEachField); }

Row Row::Decode(std::string_view record) { return vat_journal::DecodeFields<Row>(record, kEachField); }

bool Row::IsReverseCharge() const {
    if (!invoice_type) return false;
    const std::string type = common::Trim(*invoice_type);
    return type == "T" || type == "E";
}

Decimal Row::BazaTaxareInversa() const { return IsReverseCharge() ? net_base : Decimal(); }

Decimal Row::TvaTaxareInversa() const { return IsReverseCharge() ? vat_amount : Decimal(); }

// Rate 0 is answered first, as the table lookup would not find it.
std::int32_t Row::LineCountForRate(std::int32_t rate) const {
    if (rate == 0) return lines0;
    const RateMembers* members = MembersOf(rate);
    return members ? this->*members->lines : 0;
}

// Works on a copy and leaves this row as it was.
Row Row::WithSuspendedRateGroupsRemoved(std::span<const std::int32_t> rates) const {
    Row kept = *this;
    Decimal removed_base, removed_vat;
    for (const std::int32_t rate : rates) {
        const RateMembers* members = MembersOf(rate);
        // A rate without a group is passed over, so its amounts stay in the totals.
        if (!members) continue;
        // Taken from the copy, which is emptied at once: a rate named twice removes nothing more.
        removed_base += kept.*members->net_base;
        removed_vat += kept.*members->vat_deductible + kept.*members->vat_non_deductible;
        kept.*members->net_base = kept.*members->vat_deductible = kept.*members->vat_non_deductible = Decimal();
        kept.*members->lines = 0;
    }
    // The totals start from this row's own figures, with the exempt part taken off once, outside
    // the loop, even when no rates are given.
    kept.net_base = net_base - removed_base - exempt_base;
    kept.vat_amount = vat_amount - removed_vat - exempt_vat;
    kept.total = total - removed_base - removed_vat - exempt_base - exempt_vat;
    kept.exempt_base = kept.exempt_vat = Decimal();
    kept.lines0 = 0;
    // Goes by the requested rates alone, so a rate-0 slice stays unless 0 is among them.
    std::erase_if(kept.deductibility_slices, [rates](const PurchaseDeductibilitySlice& slice) {
        return std::find(rates.begin(), rates.end(), slice.rate) != rates.end();
    });
    return kept;
}

}  // namespace tallyvane::repositories
