/*
 * Fills a firm's payroll tables in a Firebird database from the generated records. WritePayroll
 * leads: it runs the table script, writes one group of tables after another, has WriteD112 add the
 * declaration's tables, and last drops the columns the firm's layout lacks. Rows are built by
 * position, so the chain of calls before each Insert must follow the column list given to its
 * TableWriter, value for value. Amounts are held in bani and written with two decimals.
 */
#include "testing/saga/saga_payroll_writer.h"

#include <string>
#include <vector>

#include "testing/saga/embedded_sql.h"
#include "testing/saga/firebird_database.h"
#include "testing/saga/saga_payroll_data.h"
#include "testing/saga/table_writer.h"

namespace tallyvane::testing {
namespace {

// Returns the writer so that a chain can go on after it. A missing day still writes a null, since
// skipping the value would shift all later ones by a column.
TableWriter& Day(TableWriter& writer, const std::optional<std::chrono::year_month_day>& day) {
    return day ? writer.Date(*day) : writer.Null();
}

TableWriter& Whole(TableWriter& writer, const std::optional<int>& value) {
    return value ? writer.Number(*value) : writer.Null();
}

// The scale of -2 turns bani into lei without floating point: 12345 is stored as 123.45.
TableWriter& Lei(TableWriter& writer, std::int64_t bani) { return writer.Number(bani, -2); }

void WriteEmployees(FirebirdDatabase& db, std::vector<SagaEmployee>& employees) {
    TableWriter salariati(db, "SALARIATI",
                          {"COD", "NUME", "PRENUME", "CN", "NR_CONTR", "D_CONTRACT", "FUNCTIE", "TIP", "ORE_ZI",
                           "ORE_LUNA", "NO_SAN_SOC", "COD_FISCAL"});
    for (SagaEmployee& employee : employees) {
        salariati.Text(employee.code)
            .Text(employee.family_name)
            .Text(employee.given_name)
            .Text(employee.cnp)
            .Text(employee.contract_number);
        Day(salariati, employee.contract_day).Text(employee.job_title).Text(employee.kind);
        // Nested calls write from the inside out, so hours per day come first, then hours per
        // month, then the contributions flag, as in the column list.
        Whole(Whole(Whole(salariati, employee.hours_per_day), employee.hours_per_month), employee.no_contributions)
            .Text(employee.branch_cif)
            .Insert();
    }
}

void WriteSheets(FirebirdDatabase& db, std::vector<SagaPayrollSheet>& sheets) {
    // The quotes around an are needed because Firebird folds unquoted names to upper case, and
    // this column's name is in lower case.
    TableWriter state(db, "STATE",
                      {"ID", "\"an\"", "LUNA", "DATA_PLATA", "ORE_LUCRAT", "CHELT_SAL", "SANATATE_S", "CAM_CONSTR",
                       "CAS_DIF", "CASS_DIF", "VALIDAT"});
    for (SagaPayrollSheet& sheet : sheets) {
        Day(state.Number(sheet.id).Number(sheet.year).Number(sheet.month), sheet.payment_day)
            .Number(sheet.workable_hours);
        // Read from the inside out: the salary expense goes to CHELT_SAL, cam to SANATATE_S,
        // construction_cam to CAM_CONSTR, and the two differences to CAS_DIF and CASS_DIF.
        Lei(Lei(Lei(Lei(Lei(state, sheet.salary_expense), sheet.cam), sheet.construction_cam), sheet.cas_difference),
            sheet.cass_difference);
        // The column holds the letter V or null, not a yes or no value, so a sheet that is not
        // validated leaves it null.
        std::optional<std::string> validated;
        if (sheet.validated) validated = "V";
        state.Text(validated).Insert();
    }
}

void WriteLines(FirebirdDatabase& db, std::vector<SagaPayrollLine>& lines) {
    // The 43 columns are filled in four runs: 12 names, hours and days, then 24 amounts, the
    // realized gross, and 6 more amounts. A column added in the middle needs its value at the same
    // place in the matching run. The last three may be dropped again by WritePayroll.
    TableWriter calcule(
        db, "CALCULE",
        {"ID",        "COD",        "NUME",      "PRENUME",    "NORMA",      "LUCRAT",    "ABSENTE",   "ABS_CFP",
         "ORE_CO",    "ORE_NOAPTE", "ORE_SUPL",  "ST",         "SALARIU",    "SPOR_PERM", "AVANS",     "ALTEVEN",
         "BRUT",      "S_TOTAL",    "IMPOZIT",   "PENSIE",     "SANATATE",   "DED_PERS",  "NET",       "REST_PLATA",
         "C_ODIHNA",  "ASS",        "FS",        "S_ORE_SUPL", "S_ORE_NOAP", "ST_SUMA",   "VEN_NET",   "RETINERI",
         "RETINERI1", "TICHETE",    "TICHETE_C", "TICHETE_H",  "BRUT1",      "BAZA_CALC", "V_F_CONTR", "BRUT_IMPOZ",
         "S_ORE_CUM", "ST_SUMA3",   "COMPENSAT"});
    for (SagaPayrollLine& line : lines) {
        // ID is the id of the sheet the line belongs to, not one of its own, so all lines of a
        // sheet share it.
        calcule.Number(line.sheet).Text(line.employee).Text(line.family_name).Text(line.given_name);
        Whole(calcule, line.norm)
            .Number(line.worked)
            .Number(line.absent)
            .Number(line.unpaid_leave)
            .Number(line.vacation_hours)
            .Number(line.night_hours)
            .Number(line.overtime_hours)
            .Number(line.technical_unemployment_days);
        // The list's order is what ties an amount to its column: the first, base_salary, lands in
        // SALARIU and the last, food_allowance, in TICHETE_H. Swapping two entries still compiles
        // and inserts, but puts both amounts in the wrong column.
        for (const std::int64_t amount : {line.base_salary,
                                          line.permanent_bonus,
                                          line.advance,
                                          line.other_benefits,
                                          line.gross,
                                          line.further_bonuses,
                                          line.income_tax,
                                          line.pension,
                                          line.health,
                                          line.personal_deduction,
                                          line.net,
                                          line.remaining,
                                          line.vacation_pay,
                                          line.medical_pay,
                                          line.employer_sick_pay,
                                          line.overtime_pay,
                                          line.night_pay,
                                          line.technical_unemployment_pay,
                                          line.net_income,
                                          line.net_withholdings,
                                          line.gross_withholdings,
                                          line.meal_vouchers,
                                          line.benefit_vouchers,
                                          line.food_allowance}) {
            Lei(calcule, amount);
        }
        // The realized gross is optional, so it cannot stand in the lists of plain amounts; it is
        // written between them because BRUT1 lies between TICHETE_H and BAZA_CALC.
        calcule.Number(line.realized_gross, -2);
        for (const std::int64_t amount :
             {line.tax_base, line.exempt_income, line.taxable_gross, line.cumulated_overtime_pay,
              line.extra_unemployment_pay, line.compensatory_pay}) {
            Lei(calcule, amount);
        }
        calcule.Insert();
    }
}

void WriteDependantsAndLeaves(FirebirdDatabase& db, SagaPayroll& payroll) {
    TableWriter intretinuti(db, "INTRETINUTI", {"COD", "NUME", "CNP", "SCOLAR", "DATA_IN", "DATA_SF"});
    for (SagaDependant& dependant : payroll.dependants) {
        intretinuti.Text(dependant.employee)
            .Text(dependant.name)
            .Text(dependant.cnp)
            .Number(dependant.at_school)
            .Date(dependant.from);
        // The end day is optional and becomes null when there is none, while the start day must be
        // there.
        Day(intretinuti, dependant.until).Insert();
    }
    TableWriter concedii(db, "CONCEDII", {"COD_SAL", "DENUMIRE", "COD_CON", "DATA_I", "DATA_S", "ZILE", "SUPORTAT"});
    for (SagaLeave& leave : payroll.leaves) {
        concedii.Text(leave.employee)
            .Text(leave.name)
            .Text(leave.code)
            .Date(leave.first)
            .Date(leave.last)
            .Number(leave.days)
            .Text(leave.borne_by)
            .Insert();
    }
}

void WriteWithholdingsAndVouchers(FirebirdDatabase& db, SagaPayroll& payroll) {
    // PROCENT is held in hundredths like the amounts, so 2500 is written as 25.00.
    TableWriter retineri(
        db, "RETINERI",
        {"COD_SAL", "DENUMIRE", "CONT", "SCAZUT", "APLICAT", "PROCENT", "SUMA", "S_MAX", "DATA_I", "DATA_S"});
    for (SagaWithholding& withholding : payroll.withholdings) {
        retineri.Text(withholding.employee)
            .Text(withholding.name)
            .Text(withholding.account)
            .Text(withholding.deducted_from)
            .Text(withholding.applied_to)
            .Number(withholding.percent, -2);
        // From the inside out this gives SUMA, S_MAX, DATA_I and DATA_S, the last two null when
        // the withholding has no such day.
        Day(Day(Lei(Lei(retineri, withholding.fixed), withholding.cap), withholding.start), withholding.end).Insert();
    }
    TableWriter tichete(db, "TICHETE", {"COD_SAL", "\"an\"", "LUNA", "DENUMIRE", "NR", "PRET", "TOTAL"});
    for (SagaVoucher& voucher : payroll.vouchers) {
        tichete.Text(voucher.employee).Number(voucher.year).Number(voucher.month).Text(voucher.kind);
        // The total is written as the generator gave it and is not worked out from count and unit
        // value; the count may be null.
        Lei(Lei(Whole(tichete, voucher.count), voucher.unit_value), voucher.total).Insert();
    }
}

void WriteTimesheets(FirebirdDatabase& db, std::vector<SagaTimesheet>& timesheets) {
    std::vector<std::string> columns = {"COD",     "NUME",   "PRENUME", "FUNCTIE", "LOCATIE",
                                        "ORA_INC", "ORA_SF", "\"an\"",  "LUNA"};
    // The table has Z1 to Z31 for every month, so a timesheet's days must always give 31 values,
    // with null for a day that has none. Fewer would push the totals into the day columns.
    for (int day = 1; day <= 31; ++day) columns.push_back("Z" + std::to_string(day));
    for (const char* column : {"LUCRAT", "ORE_SUP_1", "ORE_SUP_2", "ORE_NOAPTE", "SAMBATA", "DUMINICA", "NELUCRAT",
                               "INTRERUP", "CO", "BO", "BP", "AM", "MATERNIT", "CFP", "ABSENTE", "PRM", "PRB"})
        columns.emplace_back(column);
    // The names come to 9 + 31 + 17 = 57, and the list is moved because it is not used again.
    TableWriter pontaj(db, "PONTAJ", std::move(columns));
    for (SagaTimesheet& sheet : timesheets) {
        pontaj.Text(sheet.employee)
            .Text(sheet.family_name)
            .Text(sheet.given_name)
            .Text(sheet.job_title)
            .Text(sheet.location)
            .Text(sheet.starts)
            .Text(sheet.ends)
            .Number(sheet.year)
            .Number(sheet.month);
        for (const std::optional<int>& hours : sheet.days) Whole(pontaj, hours);
        // Same order as the 17 names added after the day columns, from LUCRAT to PRB; these are
        // stored totals, not sums taken from the days here.
        for (const int total :
             {sheet.worked, sheet.overtime1, sheet.overtime2, sheet.night, sheet.saturday, sheet.sunday,
              sheet.not_worked, sheet.interruption, sheet.vacation, sheet.sick, sheet.occupational, sheet.accident,
              sheet.maternity, sheet.unpaid, sheet.absent, sheet.prm, sheet.prb})
            pontaj.Number(total);
        pontaj.Insert();
    }
}

}  // namespace

// Runs its own table script before writing and leaves the commit to its caller, as WritePayroll
// does after the call.
void WriteD112(FirebirdDatabase& db, SagaD112Books& d112) {
    db.ExecuteScript(EmbeddedSql("firm_d112"));
    TableWriter du_a(db, "DU_A", {"\"an\"", "LUNA", "COD", "COD_BUG", "DENUMIRE", "DATORAT", "DED", "SCUTIT", "OK"});
    for (SagaD112Claim& claim : d112.claims) {
        du_a.Number(claim.year).Number(claim.month).Number(claim.code).Text(claim.budget_code).Text(claim.name);
        // Owed, deducted and exempt are amounts in bani; taken is a plain whole number that may be
        // null and goes to OK.
        Whole(Lei(Lei(Lei(du_a, claim.owed), claim.deducted), claim.exempt), claim.taken).Insert();
    }
    TableWriter d100cont(db, "D100CONT", {"CONT_BANCA"});
    for (std::string& account : d112.treasury_accounts) d100cont.Text(account).Insert();
    TableWriter op(db, "OP", {"PK", "NR", "DATA", "SUMA", "IBAN_1", "IBAN_2"});
    for (SagaPaymentOrder& order : d112.payment_orders) {
        Lei(op.Number(order.pk).Number(order.number).Date(order.date), order.amount)
            .Text(order.payer_iban)
            .Text(order.beneficiary_iban)
            .Insert();
    }
    TableWriter saft(db, "SAFT_CONFIGURARE", {"IBAN"});
    for (std::optional<std::string>& iban : d112.saft_ibans) saft.Text(iban).Insert();
    TableWriter filiale(db, "FILIALE", {"COD", "COD_FISCAL"});
    int office = 0;
    // Offices are numbered from 1 in list order. One without a fiscal code still takes its number,
    // so with the second code missing the third office remains 3.
    for (std::optional<std::string>& cif : d112.secondary_offices) filiale.Number(++office).Text(cif).Insert();
}

void WritePayroll(FirebirdDatabase& db, SagaPayroll& payroll) {
    db.ExecuteScript(EmbeddedSql("firm_payroll"));
    WriteEmployees(db, payroll.employees);
    WriteSheets(db, payroll.sheets);
    WriteLines(db, payroll.lines);
    WriteDependantsAndLeaves(db, payroll);
    WriteWithholdingsAndVouchers(db, payroll);
    WriteTimesheets(db, payroll.timesheets);
    // Commits the payroll rows before the declaration's script runs, so they stay in the database
    // even if that later part fails.
    db.Commit();
    WriteD112(db, payroll.d112);
    db.Commit();
    // Every firm is first written with the full CALCULE layout, so WriteLines needs just one
    // column list, and the columns its version lacks go afterwards, with their values. Dropping
    // them earlier would make the inserts name columns that are not there. A firm lacking only the
    // extra unemployment column gets a script of one statement, and a firm with all three gets
    // none.
    std::string drops;
    if (!payroll.cumulated_overtime_column) drops += "ALTER TABLE CALCULE DROP S_ORE_CUM;\n";
    if (!payroll.extra_unemployment_column) drops += "ALTER TABLE CALCULE DROP ST_SUMA3;\n";
    if (!payroll.compensatory_column) drops += "ALTER TABLE CALCULE DROP COMPENSAT;\n";
    if (!drops.empty()) db.ExecuteScript(drops);
}

}  // namespace tallyvane::testing
