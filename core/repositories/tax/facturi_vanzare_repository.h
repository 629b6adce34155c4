#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/data/db_parameters.h"
#include "core/repositories/tax/exempt_code_slice.h"
#include "core/repositories/tax/factura_vanzare_row.h"
#include "core/repositories/tax/tva_incasare_calculator.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FbConnection;
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection
namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

class BalanceAggregateCache;

//! The invoices of the sales VAT journal of one firm and period, from Saga's
//! sales tables in lei (IESIRI, IES_DET) and in a foreign currency (EXPORT,
//! EXPORT_DET), with the self-invoices of purchases under reverse charge; the
//! ledger's side of the journal's reconciliation with the trial balance;
//! and the invoiced sales the financial synthesis reads. Stateless: one
//! repository serves every firm, concurrently. Connection and query failures
//! propagate; a firm without EXPORT or INTRD reads nothing from it. With the
//! firm's cache of a run of several periods, each statement over the
//! journal's documents is read once over the run's days and each period
//! keeps its rows from that read; the reconciliation's sums are added up
//! from the run's daily sums.
class FacturiVanzareRepository {
public:
    //! One group of a sales document's rate-0 lines: what its exempt code is
    //! decided from.
    struct ExemptDetail {
        std::int32_t id = 0;  //!< the document's id
        std::int32_t tvai = 0;
        std::optional<std::string> tip;
        std::optional<std::string> tip_tert;  //!< the client's partner kind
        std::optional<std::string> cont;
        common::Decimal baza;
        common::Decimal tva;

        static std::string Encode(const ExemptDetail& detail);
        static ExemptDetail Decode(std::string_view record);
        bool operator==(const ExemptDetail&) const = default;
    };

    //! The ledger's side of the journal's reconciliation, in lei.
    struct LedgerBridgeParts {
        common::Decimal non_revenue;    //!< journal lines of the period that credit no class-7 account
        common::Decimal held_out;       //!< class-7 base of sales documents the journal leaves out
        common::Decimal ledger_credit;  //!< credit turnover of class 7 in the period

        bool operator==(const LedgerBridgeParts&) const = default;
    };

    //! Document id to its exempt slices, by code.
    using ExemptCodeMap = std::map<std::int32_t, std::vector<ExemptCodeSlice>>;

    //! The provider must outlive the repository.
    explicit FacturiVanzareRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The sales documents in lei, by date and id: those of the period, and
    //! those under VAT on receipt issued earlier while something of them is
    //! still to show; each with its exempt codes and its split of VAT on
    //! receipt. The payments are read on a connection of their own from the
    //! same provider.
    std::vector<FacturaVanzareRow> Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                       std::chrono::year_month_day to, std::stop_token stop,
                                       connection::FirmConnectionScope* scope = nullptr,
                                       BalanceAggregateCache* cache = nullptr) const;
    //! The sales documents in a foreign currency of the period, with their
    //! exempt codes and no split of VAT on receipt.
    std::vector<FacturaVanzareRow> GetExportInvoices(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                     std::chrono::year_month_day to, std::stop_token stop,
                                                     connection::FirmConnectionScope* scope = nullptr,
                                                     BalanceAggregateCache* cache = nullptr) const;
    //! The self-invoices of the period's purchases in lei under reverse charge.
    std::vector<FacturaVanzareRow> GetReverseChargeSelfInvoices(const models::FirmInfo& firm,
                                                                std::chrono::year_month_day from,
                                                                std::chrono::year_month_day to, std::stop_token stop,
                                                                connection::FirmConnectionScope* scope = nullptr,
                                                                BalanceAggregateCache* cache = nullptr) const;
    //! The same of purchases in a foreign currency, amounts rounded to 2 places.
    std::vector<FacturaVanzareRow> GetArt307ReverseChargeSelfInvoices(const models::FirmInfo& firm,
                                                                      std::chrono::year_month_day from,
                                                                      std::chrono::year_month_day to,
                                                                      std::stop_token stop,
                                                                      connection::FirmConnectionScope* scope = nullptr,
                                                                      BalanceAggregateCache* cache = nullptr) const;
    //! The ledger's side of the reconciliation of the period; with the firm's
    //! cache of a run of several periods, summed from the run's daily sums.
    LedgerBridgeParts GetLedgerBridgeParts(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                           std::chrono::year_month_day to, std::stop_token stop,
                                           connection::FirmConnectionScope* scope = nullptr,
                                           BalanceAggregateCache* cache = nullptr) const;
    //! The period's invoiced sales in lei: revenue lines only (667, and class
    //! 7 outside 71x), whatever the VAT on receipt, documents that only bring
    //! in balances taken over against 891 left out.
    std::vector<FacturaVanzareRow> GetIssued(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                             std::chrono::year_month_day to, std::stop_token stop,
                                             connection::FirmConnectionScope* scope = nullptr) const;
    //! The same in a foreign currency.
    std::vector<FacturaVanzareRow> GetExportIssued(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                   std::chrono::year_month_day to, std::stop_token stop,
                                                   connection::FirmConnectionScope* scope = nullptr) const;

    //! Runs one exempt-detail statement and files its groups under their
    //! sales-journal codes, summed per document and code.
    static ExemptCodeMap GetExemptCodeMap(connection::FbConnection& connection, std::string_view sql,
                                          const data::DbParameters& parameters, std::stop_token stop);

    static FacturaVanzareRow MapInvoice(const data::DbRow& row);
    //! A purchase's self-invoice: minus its id, its base in the reverse-charge columns.
    static FacturaVanzareRow MapReverseCharge(const data::DbRow& row);
    //! The same for a purchase in a foreign currency: minus (100 000 000 plus its id), amounts rounded.
    static FacturaVanzareRow MapArt307ReverseCharge(const data::DbRow& row);
    static ExemptDetail MapExemptDetail(const data::DbRow& row);

    //! The rate groups of a sales invoice: 21, 19, 11, 9 and 5 %, each only
    //! with a base or VAT.
    static std::vector<TvaIncasareCalculator::RateBucket> BuildRateBuckets(const FacturaVanzareRow& row);

    //! What sets the ids of self-invoices of currency purchases apart.
    static constexpr std::int32_t kArt307IdOffset = 100'000'000;

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
