#pragma once

// Test support only: books whose months are long enough that a month's list
// held twice shows in the memory a read takes.

#include "testing/saga/saga_fixture.h"

namespace tallyvane::testing {

//! One firm, January and February of 2024, 3,000 notes a month.
inline SagaFixtureOptions BusyMonthBooks() {
    SagaFixtureOptions options;
    options.seed = 7;
    options.firms = 1;
    options.months = 2;
    options.notes_per_month = 3000;
    return options;
}

}  // namespace tallyvane::testing
