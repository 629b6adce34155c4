#pragma once

// Test support only: Saga installations of hand-made payroll books whose
// figures the tests work out by hand.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "testing/ledger/contabil_test_books.h"
#include "testing/saga/saga_installation_data.h"
#include "testing/saga/saga_payroll_generator.h"

namespace tallyvane::testing::payroll {

using std::chrono::year_month_day;

inline year_month_day Ymd(int y, unsigned m, unsigned d) {
    return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

//! An employee; the CNP gives the birth day.
inline SagaEmployee Employee(std::string code, std::string family, std::string given, year_month_day birth,
                             bool female) {
    SagaEmployee employee;
    employee.code = std::move(code);
    employee.family_name = std::move(family);
    employee.given_name = std::move(given);
    employee.cnp = MakeCnp(birth, female, 40, 17);
    employee.job_title = "Referent";
    employee.hours_per_month = 168;
    return employee;
}

//! A salary line of an employee on a sheet, its names copied from the employee.
inline SagaPayrollLine Line(int sheet, const SagaEmployee& employee) {
    SagaPayrollLine line;
    line.sheet = sheet;
    line.employee = employee.code;
    line.family_name = employee.family_name;
    line.given_name = employee.given_name;
    return line;
}

inline SagaWithholding Withholding(std::string employee, std::string name, std::string applied_to, std::int64_t percent,
                                   std::int64_t fixed, year_month_day start, year_month_day end) {
    SagaWithholding withholding;
    withholding.employee = std::move(employee);
    withholding.name = std::move(name);
    withholding.account = "427";
    withholding.deducted_from = "Salariu net";
    withholding.applied_to = std::move(applied_to);
    withholding.percent = percent;
    withholding.fixed = fixed;
    withholding.start = start;
    withholding.end = end;
    return withholding;
}

//! Firm 0001 "Salarii Test SRL", March 2025 (minimum wage 4050 lei), two
//! sheets; amounts in bani.
//!
//!   sheet 1 (168 hours, paid 10.04.2025; CAM 300.00, construction 12.50, CAS and CASS differences 10 and 4):
//!     0001 Popescu Ion     permanent, born 12.05.1980, contract 12 of 05.03.2021; norm 8; worked 160, CO 8,
//!                          absent 4, CFP 16; brut1 5000, brut 4800, CO pay 200; no deduction
//!     0002 Ionescu Maria   permanent, born 15.06.2000, contract "  " of 01.09.2023; norm 0, 6 hours a day;
//!                          worked 120, CO 9; brut1 4050; deduction 1417 with one child at school
//!     0003 Stan Elena      occasional; norm 8, worked 40; brut1 0, brut 1800, CO pay 200
//!     0004 Dumitru Andrei  permanent, no work insurance, a CNP of 12 digits, contract 7 without a date;
//!                          norm 0, no hours a day, 84 hours a month: 4; worked 80; brut1 2500; deduction 500
//!     0005 Matei Ana       permanent; norm 8; brut1 3000 of which 500 without contributions
//!   sheet 2 (168 hours; CAM 45.00):
//!     0005 Matei Ana       a bonus: brut1 1000
//!     0006 Popescu Dan     permanent; no norm at all; worked 5; brut1 800, all 900 without contributions
//!   February 2025, sheet 3: 0001 alone.
//!
//! D112 of March 2025 (lei): cont unic 412 CAS 2888, 432 CASS 1155, 602 tax 650 (4693); CAM 480 345;
//! construction CAM 481 13; 433 120.50 not ticked (left out); 450 200 exempted in full (nets to 0).
//! Treasury 700 for the cont unic only; Saga's latest D112 order (25.03.2025, the higher key) was
//! paid from the company's account 1, which the SAF-T settings repeat; a later key pays a supplier.
//! The company record has no address (the payroll reports' letterhead stays as it was).
//!
//! The insured base of sheet 1 is 5000 + 4050 + 2500 = 11550 (the occasional
//! employee and 0004 count nothing), of sheet 2 1000. Medical leaves around
//! March; Ionescu Maria's dependants: a child at school (counted), one whose
//! entitlement ended in February, one not at school and one without a CNP.
//! Withholdings, vouchers and timesheets of March as the tests below them say.
inline SagaFirm SalariiTestFirm() {
    SagaFirm firm = repositories::test::NamedFirm(1, "Salarii Test SRL");
    SagaPayroll& payroll = firm.payroll;

    SagaEmployee popescu = Employee("0001", "Popescu", "Ion", Ymd(1980, 5, 12), false);
    popescu.contract_number = "12";
    popescu.contract_day = Ymd(2021, 3, 5);
    popescu.job_title = "  Contabil ";
    SagaEmployee ionescu = Employee("0002", "Ionescu", "Maria", Ymd(2000, 6, 15), true);
    ionescu.contract_number = "  ";
    ionescu.contract_day = Ymd(2023, 9, 1);
    ionescu.hours_per_day = 6;
    SagaEmployee stan = Employee("0003", "Stan", "Elena", Ymd(1990, 1, 20), true);
    stan.kind = "Ocazional";
    SagaEmployee dumitru = Employee("0004", "Dumitru", "Andrei", Ymd(1975, 7, 7), false);
    dumitru.cnp = "175070740001";
    dumitru.contract_number = "7";
    dumitru.hours_per_day.reset();
    dumitru.hours_per_month = 84;
    dumitru.no_contributions = 1;
    SagaEmployee matei = Employee("0005", "Matei", "Ana", Ymd(1985, 2, 2), true);
    SagaEmployee dan = Employee("0006", "Popescu", "Dan", Ymd(1995, 8, 8), false);
    dan.hours_per_day = 0;
    dan.hours_per_month = 0;
    dan.job_title.reset();
    payroll.employees = {popescu, ionescu, stan, dumitru, matei, dan};

    payroll.sheets = {
        {.id = 1,
         .year = 2025,
         .month = 3,
         .payment_day = Ymd(2025, 4, 10),
         .workable_hours = 168,
         .salary_expense = 1600000,
         .cam = 30000,
         .construction_cam = 1250,
         .cas_difference = 1000,
         .cass_difference = 400},
        {.id = 2, .year = 2025, .month = 3, .workable_hours = 168, .salary_expense = 190000, .cam = 4500},
        {.id = 3, .year = 2025, .month = 2, .workable_hours = 160, .cam = 11300},
    };

    SagaPayrollLine p1 = Line(1, popescu);
    p1.worked = 160;
    p1.vacation_hours = 8;
    p1.absent = 4;
    p1.unpaid_leave = 16;
    p1.base_salary = 345678;
    p1.gross = 480000;
    p1.meal_vouchers = 19000;
    p1.vacation_pay = 20000;
    p1.realized_gross = 500000;
    p1.pension = 125000;
    p1.health = 50000;
    p1.tax_base = 325000;
    p1.income_tax = 32500;
    p1.net_income = 325000;
    p1.net = 292500;
    p1.advance = 100000;
    p1.remaining = 192500;
    p1.cumulated_overtime_pay = 1100;
    p1.extra_unemployment_pay = 2200;
    p1.compensatory_pay = 3300;

    SagaPayrollLine i1 = Line(1, ionescu);
    i1.norm = 0;
    i1.worked = 120;
    i1.vacation_hours = 9;
    i1.base_salary = 405000;
    i1.gross = 405000;
    i1.realized_gross = 405000;
    i1.personal_deduction = 141700;
    i1.pension = 101300;
    i1.health = 40500;
    i1.net_income = 263200;
    i1.net = 251050;
    i1.remaining = 251050;

    SagaPayrollLine s1 = Line(1, stan);
    s1.worked = 40;
    s1.base_salary = 180000;
    s1.gross = 180000;
    s1.vacation_pay = 20000;
    s1.realized_gross = 0;

    SagaPayrollLine d1 = Line(1, dumitru);
    d1.norm = 0;
    d1.worked = 80;
    d1.base_salary = 234550;
    d1.gross = 250000;
    d1.realized_gross = 250000;
    d1.personal_deduction = 50000;

    SagaPayrollLine m1 = Line(1, matei);
    m1.worked = 168;
    m1.base_salary = 300000;
    m1.gross = 300000;
    m1.realized_gross = 300000;
    m1.exempt_income = 50000;

    SagaPayrollLine m2 = Line(2, matei);
    m2.other_benefits = 100000;
    m2.realized_gross = 100000;

    SagaPayrollLine dan2 = Line(2, dan);
    dan2.norm = 0;
    dan2.worked = 5;
    dan2.gross = 80000;
    dan2.realized_gross = 80000;
    dan2.exempt_income = 90000;

    SagaPayrollLine february = Line(3, popescu);
    february.worked = 152;
    february.realized_gross = 480000;

    payroll.lines = {p1, i1, s1, d1, m1, m2, dan2, february};

    payroll.dependants = {
        {.employee = "0002",
         .name = "Ionescu Vlad",
         .cnp = MakeCnp(Ymd(2015, 9, 10), false, 40, 5),
         .at_school = 1,
         .from = Ymd(2021, 9, 1)},
        {.employee = "0002",
         .name = "Ionescu Radu",
         .cnp = MakeCnp(Ymd(2012, 3, 3), false, 40, 6),
         .at_school = 1,
         .from = Ymd(2019, 9, 1),
         .until = Ymd(2025, 2, 28)},
        {.employee = "0002",
         .name = "Ionescu Ilie",
         .cnp = MakeCnp(Ymd(1950, 1, 1), false, 40, 7),
         .at_school = 0,
         .from = Ymd(2020, 1, 1)},
        {.employee = "0002", .name = "Ionescu Dana", .cnp = "   ", .at_school = 1, .from = Ymd(2024, 9, 1)},
    };

    // Leaves around March: one from February into March borne by the
    // employer, one from March into April, one that ended on the last day of
    // February, one over the whole month, one starting on its last day
    // without a payer, one ending on its first day, and a short one in March
    // borne by the employer.
    const auto leave = [](std::string employee, year_month_day first, year_month_day last, int days,
                          std::optional<std::string> borne_by) {
        return SagaLeave{employee, "Boala obisnuita", "01", first, last, days, std::move(borne_by)};
    };
    payroll.leaves = {
        leave("0001", Ymd(2025, 2, 25), Ymd(2025, 3, 3), 5, "FS"),
        leave("0001", Ymd(2025, 3, 30), Ymd(2025, 4, 5), 4, "FNUASS"),
        leave("0002", Ymd(2025, 2, 20), Ymd(2025, 2, 28), 7, "FS"),
        leave("0002", Ymd(2025, 3, 10), Ymd(2025, 3, 12), 3, "FS"),
        leave("0004", Ymd(2025, 2, 15), Ymd(2025, 4, 15), 42, "FNUASS"),
        leave("0004", Ymd(2025, 3, 31), Ymd(2025, 4, 2), 1, std::nullopt),
        leave("0005", Ymd(2025, 2, 27), Ymd(2025, 3, 1), 2, "FS"),
    };

    const year_month_day from = Ymd(2024, 1, 1), to = Ymd(2027, 12, 31);
    auto capped = [&](std::string name, year_month_day start) {
        SagaWithholding loan = Withholding("0002", std::move(name), "Salariu baza", 0, 30000, start, to);
        loan.cap = 100000;
        return loan;
    };
    SagaWithholding car = Withholding("0005", "Rata CAR", "Salariu baza", 0, 10000, from, to);
    SagaWithholding car_other_account = car;
    car_other_account.account = "4281";
    SagaWithholding pension = Withholding("0001", "Pensie facultativa", "Salariu baza", 100, 0, from, to);
    pension.deducted_from = "Doar din baza impozabila";
    SagaWithholding from_gross_net = Withholding("0004", "Popr. brut", "Salariu net", 1000, 0, from, to);
    from_gross_net.deducted_from = "Salariu af. timp lucrat, din brut";
    SagaWithholding from_gross_taxable = from_gross_net;
    from_gross_taxable.name = "Popr. brut 2";
    from_gross_taxable.applied_to = "Venit brut realizat";
    SagaWithholding open_ended = Withholding("0001", "Fara sfarsit", "Salariu baza", 0, 1000, from, to);
    open_ended.end.reset();
    payroll.withholdings = {
        Withholding("0001", "Poprire", "Salariu baza", 1000, 0, from, to),
        Withholding("0004", "Sindicat", "Salariu baza", 1000, 5, from, to),
        car,
        car_other_account,
        capped("Imprumut A", Ymd(2024, 11, 1)),
        capped("Imprumut B", Ymd(2024, 12, 1)),
        Withholding("0006", "Necunoscuta", "Altceva", 0, 5000, from, to),
        from_gross_net,
        from_gross_taxable,
        Withholding("0001", "Chirie", "Salariu baza", 0, 1000, from, to),
        Withholding("0001", "CHIRIE", "Salariu baza", 0, 2000, from, to),
        Withholding("0001", "Incheiata", "Salariu baza", 0, 1000, from, Ymd(2025, 2, 28)),
        Withholding("0001", "Viitoare", "Salariu baza", 0, 1000, Ymd(2025, 4, 1), to),
        open_ended,
        pension,
        Withholding("0001", "Pensie alimentara", "Salariu net", 2000, 0, from, to),
    };

    const auto voucher = [](std::optional<std::string> employee, int month, std::string kind, int count,
                            std::int64_t unit, std::int64_t total) {
        return SagaVoucher{std::move(employee), 2025, month, std::move(kind), count, unit, total};
    };
    payroll.vouchers = {
        voucher("0001", 3, "Tichete de masa", 10, 1500, 15000),
        voucher("0001", 3, "Tichete de masa", 5, 1500, 7500),
        voucher("0001", 3, "Tichete de masa", 2, 2000, 4000),
        voucher("0001", 3, "Tichete cadou", 1, 15000, 15000),
        voucher("0001", 3, "Bonuri valorice", 1, 1000, 1000),
        voucher("0001", 3, "Indemnizatie hrana", 0, 0, 3000),
        voucher("a1", 3, "TICHETE DE MASA", 1, 1000, 1000),
        voucher("A1", 3, "Tichete de masa", 1, 1000, 1000),
        voucher("0002", 3, "Tichete de masa", -1, 5000, -5000),
        voucher("0002", 3, "Tichete de masa", 1, 5000, 5000),
        voucher(std::nullopt, 3, "Tichete de masa", 1, 1000, 1000),
        voucher("0001", 2, "Tichete de masa", 20, 1500, 30000),
    };

    // Timesheets of March: Popescu Ion with a correction of -4 hours on the
    // 1st, his start time kept with its blanks; Popescu Dan; Ionescu Maria
    // without a single day; and Popescu Ion again in April, 8 hours on all
    // 31 day columns.
    SagaTimesheet ion;
    ion.employee = "0001";
    ion.family_name = "Popescu  ";
    ion.given_name = "Ion";
    ion.job_title = "Contabil";
    ion.location = "  Cluj-Napoca";
    ion.starts = "08:00  ";
    ion.ends = "16:00";
    ion.year = 2025;
    ion.month = 3;
    for (int day = 1; day <= 31; ++day) {
        const std::chrono::weekday weekday{std::chrono::sys_days{Ymd(2025, 3, static_cast<unsigned>(day))}};
        ion.days[day - 1] = weekday == std::chrono::Saturday || weekday == std::chrono::Sunday ? 0 : 8;
    }
    ion.days[0] = -4;
    int total = 0;
    for (int* hours : {&ion.worked, &ion.overtime1, &ion.overtime2, &ion.night, &ion.saturday, &ion.sunday,
                       &ion.not_worked, &ion.interruption, &ion.vacation, &ion.sick, &ion.occupational, &ion.accident,
                       &ion.maternity, &ion.unpaid, &ion.absent, &ion.prm, &ion.prb})
        *hours = ++total;
    SagaTimesheet dan_sheet;
    dan_sheet.employee = "0006";
    dan_sheet.family_name = "Popescu";
    dan_sheet.given_name = "Dan";
    dan_sheet.year = 2025;
    dan_sheet.month = 3;
    dan_sheet.days.fill(8);
    SagaTimesheet maria;
    maria.employee = "0002";
    maria.family_name = "Ionescu";
    maria.given_name = "Maria";
    maria.year = 2025;
    maria.month = 3;
    SagaTimesheet april = dan_sheet;
    april.employee = "0001";
    april.given_name = "Ion";
    april.month = 4;
    payroll.timesheets = {ion, dan_sheet, maria, april};

    // The D112 declaration of March 2025 and what its payment orders read.
    firm.company.fiscal_code = "RO 10000001";
    firm.company.bank_account1 = "RO16BTRLRONCRT0123456701";
    SagaD112Books& d112 = payroll.d112;
    const auto claim = [](int code, std::string budget, std::string name, std::int64_t owed) {
        return SagaD112Claim{.year = 2025,
                             .month = 3,
                             .code = code,
                             .budget_code = std::move(budget),
                             .name = std::move(name),
                             .owed = owed};
    };
    d112.claims = {claim(412, "5503XXXXXX", "Contribuția de asigurări sociale", 288800),
                   claim(432, "5503XXXXXX", "Contribuția de asigurări sociale de sănătate", 115500),
                   claim(433, "5503XXXXXX", "CASS din indemnizații", 12050),
                   claim(450, "5503XXXXXX", "Contribuția pentru persoane cu handicap", 20000),
                   claim(480, "20470300XX", "Contribuția asiguratorie pentru muncă", 34500),
                   claim(481, "20A470600X", "CAM construcții", 1300),
                   claim(602, "5503XXXXXX", "Impozit pe veniturile din salarii", 65000),
                   claim(412, "5503XXXXXX", "Contribuția de asigurări sociale", 100000)};
    d112.claims[2].taken = 0;       // left out of the orders, and listed
    d112.claims[3].exempt = 20000;  // nets to zero: nowhere
    d112.claims[3].taken.reset();
    d112.claims[7].month = 2;  // February's, not this month's
    d112.treasury_accounts = {"RO10TREZ7005503XXXXXXXXX"};
    d112.payment_orders = {
        {.pk = 1,
         .number = 7,
         .date = Ymd(2025, 2, 25),
         .amount = 90000,
         .payer_iban = "RO21INGB0000999901234567",
         .beneficiary_iban = "RO10TREZ7005503XXXXXXXXX"},
        {.pk = 2,
         .number = 8,
         .date = Ymd(2025, 3, 25),
         .amount = 100000,
         .payer_iban = "ro16 btrl ronc rt01 2345 6701",
         .beneficiary_iban = "RO10TREZ7005503xxxxxxxxx"},
        {.pk = 3,
         .number = 9,
         .date = Ymd(2025, 3, 25),
         .amount = 5000,
         .payer_iban = "RO21INGB0000999901234567",
         .beneficiary_iban = "RO87RNCB0082000000000001"},
    };
    d112.saft_ibans = {std::string("RO16 BTRL RONC RT01 2345 6701")};
    return firm;
}

//! Firm 0002 "Versiune Veche SRL": a Saga version whose CALCULE lacks ST_SUMA3;
//! one employee in March 2025 with 10.00 of cumulated overtime and 20.00 of compensation.
inline SagaFirm OldVersionFirm() {
    SagaFirm firm = repositories::test::NamedFirm(2, "Versiune Veche SRL");
    const SagaEmployee employee = Employee("0001", "Vechi", "Ion", Ymd(1970, 10, 10), false);
    firm.payroll.employees = {employee};
    firm.payroll.sheets = {{.id = 1, .year = 2025, .month = 3, .workable_hours = 168}};
    SagaPayrollLine line = Line(1, employee);
    line.worked = 168;
    line.realized_gross = 450000;
    line.cumulated_overtime_pay = 1000;
    line.compensatory_pay = 2000;
    firm.payroll.lines = {line};
    firm.payroll.extra_unemployment_column = false;
    // Secondary offices: one with a tax id of its own, one without.
    firm.payroll.d112.secondary_offices = {std::string("RO 555"), std::string("  ")};
    return firm;
}

//! The two firms.
inline SagaInstallationData PayrollBooks() {
    return repositories::test::InstallationOf({SalariiTestFirm(), OldVersionFirm()});
}

}  // namespace tallyvane::testing::payroll

namespace tallyvane::testing::payroll {

//! The hand-made payroll installation, built once for the test executable.
inline const SagaInstallation& PayrollInstallation() {
    static const SagaFixture fixture(PayrollBooks());
    return fixture.Installation();
}

//! Tests over the hand-made payroll books, read through the embedded engine.
class PayrollBooksTest : public ::testing::Test {
protected:
    //! Firm 0001 (index 0) or 0002 (index 1).
    static models::FirmInfoPtr Firm(std::size_t index = 0) {
        return repositories::test::FirmOf(PayrollInstallation(), PayrollInstallation().data.firms.at(index));
    }

    repositories::test::TestConnectionProvider provider_;
};

}  // namespace tallyvane::testing::payroll
