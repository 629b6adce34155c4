#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One employee's computed salary on one payroll sheet of a month, as Saga's
//! payroll module stored it (CALCULE, with the sheet STATE and the employee
//! SALARIATI): the reports print these figures, they never recompute the pay.
//! The members from `work_insurance_base` to `cass_difference` are the
//! sheet's, the same on every row of one sheet. A plain record; a text read
//! as a database null stays absent.
struct StatSalariiRow {
    std::optional<std::string> employee_code;  //!< c.cod
    std::optional<std::string> last_name;      //!< c.nume
    std::optional<std::string> first_name;     //!< c.prenume
    std::optional<std::string> cnp;            //!< s.cn; report content, never logged
    std::string contract;                      //!< "12/05.03.2021": the contract's number and date, or ""
    std::optional<std::string> job_title;      //!< s.functie
    std::optional<std::chrono::year_month_day> payment_date;  //!< st.data_plata
    std::int32_t monthly_workable_hours = 0;                  //!< st.ore_lucrat: the month's working hours on the sheet
    std::int32_t standard_monthly_hours = 0;                  //!< c.norma, as Saga stores it
    std::int32_t worked_hours = 0;                            //!< c.lucrat
    std::int32_t absent_hours = 0;                            //!< c.absente + c.abs_cfp
    std::int32_t vacation_hours = 0;                          //!< c.ore_co
    std::int32_t night_hours = 0;                             //!< c.ore_noapte
    std::int32_t overtime_hours = 0;                          //!< c.ore_supl
    std::int32_t worked_days = 0;                             //!< worked hours by the daily norm
    std::int32_t unpaid_leave_days = 0;                       //!< c.abs_cfp by the daily norm
    std::int32_t cfp_days = 0;                                //!< the same as unpaid_leave_days
    std::int32_t vacation_days = 0;                           //!< c.ore_co by the daily norm
    std::int32_t child_medical_leave_days = 0;                //!< always 0
    common::Decimal base_salary;                              //!< c.salariu
    common::Decimal permanent_bonus;                          //!< c.spor_perm
    common::Decimal advance;                                  //!< c.avans
    common::Decimal other_benefits;                           //!< c.alteven
    common::Decimal gross_income;                             //!< c.brut
    common::Decimal total_gross;                              //!< c.s_total: the line's further bonuses
    //! The realised gross as stored: c.brut1 when above 0, else c.brut +
    //! c.c_odihna. Read it through RealizedGross().
    std::optional<common::Decimal> realized_gross;
    common::Decimal overtime_pay;     //!< c.s_ore_supl
    common::Decimal night_pay;        //!< c.s_ore_noap
    common::Decimal income_tax;       //!< c.impozit
    common::Decimal cas;              //!< c.pensie
    common::Decimal cass;             //!< c.sanatate
    common::Decimal basic_deduction;  //!< the basic part of c.ded_pers, or all of it when it cannot be split
    std::optional<common::Decimal> supplementary_deduction;  //!< its supplementary part; absent when not split
    common::Decimal net_income;                              //!< c.ven_net
    common::Decimal net_tax_base;                            //!< c.baza_calc
    common::Decimal net_salary;                              //!< c.net
    common::Decimal remaining_to_pay;                        //!< c.rest_plata
    common::Decimal gross_deductions;                        //!< c.retineri1: withheld from the gross pay
    common::Decimal net_deductions;                          //!< c.retineri: withheld from the net pay
    common::Decimal vacation_pay;                            //!< c.c_odihna
    common::Decimal medical_leave_pay;                       //!< c.ass: medical leave the employer does not bear
    std::int32_t medical_leave_cci_days = 0;  //!< days of the leaves starting in the month not borne by the employer
    common::Decimal employer_sick_pay;        //!< c.fs
    std::int32_t medical_leave_fs_days = 0;   //!< days of the leaves starting in the month the employer bears
    std::int32_t technical_unemployment_days = 0;  //!< c.st
    common::Decimal technical_unemployment_pay;    //!< c.st_suma
    std::int32_t parental_leave_days = 0;          //!< always 0
    common::Decimal parental_leave_pay;            //!< always 0
    common::Decimal work_insurance_base;  //!< the sheet's insured base of the work-insurance contribution (CAM)
    common::Decimal cam;                  //!< st.sanatate_s
    common::Decimal construction_cam;     //!< st.cam_constr
    common::Decimal cas_difference;       //!< st.cas_dif
    common::Decimal cass_difference;      //!< st.cass_dif
    common::Decimal meal_vouchers;        //!< c.tichete
    common::Decimal benefit_vouchers;     //!< c.tichete_c
    common::Decimal food_allowance;       //!< c.tichete_h

    // Printed on the payslips only; neither the CSV nor the JSON rows carry them.
    common::Decimal cumulated_overtime_pay;            //!< c.s_ore_cum, 0 where Saga lacks the column
    common::Decimal technical_unemployment_extra_pay;  //!< c.st_suma3, likewise
    common::Decimal compensatory_pay;                  //!< c.compensat, likewise
    //! c.id: the payroll sheet the row belongs to, so that a month of several
    //! sheets can take each sheet's own figures once; never written to a file.
    std::int32_t sheet = 0;

    //! The stored realised gross, or gross income plus vacation pay when none is stored.
    common::Decimal RealizedGross() const;

    bool operator==(const StatSalariiRow&) const = default;
};

}  // namespace tallyvane::repositories
