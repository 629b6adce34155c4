#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallyvane::testing {

// What Saga's payroll module keeps in a firm database. Amounts are in bani
// (hundredths of a leu), as the NUMERIC(15,2) columns hold them; hours and
// days are whole numbers. Texts are as stored (see FoldToWin1250).

//! One employee (SALARIATI).
struct SagaEmployee {
    std::string code;                                         //!< COD, the employee's number ("marca")
    std::string family_name, given_name;                      //!< NUME, PRENUME
    std::optional<std::string> cnp;                           //!< CN, the personal numeric code
    std::optional<std::string> contract_number;               //!< NR_CONTR
    std::optional<std::chrono::year_month_day> contract_day;  //!< D_CONTRACT
    std::optional<std::string> job_title;                     //!< FUNCTIE
    std::string kind = "Permanent";                           //!< TIP: "Permanent", or "Ocazional" for occasional staff
    std::optional<int> hours_per_day = 8;                     //!< ORE_ZI
    std::optional<int> hours_per_month;                       //!< ORE_LUNA, the hours of the employee's norm in a month
    //! NO_SAN_SOC = 1: the employer pays no work-insurance contribution for
    //! this employee; none is stored null.
    std::optional<int> no_contributions = 0;
    //! COD_FISCAL, the tax id of the secondary office the employee works
    //! for ("Cod fiscal filială"); none for the firm's own staff.
    std::optional<std::string> branch_cif;

    bool operator==(const SagaEmployee&) const = default;
};

//! One payroll sheet of a month (STATE): the sheet's own figures.
struct SagaPayrollSheet {
    int id = 0;                                              //!< ID, which CALCULE.ID refers to
    int year = 0, month = 0;                                 //!< "an", LUNA
    std::optional<std::chrono::year_month_day> payment_day;  //!< DATA_PLATA, the day salaries are paid
    int workable_hours = 0;                                  //!< ORE_LUCRAT: the working hours of the month
    std::int64_t salary_expense = 0;                         //!< CHELT_SAL
    std::int64_t cam = 0;                                    //!< SANATATE_S: the work-insurance contribution (CAM)
    std::int64_t construction_cam = 0;                       //!< CAM_CONSTR
    std::int64_t cas_difference = 0, cass_difference = 0;    //!< CAS_DIF, CASS_DIF
    bool validated = true;                                   //!< VALIDAT 'V'; null otherwise

    bool operator==(const SagaPayrollSheet&) const = default;
};

//! One employee's computed salary on one sheet (CALCULE).
struct SagaPayrollLine {
    int sheet = 0;                                 //!< ID: the sheet (STATE.ID)
    std::string employee;                          //!< COD
    std::string family_name, given_name;           //!< NUME, PRENUME, as the sheet copied them
    std::optional<int> norm = 8;                   //!< NORMA: the employee's hours a day
    int worked = 0;                                //!< LUCRAT: hours worked
    int absent = 0;                                //!< ABSENTE: hours of unexcused absence
    int unpaid_leave = 0;                          //!< ABS_CFP: hours of unpaid leave
    int vacation_hours = 0;                        //!< ORE_CO
    int night_hours = 0, overtime_hours = 0;       //!< ORE_NOAPTE, ORE_SUPL
    int technical_unemployment_days = 0;           //!< ST
    std::int64_t base_salary = 0;                  //!< SALARIU
    std::int64_t permanent_bonus = 0;              //!< SPOR_PERM
    std::int64_t advance = 0;                      //!< AVANS
    std::int64_t other_benefits = 0;               //!< ALTEVEN
    std::int64_t gross = 0;                        //!< BRUT: pay for the time worked
    std::int64_t further_bonuses = 0;              //!< S_TOTAL
    std::int64_t income_tax = 0;                   //!< IMPOZIT
    std::int64_t pension = 0, health = 0;          //!< PENSIE (CAS), SANATATE (CASS)
    std::int64_t personal_deduction = 0;           //!< DED_PERS
    std::int64_t net = 0;                          //!< NET
    std::int64_t remaining = 0;                    //!< REST_PLATA
    std::int64_t vacation_pay = 0;                 //!< C_ODIHNA
    std::int64_t medical_pay = 0;                  //!< ASS: medical leave the employer does not bear
    std::int64_t employer_sick_pay = 0;            //!< FS: medical leave the employer bears
    std::int64_t overtime_pay = 0, night_pay = 0;  //!< S_ORE_SUPL, S_ORE_NOAP
    std::int64_t technical_unemployment_pay = 0;   //!< ST_SUMA
    std::int64_t net_income = 0;                   //!< VEN_NET
    std::int64_t net_withholdings = 0;             //!< RETINERI: withheld from the net pay
    std::int64_t gross_withholdings = 0;           //!< RETINERI1: withheld from the gross pay
    std::int64_t meal_vouchers = 0, benefit_vouchers = 0, food_allowance = 0;  //!< TICHETE, TICHETE_C, TICHETE_H
    //! BRUT1, the realised gross; Saga leaves 0 (or null: none) on lines of older versions.
    std::optional<std::int64_t> realized_gross = 0;
    std::int64_t tax_base = 0;                //!< BAZA_CALC
    std::int64_t exempt_income = 0;           //!< V_F_CONTR: income without contributions
    std::int64_t taxable_gross = 0;           //!< BRUT_IMPOZ
    std::int64_t cumulated_overtime_pay = 0;  //!< S_ORE_CUM, a column only newer versions have
    std::int64_t extra_unemployment_pay = 0;  //!< ST_SUMA3, likewise
    std::int64_t compensatory_pay = 0;        //!< COMPENSAT, likewise

    bool operator==(const SagaPayrollLine&) const = default;
};

//! A person an employee supports (INTRETINUTI), such as a child at school.
struct SagaDependant {
    std::string employee;                              //!< COD
    std::string name;                                  //!< NUME
    std::optional<std::string> cnp;                    //!< CNP
    int at_school = 0;                                 //!< SCOLAR: not 0 for a child enrolled in school
    std::chrono::year_month_day from;                  //!< DATA_IN
    std::optional<std::chrono::year_month_day> until;  //!< DATA_SF; none while it lasts

    bool operator==(const SagaDependant&) const = default;
};

//! One medical leave (CONCEDII).
struct SagaLeave {
    std::optional<std::string> employee;      //!< COD_SAL
    std::optional<std::string> name;          //!< DENUMIRE
    std::optional<std::string> code;          //!< COD_CON: the leave's kind ("01" ordinary illness)
    std::chrono::year_month_day first, last;  //!< DATA_I, DATA_S
    int days = 0;                             //!< ZILE: the working days of the leave
    //! SUPORTAT: "FS" the employer bears it, "FNUASS" the health insurance fund.
    std::optional<std::string> borne_by;

    bool operator==(const SagaLeave&) const = default;
};

//! A withholding from an employee's pay (RETINERI), in force from its start
//! to its end.
struct SagaWithholding {
    std::optional<std::string> employee;       //!< COD_SAL
    std::optional<std::string> name;           //!< DENUMIRE
    std::optional<std::string> account;        //!< CONT
    std::optional<std::string> deducted_from;  //!< SCAZUT: where Saga takes it from ("Salariu net")
    std::optional<std::string> applied_to;     //!< APLICAT: the base its percentage applies to ("Salariu baza")
    std::int64_t percent = 0;                  //!< PROCENT, in hundredths of a percent
    std::int64_t fixed = 0;                    //!< SUMA
    std::int64_t cap = 0;                      //!< S_MAX: the most withheld in all
    std::optional<std::chrono::year_month_day> start, end;  //!< DATA_I, DATA_S

    bool operator==(const SagaWithholding&) const = default;
};

//! Vouchers or a benefit in kind given to an employee in a month (TICHETE).
struct SagaVoucher {
    std::optional<std::string> employee;  //!< COD_SAL
    int year = 0, month = 0;              //!< "an", LUNA
    std::optional<std::string> kind;      //!< DENUMIRE: "Tichete de masa", "Tichete cadou", ...
    std::optional<int> count;             //!< NR
    std::int64_t unit_value = 0;          //!< PRET
    std::int64_t total = 0;               //!< TOTAL

    bool operator==(const SagaVoucher&) const = default;
};

//! One employee's timesheet of a month (PONTAJ).
struct SagaTimesheet {
    std::string employee;                            //!< COD
    std::string family_name, given_name;             //!< NUME, PRENUME
    std::optional<std::string> job_title, location;  //!< FUNCTIE, LOCATIE
    std::optional<std::string> starts, ends;         //!< ORA_INC, ORA_SF: "08:00"
    int year = 0, month = 0;                         //!< "an", LUNA
    std::array<std::optional<int>, 31> days{};       //!< Z1 to Z31: the hours of each day
    int worked = 0;                                  //!< LUCRAT
    int overtime1 = 0, overtime2 = 0, night = 0, saturday = 0,
        sunday = 0;  //!< ORE_SUP_1 ORE_SUP_2 ORE_NOAPTE SAMBATA DUMINICA
    int not_worked = 0, interruption = 0, vacation = 0, sick = 0, occupational = 0;  //!< NELUCRAT INTRERUP CO BO BP
    int accident = 0, maternity = 0, unpaid = 0, absent = 0, prm = 0, prb = 0;  //!< AM MATERNIT CFP ABSENTE PRM PRB

    bool operator==(const SagaTimesheet&) const = default;
};

//! One claim of a month's D112 declaration (DU_A), amounts in bani.
struct SagaD112Claim {
    int year = 0, month = 0;                          //!< "an", LUNA
    int code = 0;                                     //!< COD
    std::string budget_code;                          //!< COD_BUG, "5503XXXXXX"
    std::string name;                                 //!< DENUMIRE
    std::int64_t owed = 0, deducted = 0, exempt = 0;  //!< DATORAT, DED, SCUTIT
    //! OK: 1 ticked "Preluat" (paid by the payment orders); none is stored null.
    std::optional<int> taken = 1;

    bool operator==(const SagaD112Claim&) const = default;
};

//! One payment order Saga made (OP).
struct SagaPaymentOrder {
    int pk = 0;
    int number = 0;  //!< NR
    std::chrono::year_month_day date;
    std::int64_t amount = 0;                      //!< SUMA, in bani
    std::optional<std::string> payer_iban;        //!< IBAN_1, as typed
    std::optional<std::string> beneficiary_iban;  //!< IBAN_2

    bool operator==(const SagaPaymentOrder&) const = default;
};

//! The D112 declaration's tables and what its payment orders read.
struct SagaD112Books {
    std::vector<SagaD112Claim> claims;                   //!< DU_A
    std::vector<std::string> treasury_accounts;          //!< D100CONT.CONT_BANCA
    std::vector<SagaPaymentOrder> payment_orders;        //!< OP
    std::vector<std::optional<std::string>> saft_ibans;  //!< SAFT_CONFIGURARE.IBAN
    //! FILIALE: each secondary office's own tax id, as typed (blank for one without).
    std::vector<std::optional<std::string>> secondary_offices;

    bool operator==(const SagaD112Books&) const = default;
};

//! Everything of the payroll module in one firm database. Every table exists
//! in every firm; a firm without employees leaves them empty.
struct SagaPayroll {
    std::vector<SagaEmployee> employees;
    std::vector<SagaPayrollSheet> sheets;
    std::vector<SagaPayrollLine> lines;
    std::vector<SagaDependant> dependants;
    std::vector<SagaLeave> leaves;
    std::vector<SagaWithholding> withholdings;
    std::vector<SagaVoucher> vouchers;
    std::vector<SagaTimesheet> timesheets;
    SagaD112Books d112;
    //! The CALCULE columns older Saga versions lack.
    bool cumulated_overtime_column = true;  //!< S_ORE_CUM
    bool extra_unemployment_column = true;  //!< ST_SUMA3
    bool compensatory_column = true;        //!< COMPENSAT

    bool operator==(const SagaPayroll&) const = default;
};

}  // namespace tallyvane::testing
