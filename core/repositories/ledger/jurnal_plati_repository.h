#pragma once

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <unordered_map>

#include "core/common/decimal.h"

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

//! The document tables whose invoices Saga settles with notes.
enum class JurnalPlatiTable : std::int32_t {
    Intrari = 0,      //!< purchases in lei
    Iesiri = 1,       //!< sales
    Intrd = 2,        //!< purchases in a foreign currency
    IntrariAsoc = 3,  //!< purchases recorded with an associated invoice
};

//! How much of each invoice of one document table was paid before a period
//! and within it, from Saga's settlement notes (lei and currency amounts
//! added as stored): what VAT on receipt needs, since such VAT falls due only
//! as the invoice is paid. A settlement made with a cheque or a promissory
//! note counts when the instrument is cashed or paid, at the latest posting
//! of the note that did so, once however many such notes the instrument
//! has; one made with an instrument that was never cashed is no payment.
//! Settlements from 2013 on are read. Stateless: one repository serves every
//! firm, concurrently. Connection and query failures propagate; a firm
//! without the document table (INTRD and INTRARI_ASOC are optional) has
//! nothing paid.
class JurnalPlatiRepository {
public:
    //! What was paid of one invoice.
    struct Payments {
        common::Decimal paid_before;     //!< settlements dated before the period
        common::Decimal paid_in_period;  //!< settlements dated within the period

        bool operator==(const Payments&) const = default;
    };
    //! Keyed by the invoice's identifier in its table (id_intrare or id_iesire).
    using PaymentsByInvoice = std::unordered_map<std::int32_t, Payments>;

    //! The provider must outlive the repository.
    explicit JurnalPlatiRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The invoices of `table` with a settlement dated up to `to`; the period
    //! is [from, to], both inclusive. An invoice with none has no entry. With
    //! the firm's cache of a run of several periods, the settlements are read
    //! once for the run and every period of it takes its sums from that read.
    PaymentsByInvoice Load(const models::FirmInfo& firm, std::chrono::year_month_day from,
                           std::chrono::year_month_day to, JurnalPlatiTable table, std::stop_token stop,
                           connection::FirmConnectionScope* scope = nullptr,
                           BalanceAggregateCache* cache = nullptr) const;

    //! One settlement: the invoice, the date it counts at and its amount.
    struct Settlement {
        std::int32_t invoice = 0;
        std::chrono::year_month_day date;
        common::Decimal amount;

        bool operator==(const Settlement&) const = default;
    };

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
