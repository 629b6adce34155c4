#pragma once

namespace tallyvane::repositories {

//! Why a firm's ledger register may not cover a report's span.
enum class StalenessKind {
    NotYetWorked = 0,
    InteriorGap = 1,
    UnvalidatedOnly = 2,
};

}  // namespace tallyvane::repositories
