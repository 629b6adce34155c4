/*
 * Builds the text for a database that was left unread and keeps the counters behind that decision,
 * so a caller can read the numbers without parsing the message.
 */
#include "core/connection/sweep_due_exception.h"

#include <fmt/format.h>

namespace tallyvane::connection {

SweepDueException::SweepDueException(const std::string& database, const SweepCounters& counters)
    : std::runtime_error(BuildMessage(database, counters)), counters_(counters) {}

std::string SweepDueException::BuildMessage(const std::string& database, const SweepCounters& counters) {
    // The closing numbers let the decision be checked by hand: with OIT 8, next transaction 50,
    // interval 20 and nothing running, 51 - 8 = 43 is past 20.
    return fmt::format(
        "Baza de date „{}” nu a fost citită: a trecut de intervalul ei de curățare (sweep), iar serverul Firebird ar "
        "porni curățarea chiar la citire, rescriind paginile cu date. Deschideți-o întâi în Saga, care face "
        "curățarea, sau rugați administratorul bazei de date să o curețe (gfix -sweep), apoi generați din nou "
        "rapoartele. (OIT {}, OAT {}, următoarea tranzacție {}, intervalul de curățare {}.)",
        database, counters.oldest_interesting, counters.oldest_active, counters.next_transaction,
        counters.sweep_interval);
}

}  // namespace tallyvane::connection
