#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/repositories/tax/vat_registration.h"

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

//! What a firm owes the state up to a day and how its VAT is set up: the
//! monthly movements of the state-obligation accounts, a few balances, the
//! VAT registration of the last four month ends as Saga's GETTVA answers,
//! since when and how that registration holds (from the events of O_TVA),
//! VAT on receipt (GETTVAINCASARE) and, for a non-payer, the VAT carried into
//! its books against 891. Stateless: one repository serves every firm,
//! concurrently.
class StateObligationsRepository {
public:
    //! How the registration at the day arose, by the events of O_TVA.
    enum class VatSinceKind : std::int32_t {
        None = 0,               //!< no events, events that do not settle it or contradict Saga's answer
        Registration = 1,       //!< registered by a monthly or quarterly registration
        Cancelled = 2,          //!< not registered since a cancellation
        LaterRegistration = 3,  //!< not registered at the day, registered by an event after it
    };

    //! One dated row of O_TVA: Saga's fixed text of the operation.
    struct VatEvent {
        std::string tip;
        std::chrono::year_month_day date{};

        bool operator==(const VatEvent&) const = default;
    };

    //! The answer of VatSince; the empty answer has no status and no date.
    struct VatSinceAnswer {
        VatSinceKind kind = VatSinceKind::None;
        std::optional<VatRegistration> status;
        std::optional<std::chrono::year_month_day> since;

        //! Whether the events settle the registration.
        bool Found() const { return status.has_value(); }
        bool operator==(const VatSinceAnswer&) const = default;
    };

    //! The sum of one month's entries between one pair of accounts.
    struct Posting {
        std::string debit;   //!< trimmed; "" for none
        std::string credit;  //!< trimmed; "" for none
        std::int32_t year = 0;
        std::int32_t month = 0;  //!< 1 to 12
        common::Decimal amount;

        bool operator==(const Posting&) const = default;
    };

    //! The VAT registration at the day and its origin.
    struct VatStatus {
        VatRegistration status = VatRegistration::Unknown;  //!< at the end of the day's month
        VatSinceKind since_kind = VatSinceKind::None;
        std::optional<std::chrono::year_month_day> since;  //!< the event that set it
        std::optional<std::chrono::year_month_day>
            registered_since;  //!< first registration after the last cancellation
        //! The books hold an entry between 891 and 4423 or 4424 on
        //! `registered_since`: the VAT of the take-over came with the registration.
        bool take_over_on_registration = false;

        bool operator==(const VatStatus&) const = default;
    };

    //! VAT on receipt at the day.
    struct CashVatStatus {
        bool applies = false;
        std::optional<std::chrono::year_month_day> since;
        common::Decimal balance_4428_ti;  //!< debit less credit of 4428.TI*
        common::Decimal balance_4428_tp;  //!< debit less credit of 4428.TP*

        bool operator==(const CashVatStatus&) const = default;
    };

    //! One entry 891 = 4423 of a non-payer: the VAT payable it took over.
    struct TakeOver {
        std::chrono::year_month_day date{};
        common::Decimal amount;

        bool operator==(const TakeOver&) const = default;
    };

    //! Everything read for one firm and day. The lists and the map are shared,
    //! never copied; equality compares them as objects.
    struct Data {
        std::shared_ptr<const std::vector<Posting>> postings;
        common::Decimal balance_473;
        common::Decimal balance_4482;
        common::Decimal balance_4424;
        //! The registration at the end of the day's month and of the three
        //! before it, for the months whose answer could be read.
        std::shared_ptr<const std::map<std::chrono::year_month, VatRegistration>> vat_at_month_end;
        VatStatus vat;
        CashVatStatus cash_vat;
        //! For a non-payer, its 891 = 4423 entries by date; empty otherwise.
        std::shared_ptr<const std::vector<TakeOver>> take_over_4423;

        const std::vector<Posting>& Postings() const;
        const std::map<std::chrono::year_month, VatRegistration>& VatAtMonthEnd() const;
        const std::vector<TakeOver>& TakeOver4423() const;

        bool operator==(const Data&) const = default;
    };

    //! The provider must outlive the repository; no logger logs as
    //! "Tallyvane.Repositories.StateObligationsRepository".
    explicit StateObligationsRepository(connection::IConnectionProvider& provider, common::Logger logger = nullptr);

    //! The obligations up to `as_of`. A month whose GETTVA fails stays out of
    //! the month-end map and a failing GETTVAINCASARE leaves VAT on receipt
    //! off; both are logged as warnings naming the firm. Every other failure
    //! and a cancellation propagate, the connection closed when it is ours.
    Data Get(const models::FirmInfo& firm, std::chrono::year_month_day as_of, std::stop_token stop,
             connection::FirmConnectionScope* scope = nullptr) const;

    //! Saga's VAT status code: 1 Lunar, 2 Trimestrial, 3 Neplatitor, any other Unknown.
    static VatRegistration MapGetTva(std::int32_t code);
    //! The registration the events give at `as_of`: the meaning of the latest
    //! registration events on or before it, or a later registration.
    static VatSinceAnswer VatSince(std::span<const VatEvent> events, std::chrono::year_month_day as_of);
    //! The first monthly or quarterly registration after the last
    //! cancellation, both on or before `as_of`.
    static std::optional<std::chrono::year_month_day> VatRegisteredSince(std::span<const VatEvent> events,
                                                                         std::chrono::year_month_day as_of);
    //! The day of the latest event about VAT on receipt on or before `as_of`
    //! when it is the only text of its day and says the firm applies it.
    static std::optional<std::chrono::year_month_day> CashVatSince(std::span<const VatEvent> events,
                                                                   std::chrono::year_month_day as_of);

    static Posting MapPosting(const data::DbRow& row);

    static const char* const kPostingsSql;
    static const char* const kBalancesSql;
    static constexpr const char* kVatStatusSql = "SELECT GETTVA(@la_data) FROM rdb$database";
    static constexpr const char* kCashVatSql = "SELECT GETTVAINCASARE(@la_inc) FROM rdb$database";
    static constexpr const char* kEventsProbeSql =
        "SELECT COUNT(*) FROM rdb$relations WHERE rdb$relation_name = 'O_TVA'";
    static constexpr const char* kEventsSql = "SELECT o.data, TRIM(o.tip) FROM o_tva o";
    static constexpr const char* kTakeOverOnRegistrationSql =
        "SELECT COUNT(*) FROM registru r\n"
        "WHERE r.data = @la_inreg\n"
        "AND ((r.id_cont_d STARTING WITH '891' AND (r.id_cont_c STARTING WITH '4423' OR r.id_cont_c STARTING WITH "
        "'4424'))\n"
        "OR (r.id_cont_c STARTING WITH '891' AND (r.id_cont_d STARTING WITH '4423' OR r.id_cont_d STARTING WITH "
        "'4424')))";
    static constexpr const char* kTakeOver4423Sql =
        "SELECT r.data, r.suma FROM registru r\n"
        "WHERE r.data <= @la_prel AND r.id_cont_d STARTING WITH '891' AND r.id_cont_c STARTING WITH '4423'\n"
        "ORDER BY r.data";

private:
    //! The four month ends, each asked on its own; a failure leaves the month out.
    std::map<std::chrono::year_month, VatRegistration> ReadMonthEnds(connection::FbConnection& connection,
                                                                     const models::FirmInfo& firm,
                                                                     std::chrono::year_month_day as_of,
                                                                     std::stop_token stop) const;
    //! GETTVAINCASARE at the day; false when it cannot be read.
    bool ReadCashVatApplies(connection::FbConnection& connection, const models::FirmInfo& firm,
                            std::chrono::year_month_day as_of, std::stop_token stop) const;

    connection::IConnectionProvider& provider_;
    common::Logger logger_;
};

}  // namespace tallyvane::repositories
