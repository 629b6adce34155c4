#pragma once

namespace tallyvane::repositories {

//! Column layout of the trial balances. Carried unchanged from the run options
//! into every report request; the first value is the request's default. The
//! numbers are fixed: settings and saved runs store them.
enum class BalantaLayout {
    SumePrecedente = 0,             //!< preceding sums, period turnover, total sums, closing balances
    SolduriInitiale = 1,            //!< opening balances, turnover before the period, period, year, closing
    SolduriInitialeAn = 2,          //!< opening balances, period turnover, total sums, closing balances
    SolduriInitialeSumeTotale = 3,  //!< opening balances, turnover before the period, period, total sums, closing
};

}  // namespace tallyvane::repositories
