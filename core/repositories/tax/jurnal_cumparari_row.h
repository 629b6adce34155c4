#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/tax/cash_vat_rate_split.h"
#include "core/repositories/tax/purchase_code_slice.h"
#include "core/repositories/tax/purchase_deductibility_slice.h"

namespace tallyvane::repositories {

//! One invoice of the purchase VAT journal: its base and VAT by rate, split
//! into deductible and non-deductible VAT ("N50" lines half, "I" lines none
//! of it), its exempt base, its column codes and, under VAT on receipt, what
//! became exigible in the period and what is still outstanding.
//!
//! The members down to `operation_by_code` (with the three computed ones
//! among them) are the journal's columns, in the order its files write them;
//! those after are the reading's own and never reach a report file. A new
//! row has null texts, zero amounts and empty lists.
struct JurnalCumparariRow {
    std::optional<std::string> invoice_type;  //!< Saga's document type (`tip`)
    std::int32_t invoice_id = 0;              //!< Saga's id of the invoice
    std::optional<std::string> invoice_number;
    std::chrono::year_month_day invoice_date;                          //!< registered on
    std::optional<std::chrono::year_month_day> partner_document_date;  //!< the supplier's date
    std::optional<std::string> partner_name;
    std::optional<std::string> cif;  //!< the supplier's tax id
    common::Decimal net_base;        //!< base of all the lines kept
    common::Decimal vat_amount;      //!< their VAT
    common::Decimal total;           //!< base plus VAT
    common::Decimal net_base21, vat21_deductible, vat21_non_deductible;
    common::Decimal net_base19, vat19_deductible, vat19_non_deductible;
    common::Decimal net_base11, vat11_deductible, vat11_non_deductible;
    common::Decimal net_base9, vat9_deductible, vat9_non_deductible;
    common::Decimal net_base5, vat5_deductible, vat5_non_deductible;
    common::Decimal exempt_base;   //!< base of the rate-0 lines
    bool is_tva_incasare = false;  //!< under VAT on receipt (`tvai` 1)
    //! Base of the "I" lines plus half the base of the "N50" lines.
    common::Decimal non_deductible_base;
    //! The greatest deductibility code of the lines, as read (CHAR padding kept).
    std::optional<std::string> tip_ded;
    common::Decimal baza_exigibil;    //!< base that became exigible in the period
    common::Decimal tva_exigibil;     //!< VAT that became exigible in the period
    common::Decimal baza_neexigibil;  //!< base still outstanding at the period end
    common::Decimal tva_neexigibil;   //!< VAT still outstanding at the period end
    common::Decimal total_platit;     //!< what was paid in the period
    std::vector<CashVatRateSplit> cash_vat_rate_splits;
    //! The trimmed type is "T" or "E": the buyer accounts for the VAT.
    bool IsReverseCharge() const;
    bool is_intra_community = false;  //!< built from purchase lines in a foreign currency
    //! The one column code of a row in a foreign currency or of an associated invoice.
    std::optional<std::string> operation_code;
    //! Base and VAT per column code, largest VAT first.
    std::vector<PurchaseCodeSlice> operation_by_code;
    common::Decimal BazaTaxareInversa() const;  //!< net_base under reverse charge, else 0
    common::Decimal TvaTaxareInversa() const;   //!< vat_amount under reverse charge, else 0

    // The reading's own, never a report column.
    //! The invoice's lines at 21, 19, 11, 9, 5 and 0 %, zero-value lines
    //! included: a rate printed with nothing is told from a rate not there.
    std::int32_t lines21 = 0, lines19 = 0, lines11 = 0, lines9 = 0, lines5 = 0, lines0 = 0;
    //! VAT carried by rate-0 lines, filed with the exempt base.
    common::Decimal exempt_vat;
    std::vector<PurchaseDeductibilitySlice> deductibility_slices;

    //! The row as a record of a run's spool, and back: every member but the
    //! lists, which the reading attaches after its statement.
    static std::string Encode(const JurnalCumparariRow& row);
    static JurnalCumparariRow Decode(std::string_view record);

    bool operator==(const JurnalCumparariRow&) const = default;

    //! The line count at 21, 19, 11, 9, 5 or 0; 0 for any other rate.
    std::int32_t LineCountForRate(std::int32_t rate) const;

    //! A copy without the groups of the given rates (their base, VAT and line
    //! count, and their deductibility slices) and without the rate-0 group,
    //! which always goes; the totals lose what was removed. What an invoice
    //! of an earlier period under VAT on receipt keeps of itself.
    JurnalCumparariRow WithSuspendedRateGroupsRemoved(std::span<const std::int32_t> rates) const;

    //! The members of one of the rates 21, 19, 11, 9 and 5.
    struct RateMembers {
        std::int32_t rate;
        common::Decimal JurnalCumparariRow::*net_base;
        common::Decimal JurnalCumparariRow::*vat_deductible;
        common::Decimal JurnalCumparariRow::*vat_non_deductible;
        std::int32_t JurnalCumparariRow::*lines;
    };
    //! The rates with a group of their own, highest first.
    static const std::array<RateMembers, 5> kRates;
    //! The members of `rate`, or none for a rate without a group.
    static const RateMembers* MembersOf(std::int32_t rate);
};

}  // namespace tallyvane::repositories
