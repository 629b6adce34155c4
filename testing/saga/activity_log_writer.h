#pragma once

#include "testing/saga/saga_installation_data.h"

namespace tallyvane::testing {

class FirebirdDatabase;

//! Creates the firm's modification log (MMOD) when the firm has one and
//! writes its rows; commits.
void WriteActivityLog(FirebirdDatabase& db, SagaFirm& firm);

}  // namespace tallyvane::testing
