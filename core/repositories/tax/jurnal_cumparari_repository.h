#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/tax/cash_vat_gross.h"
#include "core/repositories/tax/jurnal_cumparari_row.h"
#include "core/repositories/tax/tva_incasare_calculator.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection
namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

class BalanceAggregateCache;

//! The invoices of the purchase VAT journal of one firm and period, from
//! Saga's purchase tables: in lei (INTRARI, INTR_DET), in a foreign currency
//! (INTRD, INTRD_DET, intra-community acquisitions among them) and associated
//! (INTRARI_ASOC). Documents of type "A" (delivery notes) and "n"/"N"
//! (non-taxable), unvalidated ones, those of suppliers whose tax Saga
//! withholds and lines of class 8 stay out; an invoice under VAT on receipt
//! is read up to the period's end whatever its date and kept while the split
//! of what was paid leaves it something to show. Stateless: one repository
//! serves every firm, concurrently. Connection and query failures propagate,
//! no partial list is returned; a firm without INTRD or INTRARI_ASOC has
//! none of those invoices. With the firm's cache of a run of several
//! periods, each statement over the documents is read once over the run's
//! days and each period keeps its rows from that read; the payments and the
//! standard rates are still asked per period.
class JurnalCumparariRepository {
public:
    //! One group of an invoice's lines by partner kind, type, rate and account:
    //! what a column code is decided from.
    struct SupplierCodeSlice {
        std::int32_t invoice_id = 0;
        std::optional<std::string> tip_tert;  //!< the supplier's partner kind
        std::optional<std::string> tip;       //!< the document type
        std::int32_t tvai = 0;
        std::int32_t rate = 0;
        std::optional<std::string> cont;
        common::Decimal baza;
        common::Decimal tva;

        static std::string Encode(const SupplierCodeSlice& slice);
        static SupplierCodeSlice Decode(std::string_view record);
        bool operator==(const SupplierCodeSlice&) const = default;
    };

    //! One group of an invoice's lines by rate and deductibility code.
    struct SupplierDeductibilitySlice {
        std::int32_t invoice_id = 0;
        std::int32_t rate = 0;
        std::optional<std::string> tip_ded;
        common::Decimal baza;
        common::Decimal tva;

        static std::string Encode(const SupplierDeductibilitySlice& slice);
        static SupplierDeductibilitySlice Decode(std::string_view record);
        bool operator==(const SupplierDeductibilitySlice&) const = default;
    };

    //! One group of a foreign-currency invoice's lines by rate and account,
    //! its base already in lei.
    struct IntraSlice {
        std::int32_t invoice_id = 0;
        std::optional<std::string> invoice_number;
        std::chrono::year_month_day invoice_date;
        std::optional<std::chrono::year_month_day> document_date;
        std::optional<std::string> partner_name;
        std::optional<std::string> cif;
        std::optional<std::string> tip_tert;
        std::optional<std::string> tip;
        std::int32_t tvai = 0;
        std::int32_t rate = 0;
        std::optional<std::string> cont;
        common::Decimal baza;
        common::Decimal tva;
        common::Decimal curs;  //!< the invoice's exchange rate, 1 when Saga has none

        static std::string Encode(const IntraSlice& slice);
        static IntraSlice Decode(std::string_view record);
        bool operator==(const IntraSlice&) const = default;
    };

    //! One associated invoice, with the account of the invoice it goes with.
    struct AsociereSlice {
        std::int32_t invoice_id = 0;
        std::optional<std::string> invoice_number;
        std::chrono::year_month_day invoice_date;
        std::optional<std::chrono::year_month_day> document_date;
        std::optional<std::string> partner_name;
        std::optional<std::string> cif;
        std::optional<std::string> tip_tert;
        std::optional<std::string> tip;
        std::int32_t tvai = 0;
        common::Decimal total;
        common::Decimal tva;
        common::Decimal curs;
        std::optional<std::string> cont;

        static std::string Encode(const AsociereSlice& slice);
        static AsociereSlice Decode(std::string_view record);
        bool operator==(const AsociereSlice&) const = default;
    };

    //! The sums of one (column code, invoice) group of foreign-currency lines.
    class IntraAggregate {
    public:
        //! The group of `first`'s invoice under `code`.
        IntraAggregate(const IntraSlice& first, std::string code);
        //! Adds one slice: its VAT to the VAT of all rates, its base and VAT
        //! to its rate's group (21, 19, 11, 9 or 5), to the rate-0 base or to
        //! the base of other rates.
        void Add(std::int32_t rate, const common::Decimal& baza, const common::Decimal& tva);
        //! The group's row, every sum rounded to 2 places (halves away from
        //! zero) before it is used.
        JurnalCumparariRow Build() const;

    private:
        JurnalCumparariRow header_;
        std::array<common::Decimal, 5> base_by_rate_{}, vat_by_rate_{};  //!< in the order of JurnalCumparariRow::kRates
        common::Decimal base0_, base_other_, vat_;
    };

    //! The provider must outlive the repository.
    explicit JurnalCumparariRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The invoices in lei, by date and id. Payments of invoices under VAT on
    //! receipt are read on a connection of their own from the same provider.
    std::vector<JurnalCumparariRow> Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                        std::chrono::year_month_day to, std::stop_token stop,
                                        connection::FirmConnectionScope* scope = nullptr,
                                        BalanceAggregateCache* cache = nullptr) const;
    //! The invoices in a foreign currency, one row per invoice and column code.
    std::vector<JurnalCumparariRow> GetIntraCommunity(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                      std::chrono::year_month_day to, std::stop_token stop,
                                                      connection::FirmConnectionScope* scope = nullptr,
                                                      BalanceAggregateCache* cache = nullptr) const;
    //! The associated invoices, each at the standard rate of its date, or at
    //! 0 % on a day the firm was not registered for VAT.
    std::vector<JurnalCumparariRow> GetAsociere(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                std::chrono::year_month_day to, std::stop_token stop,
                                                connection::FirmConnectionScope* scope = nullptr,
                                                BalanceAggregateCache* cache = nullptr) const;

    static JurnalCumparariRow MapRow(const data::DbRow& row);
    static SupplierCodeSlice MapCodeSlice(const data::DbRow& row);
    static SupplierDeductibilitySlice MapDeductibilitySlice(const data::DbRow& row);
    static IntraSlice MapIntraSlice(const data::DbRow& row);
    static AsociereSlice MapAsociereSlice(const data::DbRow& row);

    //! 1 for a rate of 0 or below, else the rate.
    static common::Decimal NormaliseCurs(const common::Decimal& curs);
    //! Gives each invoice its column codes: the slices' codes, equal codes
    //! merged (keeping the first rate), largest VAT first.
    static std::vector<JurnalCumparariRow>& AttachOperationCodes(std::vector<JurnalCumparariRow>& rows,
                                                                 std::span<const SupplierCodeSlice> slices);
    //! Gives each invoice its deductibility slices, in the slices' order.
    static std::vector<JurnalCumparariRow>& AttachDeductibilitySlices(
        std::vector<JurnalCumparariRow>& rows, std::span<const SupplierDeductibilitySlice> slices);
    //! One row per (column code, invoice), in the order the pairs first come.
    static std::vector<JurnalCumparariRow> GroupIntraCommunity(std::span<const IntraSlice> slices);
    //! The row of an associated invoice at `rate`: the whole document under
    //! that rate, or under 0 % when its VAT is 0.
    static JurnalCumparariRow BuildAsociereRow(const AsociereSlice& slice, std::int32_t rate);
    //! The rate groups the split of VAT on receipt works on.
    static std::vector<TvaIncasareCalculator::RateBucket> BuildRateBuckets(const JurnalCumparariRow& row);
    //! The row with its split of VAT on receipt by what was paid (`paid`,
    //! times `curs` for an invoice in a currency); an invoice issued before
    //! the period loses the rate groups that have nothing to show in it,
    //! and its rate-0 group. A row not under VAT on receipt gets zero totals.
    static JurnalCumparariRow ApplyTvaIncasareSplit(const JurnalCumparariRow& row, const CashVatGross& paid,
                                                    bool issued_in_period, const common::Decimal& curs);

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
