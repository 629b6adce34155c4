#pragma once

namespace tallyvane::repositories {

//! Column layout of the trial balances. Carried unchanged from the run options
//! into every report request; the first value is the request's default.
enum class BalantaLayout {
    SumePrecedente,
    SolduriInitiale,
    SolduriInitialeAn,
    SolduriInitialeSumeTotale,
};

}  // namespace tallyvane::repositories
