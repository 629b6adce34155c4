#pragma once

namespace tallyvane::reports {

//! Why a report job produced nothing although it did not fail. The telemetry
//! tokens and Romanian notes are in SkipReasons.
enum class SkipReason {
    None,
    MicroEnterprise,
    ProfitTaxRegime,
    PartidaSimpla,
    NotApplicable,
    NoPayrollInPeriod,
    SecondaryOffices,
    NoPriorSagaOp,
    NoPayerAccount,
    NothingToPay,
};

}  // namespace tallyvane::reports
