#pragma once

#include <cstdint>
#include <vector>

#include "testing/saga/saga_fixture_options.h"
#include "testing/saga/saga_installation_data.h"

namespace tallyvane::testing {

//! What the closing checks and the operator-activity reports read beside the
//! books, added to a generated firm from a random stream of its own (`seed`),
//! so that the books themselves draw as they always did:
//!
//! - the modification log (MMOD): on a few working days of every month that
//!   has documents, one to three of the installation's operators (now and
//!   then one whose code is no longer among them) write in sessions, with
//!   pauses between the sessions of every length the session gap can be set
//!   to, mostly additions and modifications, some validations, deletions and
//!   declarations, Saga's own X writes, codes in lower case and without a
//!   code; some firms (never the first) keep no log, as older versions;
//! - partner codes missing from the partner lists: every second firm that has
//!   posted months received an invoice from a supplier that is not among its
//!   suppliers, every third issued one to a client that is not among its
//!   clients, both left unvalidated in the last posted month (Saga posts no
//!   note for them, so the ledger stays as it was).
void AddOperationsData(SagaFirm& firm, const std::vector<SagaPerson>& people, const SagaFixtureOptions& options,
                       std::uint64_t seed);

//! A person's user name as Saga operators choose them: the given name's
//! initial and the family name, in lower case without diacritics
//! ("ipopescu"); "supervizor" for the built-in operator. And a stand-in for
//! the password Saga keeps beside it. Chosen from the names, not drawn.
void GiveLogin(SagaPerson& person);

}  // namespace tallyvane::testing
