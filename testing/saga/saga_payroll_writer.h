#pragma once

namespace tallyvane::testing {

class FirebirdDatabase;
struct SagaPayroll;

//! Creates the payroll module's tables in a firm database and writes the
//! firm's payroll into them, then drops the CALCULE columns the firm's Saga
//! version lacks. Texts are folded to what their columns hold, in `payroll`
//! too (see TableWriter). Throws on any failure.
void WritePayroll(FirebirdDatabase& db, SagaPayroll& payroll);

}  // namespace tallyvane::testing
