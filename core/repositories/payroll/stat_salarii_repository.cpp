/*
 * Reads a month's salary sheets into one row per employee and sheet. Get probes the catalogue for
 * optional columns, builds a statement that fits the database, runs it, and runs another query for
 * each sheet's work-insurance base. MapRaw copies columns by position into a RawRow, and Project
 * turns that into a StatSalariiRow, deriving days, deductions and texts without touching the
 * database. The select list, the optional-column tables and MapRaw's ordinals depend on each other
 * and must change together.
 */
#include "core/repositories/payroll/stat_salarii_repository.h"

#include <algorithm>
#include <array>

#include "core/common/argument_error.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"
#include "core/repositories/payroll/payroll_month.h"
#include "core/repositories/payroll/personal_deduction_split.h"

namespace tallyvane::repositories {

using namespace std::chrono;
using common::Decimal;
using data::DbReaderExtensions;
using data::DbRow;

namespace {

//! The optional CALCULE columns and the program's own expression that reads
//! each; only these constants ever reach the statement.
struct OptionalColumn {
    std::string_view name;        //!< as the catalogue stores it
    std::string_view expression;  //!< what the statement reads when the column exists
};
// The order here fixes what MapRaw reads at ordinals 54, 55 and 56. A new entry also needs its
// name in kOptionalColumnNames and in the IN list of kProbeSql; a name the probe does not ask for
// is read as 0.
constexpr std::array<OptionalColumn, 3> kOptionalColumns{{
    {"S_ORE_CUM", "c.s_ore_cum"},
    {"ST_SUMA3", "c.st_suma3"},
    {"COMPENSAT", "c.compensat"},
}};
constexpr std::array<std::string_view, 3> kOptionalColumnNames{"S_ORE_CUM", "ST_SUMA3", "COMPENSAT"};
// Takes the place of an absent column, so the select list keeps its length and the amount reads as
// 0.
constexpr std::string_view kMissingColumn = "CAST(0 AS NUMERIC(15,2))";

// The medical leaves of the month are those that start in it; "FS" leaves are
// borne by the employer, every other one (a null payer included) is not. A
// dependant counts as a child at school when flagged so and listed at some
// time of the month. One employee on two sheets of a month gives a row per
// sheet, in the order of the sheets.
constexpr std::string_view kSalariesSql =
    "SELECT c.nume, c.prenume, s.cn, s.nr_contr, s.d_contract, s.functie,\n"
    "  c.norma, c.lucrat, c.absente, c.abs_cfp, c.ore_co, c.ore_noapte, c.ore_supl,\n"
    "  c.salariu, c.spor_perm, c.avans, c.alteven, c.brut, c.s_total, c.impozit, c.pensie, c.sanatate,\n"
    "  c.ded_pers, c.net, c.rest_plata, c.c_odihna, c.ass, c.fs, st.chelt_sal, st.sanatate_s, st.cam_constr,\n"
    "  c.s_ore_supl, c.s_ore_noap, c.st, c.st_suma, c.ven_net, c.retineri, c.retineri1, st.data_plata,\n"
    "  (SELECT SUM(z.zile) FROM concedii z WHERE z.cod_sal = c.cod\n"
    "     AND (z.suportat IS NULL OR TRIM(z.suportat) <> 'FS') AND z.data_i >= @d1 AND z.data_i <= @d2) AS zile_cci,\n"
    "  (SELECT SUM(z.zile) FROM concedii z WHERE z.cod_sal = c.cod\n"
    "     AND TRIM(z.suportat) = 'FS' AND z.data_i >= @d1 AND z.data_i <= @d2) AS zile_fs,\n"
    "  s.ore_zi, st.cas_dif, st.cass_dif, c.tichete, c.tichete_c, c.tichete_h, c.cod, c.brut1, st.ore_lucrat,\n"
    "  c.baza_calc, s.ore_luna,\n"
    "  (SELECT LIST(TRIM(i.cnp)) FROM intretinuti i WHERE i.cod = c.cod AND i.scolar <> 0\n"
    "     AND i.data_in <= @d2 AND (i.data_sf IS NULL OR i.data_sf >= @d1)) AS cnp_copii_scolari,\n"
    "  c.id,\n"
    "  {SALREAL_TERMS}\n"
    "FROM calcule c\n"
    "JOIN state st ON c.id = st.id\n"
    "JOIN salariati s ON c.cod = s.cod\n"
    "WHERE st.\"an\" = @an AND st.luna = @luna{PERIMETER}\n"
    "ORDER BY c.nume, c.prenume, c.id, c.cod";

// Replaces the first occurrence only. The placeholder must be present: otherwise find returns npos
// and std::string::replace throws std::out_of_range.
void Replace(std::string& text, std::string_view placeholder, std::string_view with) {
    text.replace(text.find(placeholder), placeholder.size(), with);
}

// Whole days only: 20 hours at 8 a day give 2, and the part day is dropped. The divisor must not
// be 0, which Project ensures.
std::int32_t Days(std::int32_t hours, std::int32_t divisor) { return hours / divisor; }

}  // namespace

// Asks the Firebird catalogue which of the optional columns CALCULE has. Catalogue names are
// padded with blanks, hence the TRIM.
const char* const StatSalariiRepository::kProbeSql =
    "SELECT TRIM(f.rdb$field_name) FROM rdb$relation_fields f\n"
    "WHERE f.rdb$relation_name = 'CALCULE' AND TRIM(f.rdb$field_name) IN ('S_ORE_CUM', 'ST_SUMA3', 'COMPENSAT')";

// Per sheet: what its permanent staff liable to the contribution earned with
// contributions, how many permanent lines it has, and what its other staff
// earned so, from their realised gross (their gross when BRUT1 is empty).
const char* const StatSalariiRepository::kCamBaseSql =
    "SELECT c.id,\n"
    "  SUM(IIF(s.tip = 'Permanent', IIF(s.no_san_soc = 1 OR c.v_f_contr > c.brut1, 0.00, c.brut1 - c.v_f_contr),"
    " 0.00)),\n"
    "  SUM(IIF(s.tip = 'Permanent', 1, 0)),\n"
    "  SUM(IIF(s.tip = 'Permanent' OR s.no_san_soc = 1, 0.00,\n"
    "    MAXVALUE(0.00, IIF(c.brut1 > 0, c.brut1, COALESCE(c.brut, 0) + COALESCE(c.c_odihna, 0))"
    " - COALESCE(c.v_f_contr, 0))))\n"
    "FROM calcule c\n"
    "JOIN salariati s ON c.cod = s.cod\n"
    "JOIN state st ON c.id = st.id\n"
    "WHERE st.\"an\" = @an AND st.luna = @luna\n"
    "GROUP BY c.id";

// Runs three queries on one leased connection. The probe comes first because its answer shapes the
// main statement, which would fail as a whole if it named a column the table lacks. The bases must
// be in hand before the rows are projected. Rows keep the statement's order: names, then sheet,
// then code.
std::vector<StatSalariiRow> StatSalariiRepository::Get(const models::FirmInfo& firm, std::int32_t year,
                                                       std::int32_t month, PayrollPerimeter perimeter,
                                                       std::stop_token stop,
                                                       connection::FirmConnectionScope* scope) const {
    const PayrollMonth payroll_month = PayrollMonth::Of(year, month);
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    auto& connection = lease.Connection();
    const std::vector<std::string> present = data::DbReader::Query(
        connection, kProbeSql, [](const DbRow& row) { return common::Trim(row.GetString(0)); }, {}, stop);
    // Binds the month's days as well, which the leave and dependant subqueries need; the base
    // query below needs only year and month.
    const std::vector<RawRow> raw_rows =
        data::DbReader::Query(connection, Sql(perimeter, present), &MapRaw, payroll_month.YearMonthAndDays(), stop);
    // A sheet's CAM is on its permanent staff; a sheet of occasional staff
    // alone (paid apart) has its CAM on them, and its base counts them, so
    // the base beside the CAM covers the same sheets as the CAM.
    const auto bases = data::DbReader::Query(
        connection, kCamBaseSql,
        [](const DbRow& row) {
            // Column 2 counts the sheet's permanent lines. One is enough to choose column 1 and
            // leave the other staff's earnings out; with none, column 3 is read.
            const bool permanent = DbReaderExtensions::GetInt32Loose(row, 2) > 0;
            return std::pair{DbReaderExtensions::GetInt32Loose(row, 0),
                             DbReaderExtensions::GetDecimalLoose(row, permanent ? 1 : 3)};
        },
        payroll_month.YearAndMonth(), stop);
    // GROUP BY c.id yields one row per sheet, so no key repeats. The query ignores the perimeter:
    // a sheet's base is the same for PermanentOnly and AllStaff.
    const std::map<std::int32_t, Decimal> base_by_sheet(bases.begin(), bases.end());

    std::vector<StatSalariiRow> rows;
    rows.reserve(raw_rows.size());
    for (const RawRow& raw : raw_rows) {
        const auto base = base_by_sheet.find(raw.sheet);
        // The base belongs to the sheet and is repeated on each of its rows, so a total must take
        // it once per sheet, not once per employee. A sheet without an entry gets 0.
        rows.push_back(Project(raw, payroll_month.first, base == base_by_sheet.end() ? Decimal{0} : base->second));
    }
    return rows;
}

// Builds the statement from constants alone: the perimeter selects a fixed clause, and the present
// names only decide which fixed expressions are used. Year, month and days stay bound parameters.
std::string StatSalariiRepository::Sql(PayrollPerimeter perimeter, std::span<const std::string> present) {
    std::string_view clause;
    switch (perimeter) {
        case PayrollPerimeter::PermanentOnly: clause = "\n  AND s.tip = 'Permanent'"; break;
        case PayrollPerimeter::AllStaff: break;
        // A value outside the two cases stops here; otherwise its empty clause would read all
        // staff.
        default: throw common::ArgumentOutOfRange("perimeter", "Unknown payroll perimeter.");
    }
    std::string sql(kSalariesSql);
    Replace(sql, "{PERIMETER}", clause);
    Replace(sql, "{SALREAL_TERMS}", SalRealTermsSelect(present));
    return sql;
}

// Walks kOptionalColumns, not the present names, so the order and number of terms do not vary with
// the database. With only COMPENSAT present, the result is two zero casts followed by c.compensat.
std::string StatSalariiRepository::SalRealTermsSelect(std::span<const std::string> present) {
    std::string terms;
    for (const OptionalColumn& column : kOptionalColumns) {
        const bool has = std::any_of(present.begin(), present.end(), [&column](const std::string& name) {
            return common::EqualsOrdinalIgnoreCase(name, column.name);
        });
        if (!terms.empty()) terms += ",\n    ";
        terms += has ? column.expression : kMissingColumn;
    }
    return terms;
}

std::span<const std::string_view> StatSalariiRepository::SalRealTermColumns() { return kOptionalColumnNames; }

// Finds the hours of a working day from the first source above 0: the norm, then the hours per
// day, then an estimate from the monthly hours. Without workable hours to estimate from, the
// result is 0.
std::int32_t StatSalariiRepository::DailyNorm(std::int32_t hours_per_day, std::int32_t norm,
                                              std::int32_t hours_per_month, std::int32_t workable_hours) {
    if (norm > 0) return norm;
    if (hours_per_day > 0) return hours_per_day;
    if (workable_hours <= 0) return 0;
    // The share of the month's workable hours, scaled to an 8-hour day: 84 of 168 hours give 4,
    // and 100 of 168 give 4.76, rounded to 5.
    const Decimal exact = Decimal{hours_per_month} * 8 / Decimal{workable_hours};
    return static_cast<std::int32_t>(exact.Round(0, common::RoundingMode::AwayFromZero).ToInt64());
}

std::string StatSalariiRepository::FormatContract(const std::optional<std::string>& number,
                                                  const std::optional<year_month_day>& date) {
    // All or nothing: a number without a date, or a date without a number, gives an empty text
    // instead of half a reference.
    if (!number || common::IsBlank(*number) || !date) return "";
    return common::Trim(*number) + "/" + common::RoCulture::ShortDate(*date);
}

// Counts the dependants still under 18 at the start of the month, from the comma-separated list
// the LIST subquery collects. LIST gives null when no dependant qualifies, which counts as 0. A
// number listed twice counts twice.
std::int32_t StatSalariiRepository::SchoolChildCount(const std::optional<std::string>& cnps,
                                                     year_month_day month_start) {
    if (!cnps) return 0;
    std::int32_t count = 0;
    std::string_view rest = *cnps;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string entry = common::Trim(rest.substr(0, comma));
        // Without a comma the substr above has taken the whole remainder, so an empty rest ends
        // the loop.
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        const auto birth = PersonalDeductionSplit::CnpBirthDate(entry);
        // An entry that yields no birth date is left out of the count, without stopping the
        // others.
        if (!birth) continue;
        // A child born on 29 February comes of age on 28 February of a common year.
        year_month_day adult{birth->year() + years{18}, birth->month(), birth->day()};
        // Adding 18 years to 29 February 2008 gives 29 February 2026, which does not exist; this
        // turns it into 28 February 2026.
        if (!adult.ok()) adult = year_month_day{adult.year() / adult.month() / last};
        // Strictly after: a child turning 18 on 10 March still counts for March, one turning 18 on
        // 1 March does not.
        if (adult > month_start) ++count;
    }
    return count;
}

// Reads columns by their position in kSalariesSql's select list, so an item added or moved there
// shifts the ordinals after it. Nothing is derived here; that is left to Project.
StatSalariiRepository::RawRow StatSalariiRepository::MapRaw(const DbRow& row) {
    const auto text = [&row](int ordinal) { return DbReaderExtensions::GetStringTrimmedOrNull(row, ordinal); };
    const auto whole = [&row](int ordinal) { return DbReaderExtensions::GetInt32Loose(row, ordinal); };
    const auto amount = [&row](int ordinal) { return DbReaderExtensions::GetDecimalLoose(row, ordinal); };
    const auto date = [&row](int ordinal) { return DbReaderExtensions::GetDateOrNull(row, ordinal); };
    RawRow raw;
    raw.last_name = text(0);
    raw.first_name = text(1);
    raw.cnp = text(2);
    raw.contract_number = text(3);
    raw.contract_date = date(4);
    raw.job_title = text(5);
    raw.norm = whole(6);
    raw.worked = whole(7);
    raw.absent = whole(8);
    raw.unpaid_leave = whole(9);
    raw.vacation_hours = whole(10);
    raw.night_hours = whole(11);
    raw.overtime_hours = whole(12);
    raw.base_salary = amount(13);
    raw.permanent_bonus = amount(14);
    raw.advance = amount(15);
    raw.other_benefits = amount(16);
    raw.gross = amount(17);
    raw.total_gross = amount(18);
    raw.income_tax = amount(19);
    raw.cas = amount(20);
    raw.cass = amount(21);
    raw.personal_deduction = amount(22);
    raw.net = amount(23);
    raw.remaining = amount(24);
    raw.vacation_pay = amount(25);
    raw.medical_leave_pay = amount(26);
    raw.employer_sick_pay = amount(27);
    raw.salary_expense = amount(28);
    raw.cam = amount(29);
    raw.construction_cam = amount(30);
    raw.overtime_pay = amount(31);
    raw.night_pay = amount(32);
    raw.technical_unemployment_days = whole(33);
    raw.technical_unemployment_pay = amount(34);
    raw.net_income = amount(35);
    raw.net_deductions = amount(36);
    raw.gross_deductions = amount(37);
    raw.payment_date = date(38);
    raw.cci_days = whole(39);
    raw.fs_days = whole(40);
    raw.hours_per_day = whole(41);
    raw.cas_difference = amount(42);
    raw.cass_difference = amount(43);
    raw.meal_vouchers = amount(44);
    raw.benefit_vouchers = amount(45);
    raw.food_allowance = amount(46);
    raw.employee_code = text(47);
    raw.realized_gross = amount(48);
    raw.workable_hours = whole(49);
    raw.tax_base = amount(50);
    raw.hours_per_month = whole(51);
    raw.school_children = text(52);
    raw.sheet = whole(53);
    raw.cumulated_overtime_pay = amount(54);
    raw.technical_unemployment_extra_pay = amount(55);
    raw.compensatory_pay = amount(56);
    return raw;
}

StatSalariiRow StatSalariiRepository::Project(const RawRow& raw, year_month_day month_start,
                                              const Decimal& work_insurance_base) {
    const std::int32_t norm = DailyNorm(raw.hours_per_day, raw.norm, raw.hours_per_month, raw.workable_hours);
    // Keeps Days from dividing by 0 when DailyNorm finds no norm.
    const std::int32_t divisor = norm > 0 ? norm : 1;
    // Trims a present text and keeps a null as null. The names and the employee code are passed on
    // as MapRaw read them.
    const auto stripped = [](const std::optional<std::string>& text) -> std::optional<std::string> {
        if (!text) return std::nullopt;
        return common::Trim(*text);
    };

    StatSalariiRow row;
    row.employee_code = raw.employee_code;
    row.last_name = raw.last_name;
    row.first_name = raw.first_name;
    row.cnp = stripped(raw.cnp);
    row.contract = FormatContract(raw.contract_number, raw.contract_date);
    row.job_title = stripped(raw.job_title);
    row.payment_date = raw.payment_date;
    row.monthly_workable_hours = raw.workable_hours;
    row.standard_monthly_hours = raw.norm;
    row.worked_hours = raw.worked;
    // Both kinds of hours together, while unpaid_leave_days counts unpaid leave alone: 8 absent
    // and 16 unpaid hours give 24 here and, at 8 a day, 2 days there.
    row.absent_hours = raw.absent + raw.unpaid_leave;
    row.vacation_hours = raw.vacation_hours;
    row.night_hours = raw.night_hours;
    row.overtime_hours = raw.overtime_hours;
    // Each kind is divided separately, so dropped part days are not carried over: 12 worked and 4
    // vacation hours at 8 a day give 1 and 0.
    row.worked_days = Days(raw.worked, divisor);
    row.unpaid_leave_days = Days(raw.unpaid_leave, divisor);
    row.cfp_days = row.unpaid_leave_days;
    row.vacation_days = Days(raw.vacation_hours, divisor);
    row.base_salary = raw.base_salary;
    row.permanent_bonus = raw.permanent_bonus;
    row.advance = raw.advance;
    row.other_benefits = raw.other_benefits;
    row.gross_income = raw.gross;
    row.total_gross = raw.total_gross;
    // Falls back to gross plus vacation pay when BRUT1 is not above 0, as kCamBaseSql does for
    // non-permanent staff: 3000 and 500 give 3500.
    row.realized_gross = raw.realized_gross > 0 ? raw.realized_gross : raw.gross + raw.vacation_pay;
    row.overtime_pay = raw.overtime_pay;
    row.night_pay = raw.night_pay;
    row.income_tax = raw.income_tax;
    row.cas = raw.cas;
    row.cass = raw.cass;
    const auto split = PersonalDeductionSplit::Split(raw.personal_deduction, month_start, raw.cnp.value_or(""),
                                                     SchoolChildCount(raw.school_children, month_start));
    // Without a split the full deduction is reported as basic, and the supplementary part keeps
    // its default.
    row.basic_deduction = split ? split->basic : raw.personal_deduction;
    if (split) row.supplementary_deduction = split->supplementary;
    row.net_income = raw.net_income;
    row.net_tax_base = raw.tax_base;
    row.net_salary = raw.net;
    row.remaining_to_pay = raw.remaining;
    row.gross_deductions = raw.gross_deductions;
    row.net_deductions = raw.net_deductions;
    row.vacation_pay = raw.vacation_pay;
    row.medical_leave_pay = raw.medical_leave_pay;
    row.medical_leave_cci_days = raw.cci_days;
    row.employer_sick_pay = raw.employer_sick_pay;
    row.medical_leave_fs_days = raw.fs_days;
    row.technical_unemployment_days = raw.technical_unemployment_days;
    row.technical_unemployment_pay = raw.technical_unemployment_pay;
    row.work_insurance_base = work_insurance_base;
    row.cam = raw.cam;
    row.construction_cam = raw.construction_cam;
    row.cas_difference = raw.cas_difference;
    row.cass_difference = raw.cass_difference;
    row.meal_vouchers = raw.meal_vouchers;
    row.benefit_vouchers = raw.benefit_vouchers;
    row.food_allowance = raw.food_allowance;
    row.cumulated_overtime_pay = raw.cumulated_overtime_pay;
    row.technical_unemployment_extra_pay = raw.technical_unemployment_extra_pay;
    row.compensatory_pay = raw.compensatory_pay;
    row.sheet = raw.sheet;
    return row;
}

}  // namespace tallyvane::repositories
