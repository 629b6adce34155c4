#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/tax/cash_vat_rate_split.h"
#include "core/repositories/tax/exempt_code_slice.h"

namespace tallyvane::repositories {

//! One invoice of the sales VAT journal: a sales document's base and VAT by
//! rate, its exempt base by sales-journal code and, under VAT on receipt,
//! what became exigible in the period and what is still outstanding; or the
//! self-invoice of a purchase under reverse charge, with a negative id.
//!
//! The members down to `tva_taxare_inversa` are the journal's columns, in
//! the order its files write them; the two after are the reading's own. A
//! new row has null texts, zero amounts and empty lists.
struct FacturaVanzareRow {
    //! Saga's document id; minus the purchase's id for a self-invoice (and
    //! minus 100 000 000 more for one of a purchase in a foreign currency).
    std::int32_t invoice_id = 0;
    std::optional<std::string> invoice_number;
    std::chrono::year_month_day invoice_date;
    std::optional<std::chrono::year_month_day> due_date;  //!< `scadent`
    std::optional<std::string> invoice_type;              //!< Saga's document type (`tip`)
    std::optional<std::string> customer_name;
    std::optional<std::string> customer_cif;
    std::optional<std::string> customer_county;
    common::Decimal total;       //!< the document's total as its header stores it
    common::Decimal net_base;    //!< base of the lines kept
    common::Decimal vat_amount;  //!< their VAT
    common::Decimal net_base21, vat21, net_base19, vat19, net_base11, vat11, net_base9, vat9, net_base5, vat5;
    common::Decimal exempt_base;  //!< base of the rate-0 lines
    //! The exempt base and its VAT per sales-journal code, by code.
    std::vector<ExemptCodeSlice> exempt_by_code;
    bool is_tva_incasare = false;     //!< under VAT on receipt
    common::Decimal baza_exigibil;    //!< base that became exigible in the period
    common::Decimal tva_exigibil;     //!< VAT that became exigible in the period
    common::Decimal baza_neexigibil;  //!< base still outstanding at the period end
    common::Decimal tva_neexigibil;   //!< VAT still outstanding at the period end
    common::Decimal total_platit;     //!< what was collected in the period
    std::vector<CashVatRateSplit> cash_vat_rate_splits;
    bool is_reverse_charge = false;       //!< the self-invoice of a purchase under reverse charge
    common::Decimal baza_taxare_inversa;  //!< a self-invoice's base
    common::Decimal tva_taxare_inversa;   //!< a self-invoice's VAT

    // The reading's own, never a report column.
    std::int32_t source_document_id = 0;  //!< the positive id of the Saga document the row comes from
    common::Decimal discount_base;        //!< base of the lines on 667 or 709, which the synthesis reads

    //! The row as a record of a run's spool, and back: every member but the
    //! lists, which the reading attaches after its statement.
    static std::string Encode(const FacturaVanzareRow& row);
    static FacturaVanzareRow Decode(std::string_view record);

    bool operator==(const FacturaVanzareRow&) const = default;

    //! The members of one of the rates 21, 19, 11, 9 and 5.
    struct RateMembers {
        std::int32_t rate;
        common::Decimal FacturaVanzareRow::*net_base;
        common::Decimal FacturaVanzareRow::*vat;
    };
    //! The rates with columns of their own, highest first.
    static const std::array<RateMembers, 5> kRates;
};

}  // namespace tallyvane::repositories
