#pragma once

#include <cstdint>

#include "testing/saga/saga_fixture_options.h"
#include "testing/saga/saga_installation_data.h"

namespace tallyvane::testing {

//! Makes up a firm's payroll as Saga's payroll module computes it, for the
//! months whose books the office has worked: a few employees with their
//! contracts, jobs and CNPs, the month's payroll sheet with each one's
//! computed salary (vacation, medical leave borne by the employer or by the
//! health fund, overtime, personal deduction, contributions, income tax,
//! advance, withholdings, meal and gift vouchers), the sheet's work-insurance
//! contribution and the contribution differences of part-time staff earning
//! less than the minimum wage, the medical leaves (some running into the next
//! month), the children at school, the withholdings and the timesheets. Most
//! firms have employees; a few have occasional staff and, in some month, a
//! second sheet of one-off bonuses. The first firm always has a payroll with
//! an employee under 26 who has a child at school, a part-time employee, an
//! occasional one, a capped withholding and a second sheet in February.
//!
//! Every draw comes from the generator's own stream, so that the firm's other
//! books stay as they were.
class SagaPayrollGenerator {
public:
    SagaPayrollGenerator(const SagaFixtureOptions& options, std::uint64_t seed) : options_(options), seed_(seed) {}

    //! The payroll of a firm whose books are made: of the months from its
    //! first year to the last month it is posted through; none without one.
    SagaPayroll Make(const SagaFirm& firm) const;

private:
    const SagaFixtureOptions& options_;
    std::uint64_t seed_;
};

//! A valid-looking CNP of a person born on `birth`: the sex and century
//! digit, the birth date, a county, a serial number and the control digit.
std::string MakeCnp(std::chrono::year_month_day birth, bool female, int county, int serial);

}  // namespace tallyvane::testing
