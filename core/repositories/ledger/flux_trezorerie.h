#pragma once

#include <chrono>
#include <optional>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! The money that entered and left a firm's treasury (cash, bank and the
//! settlement accounts linked to them) in a span, and the opening balances
//! Saga's take-over note (891) brought in. Nothing is rounded.
struct FluxTrezorerie {
    //! Money entering the perimeter, less what passed through a 581 account the same day.
    common::Decimal incasari;
    //! Money leaving the perimeter, less the same transit.
    common::Decimal plati;
    //! The part of the receipts drawn from bank loans (162, 519); never above `incasari`.
    common::Decimal incasari_din_credite;
    //! Receipts that arrived on a settlement account, less the transit; never below 0.
    common::Decimal incasari_prin_decontare;
    //! Net debit movement of the linked settlement accounts, take-over postings left out.
    common::Decimal decontare_delta;
    //! Cash and bank balances taken over: their net debit against 891.
    common::Decimal preluare_disponibil;
    //! Linked settlement balances taken over: their net debit against 891.
    common::Decimal preluare_decontare;
    //! The latest take-over posting not dated 31 December: Saga took the
    //! turnovers over up to that day. None without such a posting.
    std::optional<std::chrono::year_month_day> preluare_rulaje_pana;

    //! Receipts less payments.
    common::Decimal Flux() const { return incasari - plati; }

    //! Every figure 0 and no take-over date: a span without treasury
    //! movements, or a read that failed.
    static FluxTrezorerie Empty() { return {}; }

    bool operator==(const FluxTrezorerie&) const = default;
};

}  // namespace tallyvane::repositories
