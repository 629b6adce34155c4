#pragma once

#include <cstdint>
#include <string>

namespace tallyvane::testing {

//! The Saga product of an installation, numbered as the program's own
//! SagaProduct: Saga C keeps double-entry books, Saga PS single-entry ones.
//! The master database tells them apart by FIRME.TIP_P, which only Saga C has.
enum class FixtureProduct : std::int32_t {
    ContabilitateFinanciara = 0,
    PartidaSimpla = 1,
};

//! What a Saga-shaped installation holds. The same options (seed included)
//! always give the same data, so tests, the demo and the benchmarks agree.
struct SagaFixtureOptions {
    std::uint64_t seed = 1;
    int firms = 4;
    int months = 3;  //!< months of books, from January of `year` on
    int year = 2024;
    //! Firms keep books in Saga for up to this many whole years before
    //! `year` (each firm its own number, some none): the years the trial
    //! balances carry their opening balances from.
    int history_years = 1;
    int notes_per_month = 8;      //!< ledger notes besides those of documents, per firm and month (about)
    int documents_per_month = 6;  //!< purchase plus sales documents, per firm and month (about)
    FixtureProduct product = FixtureProduct::ContabilitateFinanciara;  //!< Saga C masters get FIRME.TIP_P
    bool blocat_column = true;  //!< FIRME.BLOCAT exists (older Saga versions lack it); one firm is blocked
    //! With the column and two firms or more, one of them (not the first) is
    //! blocked; false blocks none and leaves every other datum as it was.
    bool blocks_a_firm = true;
    //! Also make a Saga client folder beside the installation (its name
    //! followed by "-client"): a configcs.txt naming the installation as a
    //! server form on `client_host`, and a FreeTab folder, as Saga's client
    //! setup leaves on a workstation.
    bool client_server = false;
    std::string client_host = "127.0.0.1";
};

}  // namespace tallyvane::testing
