#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <span>
#include <stop_token>
#include <string>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/repositories/ledger/flux_trezorerie.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection

namespace tallyvane::repositories {

//! Measures how much money entered and left a firm's treasury in a span.
//! A settlement account (581, 5125) belongs to the treasury only when the
//! ledger ever moves money between it and cash or bank; one that never
//! does (a card terminal's account, say) is outside, like any partner. The
//! figures only feed the financial synthesis, so a read that fails for any
//! reason but a cancellation gives the empty flow, with a warning naming the
//! firm and the failure. Stateless: one repository serves every firm.
class FluxTrezorerieRepository {
public:
    //! The ledger's postings of one day between one debit and one credit account, summed.
    struct Posting {
        std::chrono::year_month_day date;
        std::string debit;
        std::string credit;
        common::Decimal suma;

        bool operator==(const Posting&) const = default;
    };
    //! Settlement accounts, compared ordinally.
    using AccountSet = std::set<std::string, std::less<>>;

    //! The provider must outlive the repository; no logger: the program's own for this type.
    explicit FluxTrezorerieRepository(connection::IConnectionProvider& provider, common::Logger logger = nullptr);

    //! The flow of [from, to], both inclusive.
    FluxTrezorerie Get(const models::FirmInfo& firm, std::chrono::year_month_day from, std::chrono::year_month_day to,
                       std::stop_token stop, connection::FirmConnectionScope* scope = nullptr) const;

    //! The flow of a span's postings, given the settlement accounts linked to
    //! cash or bank. Take-over postings (891) only load opening balances;
    //! money moved within the perimeter is neither a receipt nor a payment;
    //! what entered and left one 581 account on one day is transit and
    //! counts on neither side (a 581 payment of an expense excepted).
    static FluxTrezorerie Classify(std::span<const Posting> postings, const AccountSet& linked_settlement);

private:
    connection::IConnectionProvider& provider_;
    common::Logger logger_;
};

}  // namespace tallyvane::repositories
