/*
 * Reads a firm's ledger, regime records and quarter closings and assembles the micro-tax estimate
 * of a period. Get settles the regimes first and returns early for a declined firm; otherwise
 * ReadRows supplies the rows of the whole span, ReadQuarters estimates its segments, and Compute
 * joins the two. QuarterWalk carries a year's base from one segment to the next, so segments have
 * to be visited in date order. The columns found by ReadProbe decide which closing and activity
 * queries can run.
 */
#include "core/repositories/tax/micro_tax_repository.h"

#include <algorithm>

#include "core/common/argument_error.h"
#include "core/common/regex.h"
#include "core/common/text.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"
#include "core/repositories/ledger/sinteza_pnl.h"
#include "core/repositories/tax/micro_tax_calculator.h"
#include "core/repositories/tax/micro_tax_rates.h"
#include "core/repositories/tax/micro_tax_regime.h"
#include "core/repositories/tax/quarter_segment.h"
#include "core/repositories/tax/sinteza_thresholds.h"
#include "core/repositories/tax/tax_regime_reader.h"

namespace tallyvane::repositories {

using namespace std::chrono;
using data::DbReaderExtensions;

namespace {

// Built on first use and kept for the life of the program; C++ makes that initialisation
// thread-safe. Group 1 is the number alone, with a dot or a comma, and spaces may stand before the
// percent sign.
const common::Regex& BonusPercentPattern() {
    static const common::Regex pattern(R"((\d+(?:[.,]\d+)?)\s*%)");
    return pattern;
}

// The names have to match @dela and @la in the queries. BETWEEN takes in both ends, so postings
// dated on the last day count.
data::DbParameters Range(year_month_day from, year_month_day to) {
    return {{"dela", data::Midnight(from)}, {"la", data::Midnight(to)}};
}

// An exact, case-sensitive match on "TABLE.COLUMN", the form that kProbeSql builds.
bool Has(const std::vector<std::string>& probe, std::string_view column) {
    return std::find(probe.begin(), probe.end(), column) != probe.end();
}

// Goes through sys_days because a year_month_day has no arithmetic in days; 1 January becomes 31
// December of the year before.
year_month_day DayBefore(year_month_day day) { return year_month_day{sys_days(day) - days{1}}; }

// MIN over an empty ledger still returns one row, holding NULL, so its reader must accept a null
// date.
constexpr const char* kFirstPostingSql = "SELECT MIN(r.data) FROM registru r";
constexpr const char* kCaenSql = "SELECT FIRST 1 s.cod_caen FROM societ s";
// A column tested with Has must also be named here, or it will look absent in a database that has
// it.
constexpr const char* kProbeSql =
    "SELECT TRIM(f.rdb$relation_name) || '.' || TRIM(f.rdb$field_name) FROM rdb$relation_fields f\n"
    "WHERE (TRIM(f.rdb$relation_name) = 'INCHIDERI'\n"
    "       AND TRIM(f.rdb$field_name) IN ('AN_I', 'LUNA_I', 'INCH_IMP', 'P_IMPV', 'BONIF', 'CH_SP', 'TIP_BONIF'))\n"
    "   OR (TRIM(f.rdb$relation_name) = 'SOCIET' AND TRIM(f.rdb$field_name) = 'COD_CAEN')";
constexpr const char* kClosingsSql =
    "SELECT i.an_i, i.luna_i, i.p_impv FROM inchideri i\n"
    "WHERE i.inch_imp = 1 AND i.luna_i IN (3, 6, 9, 12) AND i.an_i BETWEEN @an1 AND @an2\n"
    "ORDER BY i.an_i, i.luna_i";
// The first three columns match kClosingsSql, so one row mapper serves both queries and reads
// ordinals 3 to 5 for this one alone.
constexpr const char* kClosingsWithCreditsSql =
    "SELECT i.an_i, i.luna_i, i.p_impv, COALESCE(i.bonif, 0), COALESCE(i.ch_sp, 0), TRIM(i.tip_bonif)\n"
    "FROM inchideri i\n"
    "WHERE i.inch_imp = 1 AND i.luna_i IN (3, 6, 9, 12) AND i.an_i BETWEEN @an1 AND @an2\n"
    "ORDER BY i.an_i, i.luna_i";

// The minimum for reading closings; each column here is used by both closing queries.
constexpr std::string_view kClosingColumns[] = {"INCHIDERI.AN_I", "INCHIDERI.LUNA_I", "INCHIDERI.INCH_IMP",
                                                "INCHIDERI.P_IMPV"};
// Needed all together: with one missing, the shorter query runs and no credits are read.
constexpr std::string_view kCreditColumns[] = {"INCHIDERI.BONIF", "INCHIDERI.CH_SP", "INCHIDERI.TIP_BONIF"};

}  // namespace

// The period filter sits inside both branches of the union, so the server
// reads only the period's lines however long the ledger is.
const char* const MicroTaxRepository::kRevenueSql =
    "SELECT g.cont, n.denumire, g.venit, g.inchidere, g.t4\n"
    "FROM (SELECT u.cont, u.t4, SUM(u.venit) AS venit, SUM(u.inchidere) AS inchidere\n"
    "      FROM (SELECT r.id_cont_c AS cont,\n"
    "                   CASE WHEN r.id_cont_d STARTING WITH '121' THEN 0 ELSE r.suma END AS venit,\n"
    "                   CASE WHEN r.id_cont_d STARTING WITH '121' THEN r.suma ELSE 0 END AS inchidere,\n"
    "                   CASE WHEN r.id_cont_c STARTING WITH '786' AND EXTRACT(MONTH FROM r.data) >= 10\n"
    "                        THEN 1 ELSE 0 END AS t4\n"
    "            FROM registru r\n"
    "            WHERE r.data BETWEEN @dela AND @la\n"
    "              AND (r.id_cont_c STARTING WITH '7' OR r.id_cont_c STARTING WITH '609')\n"
    "            UNION ALL\n"
    "            SELECT r.id_cont_d,\n"
    "                   CASE WHEN r.id_cont_c STARTING WITH '121' OR r.id_cont_c = '891' THEN 0 ELSE -r.suma END,\n"
    "                   CASE WHEN r.id_cont_c STARTING WITH '121' THEN r.suma ELSE 0 END,\n"
    "                   CASE WHEN r.id_cont_d STARTING WITH '786' AND EXTRACT(MONTH FROM r.data) >= 10\n"
    "                        THEN 1 ELSE 0 END\n"
    "            FROM registru r\n"
    "            WHERE r.data BETWEEN @dela AND @la\n"
    "              AND (r.id_cont_d STARTING WITH '7' OR r.id_cont_d STARTING WITH '609')) u\n"
    "      GROUP BY u.cont, u.t4) g\n"
    "LEFT JOIN (SELECT c.cont, MIN(c.denumire) AS denumire FROM conturi c GROUP BY c.cont) n ON n.cont = g.cont\n"
    "WHERE g.venit <> 0 OR g.inchidere <> 0\n"
    "ORDER BY g.cont, g.t4";

// One row per calendar year, because gains are set against losses within a year. ReadFxAddBack
// reads ordinals 1 to 4 in this order, as credit and debit pairs. A year without such postings has
// no row.
const char* const MicroTaxRepository::kFxSql =
    "SELECT EXTRACT(YEAR FROM r.data),\n"
    "       SUM(CASE WHEN r.id_cont_c STARTING WITH '765' THEN r.suma ELSE 0 END),\n"
    "       SUM(CASE WHEN r.id_cont_d STARTING WITH '665' THEN r.suma ELSE 0 END),\n"
    "       SUM(CASE WHEN r.id_cont_c STARTING WITH '768' THEN r.suma ELSE 0 END),\n"
    "       SUM(CASE WHEN r.id_cont_d STARTING WITH '668' THEN r.suma ELSE 0 END)\n"
    "FROM registru r\n"
    "WHERE r.data BETWEEN @dela AND @la\n"
    "  AND (r.id_cont_c STARTING WITH '765' OR r.id_cont_d STARTING WITH '665'\n"
    "       OR r.id_cont_c STARTING WITH '768' OR r.id_cont_d STARTING WITH '668')\n"
    "GROUP BY EXTRACT(YEAR FROM r.data)";

// The tax as posted (CONT_C), as Saga's own tax declarations read it.
const char* const MicroTaxRepository::kBookedTaxSql =
    "SELECT COALESCE(SUM(r.suma), 0) FROM registru r\n"
    "WHERE r.data BETWEEN @dela AND @la AND (r.cont_c STARTING WITH '4411' OR r.cont_c STARTING WITH '4418')";

// One shared instance, so that CreditsOf can return a reference even when a quarter has no
// credits.
const MicroTaxRepository::ClosingCredits& MicroTaxRepository::ClosingCredits::Empty() {
    static const ClosingCredits empty{};
    return empty;
}

const MicroTaxRepository::SagaClosings& MicroTaxRepository::SagaClosings::Empty() {
    static const SagaClosings empty{};
    return empty;
}

// The estimate still comes from Compute, on no rows and no quarters, so a declined firm gets a
// result of the same form. Rows and booked tax keep their defaults.
MicroTaxRepository::MicroTaxResult MicroTaxRepository::MicroTaxResult::NotMicro(
    TaxRegime regime, std::vector<MicroQuarterRegime> quarter_regimes) {
    MicroTaxResult result;
    result.estimate = MicroTaxCalculator::Compute({}, std::nullopt, std::nullopt);
    result.regime = regime;
    result.quarter_regimes = std::move(quarter_regimes);
    return result;
}

MicroTaxRepository::MicroTaxResult MicroTaxRepository::Get(const models::FirmInfo& firm, year_month_day from,
                                                           year_month_day to, std::stop_token stop,
                                                           connection::FirmConnectionScope* scope) const {
    // The lease is held to the end of the method, since the connection reference used by the reads
    // below is obtained from it.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    auto& connection = lease.Connection();
    const TaxRegime flag = TaxRegimeReader::Read(connection, stop);
    const auto events = TaxRegimeReader::ReadRegimeEvents(connection, stop);
    const auto probe = ReadProbe(connection, stop);
    const auto closings = ReadClosings(connection, probe, from, to, stop);
    const auto first_posting = ReadFirstPosting(connection, stop);
    // The full list is built first and then thinned, so quarters that end before the first posting
    // have no say in whether the firm is declined, unless they were closed.
    const auto all_regimes = MicroTaxRegime::ForPeriod(from, to, closings.rates, events, flag);
    auto regimes = MicroTaxRegime::FromFirstPosting(all_regimes, closings.rates, to, first_posting);
    // Returns before any revenue is read, so a declined firm costs none of the ledger queries
    // below.
    if (MicroTaxRegime::Declines(regimes, flag)) return MicroTaxResult::NotMicro(TaxRegime::ProfitTax, regimes);

    auto [rows, fx_add_back] = ReadRows(connection, from, to, stop);
    // A first pass without quarters, to get the base of the whole span. The second Compute may
    // take the profit-tax quarters' base off, so its figure cannot serve as input to ReadQuarters.
    const auto span_base = MicroTaxCalculator::Compute(rows, fx_add_back, std::nullopt).taxable_base;
    auto quarters = ReadQuarters(connection, from, to, span_base, probe, closings, regimes, events, stop);
    MicroTaxResult result;
    result.estimate = MicroTaxCalculator::Compute(rows, fx_add_back, std::move(quarters));
    const auto booked = [&](year_month_day first, year_month_day last) {
        return data::DbReader::Query(
            connection, kBookedTaxSql,
            [](const data::DbRow& row) { return DbReaderExtensions::GetDecimalLoose(row, 0); }, Range(first, last),
            stop);
    };
    const auto add_booked = [&](year_month_day first, year_month_day last) {
        const auto values = booked(first, last);
        // COALESCE in the query yields 0 when nothing was posted; the test guards front() against
        // an empty result.
        if (!values.empty()) result.booked_tax += values.front();
    };
    // The query picks postings by account and date and knows nothing of regimes. With mixed
    // regimes it therefore runs per quarter, leaving out the profit-tax ones, so that the booked
    // figure covers the same quarters as the estimate.
    if (result.estimate.MixedRegimes()) {
        for (const auto& quarter : result.estimate.Quarters()) {
            if (!quarter.IsProfitTax()) add_booked(quarter.from, quarter.to);
        }
    } else {
        add_booked(from, to);
    }
    result.rows = std::move(rows);
    // Has to precede the move of regimes on the next line.
    result.regime = MicroTaxRegime::PeriodRegime(regimes, flag);
    result.quarter_regimes = std::move(regimes);
    return result;
}

std::pair<std::vector<MicroRevenueRow>, std::optional<common::Decimal>> MicroTaxRepository::ReadRows(
    connection::FbConnection& connection, year_month_day from, year_month_day to, std::stop_token stop) {
    // The add-back is read over the same span as the rows; the two together are what Compute needs
    // for a base.
    auto rows = data::DbReader::Query(connection, kRevenueSql, &MapRow, Range(from, to), stop);
    auto add_back = ReadFxAddBack(connection, from, to, stop);
    return {std::move(rows), std::move(add_back)};
}

common::Decimal MicroTaxRepository::ReadBase(connection::FbConnection& connection, year_month_day from,
                                             year_month_day to, std::stop_token stop) {
    const auto [rows, add_back] = ReadRows(connection, from, to, stop);
    // Passes no quarters, so nothing is taken off for profit-tax quarters and the result is the
    // plain base of the span.
    return MicroTaxCalculator::Compute(rows, add_back, std::nullopt).taxable_base;
}

common::Decimal MicroTaxRepository::ReadTurnover(connection::FbConnection& connection, year_month_day from,
                                                 year_month_day to, std::stop_token stop) {
    // Uses the revenue query but not the base: whether a row is excluded from the base plays no
    // part, and neither do exchange differences.
    return TurnoverOf(data::DbReader::Query(connection, kRevenueSql, &MapRow, Range(from, to), stop));
}

std::optional<year_month_day> MicroTaxRepository::ReadFirstPosting(connection::FbConnection& connection,
                                                                   std::stop_token stop) {
    const auto values = data::DbReader::Query(
        connection, kFirstPostingSql, [](const data::DbRow& row) { return DbReaderExtensions::GetDateOrNull(row, 0); },
        {}, stop);
    // An empty ledger ends as none, through the null date in its single row.
    return values.empty() ? std::nullopt : values.front();
}

std::optional<common::Decimal> MicroTaxRepository::ReadFxAddBack(connection::FbConnection& connection,
                                                                 year_month_day from, year_month_day to,
                                                                 std::stop_token stop) {
    const auto years = DecemberYears(from, to);
    // No December in the span gives none, while a December without exchange postings gives 0
    // further down; the two must stay distinct.
    if (years.empty()) return std::nullopt;
    struct YearGain {
        std::int32_t year;
        common::Decimal favourable;
    };
    // Reads from 1 January of the first year found, even when the span starts later, since the
    // gain is reckoned over the year. For 1 October 2024 to 31 March 2025 the query covers 1
    // January 2024 to 31 March 2025.
    const auto gains = data::DbReader::Query(
        connection, kFxSql,
        [](const data::DbRow& row) {
            const auto d = [&](int ordinal) { return DbReaderExtensions::GetDecimalLoose(row, ordinal); };
            // The two account pairs go through Favourable separately and are then added, so they
            // are not netted against each other beforehand.
            return YearGain{DbReaderExtensions::GetInt32Loose(row, 0),
                            MicroTaxCalculator::Favourable(d(1), d(2)) + MicroTaxCalculator::Favourable(d(3), d(4))};
        },
        Range(std::chrono::year{years.front()} / January / 1, to), stop);
    common::Decimal add_back;
    for (const auto& gain : gains) {
        // Drops years whose December lies outside the span: in a span ending on 31 March 2025 the
        // rows of 2025 come back from the query but are not added.
        if (std::find(years.begin(), years.end(), gain.year) != years.end()) add_back += gain.favourable;
    }
    return add_back;
}

// Asks the database's own catalogue, since a query that names a missing column would fail as a
// whole.
std::vector<std::string> MicroTaxRepository::ReadProbe(connection::FbConnection& connection, std::stop_token stop) {
    return data::DbReader::Query(
        connection, kProbeSql, [](const data::DbRow& row) { return DbReaderExtensions::GetStringTrimmed(row, 0); }, {},
        stop);
}

MicroTaxRepository::SagaClosings MicroTaxRepository::ReadClosings(connection::FbConnection& connection,
                                                                  const std::vector<std::string>& probe,
                                                                  year_month_day from, year_month_day to,
                                                                  std::stop_token stop) {
    for (const auto column : kClosingColumns) {
        // Without one of these columns the firm is treated as having no closings, and its quarters
        // are judged by the other evidence.
        if (!Has(probe, column)) return SagaClosings::Empty();
    }
    bool with_credits = true;
    for (const auto column : kCreditColumns) with_credits = with_credits && Has(probe, column);
    struct Row {
        std::int32_t year;
        std::int32_t month;
        std::optional<common::Decimal> rate;
        ClosingCredits credits;
    };
    const auto rows = data::DbReader::Query(
        connection, with_credits ? kClosingsWithCreditsSql : kClosingsSql,
        [with_credits](const data::DbRow& row) {
            Row result{DbReaderExtensions::GetInt32Loose(row, 0), DbReaderExtensions::GetInt32Loose(row, 1),
                       row.IsDBNull(2) ? std::nullopt
                                       : std::optional<common::Decimal>(DbReaderExtensions::GetDecimalLoose(row, 2)),
                       ClosingCredits::Empty()};
            // Ordinals 3 to 5 exist only in the longer query, so they may be read only under this
            // flag.
            if (with_credits) {
                const auto type = DbReaderExtensions::GetStringTrimmedOrNull(row, 5);
                result.credits = {DbReaderExtensions::GetDecimalLoose(row, 3),
                                  DbReaderExtensions::GetDecimalLoose(row, 4),
                                  ParseBonusPercent(type ? std::optional<std::string_view>(*type) : std::nullopt)};
            }
            return result;
        },
        {{"an1", static_cast<std::int32_t>(static_cast<int>(from.year()))},
         {"an2", static_cast<std::int32_t>(static_cast<int>(to.year()))}},
        stop);
    SagaClosings closings;
    for (const auto& row : rows) {
        // A closing without a rate is skipped, so its quarter counts as not closed. That differs
        // from a rate of 0, which is kept and means no micro tax.
        if (!row.rate) continue;
        // Exact because the queries let through just months 3, 6, 9 and 12: March gives 1,
        // December gives 4.
        const YearQuarter key{row.year, row.month / 3};
        // When several rows fall on one quarter, the last one read replaces the rate.
        closings.rates[key] = *row.rate;
        if (*row.rate > common::Decimal()) {
            closings.credits[key] = row.credits;
        } else {
            // Removes what an earlier row of the same quarter may have stored, so that credits
            // exist only beside a rate above 0.
            closings.credits.erase(key);
        }
    }
    return closings;
}

namespace {

// Returns none in three cases: the column is absent, the table has no row, or the code is null.
std::optional<std::string> ReadCaen(connection::FbConnection& connection, const std::vector<std::string>& probe,
                                    std::stop_token stop) {
    if (!Has(probe, "SOCIET.COD_CAEN")) return std::nullopt;
    const auto codes = data::DbReader::Query(
        connection, kCaenSql,
        [](const data::DbRow& row) { return DbReaderExtensions::GetStringStrippedOrNull(row, 0); }, {}, stop);
    if (codes.empty()) return std::nullopt;
    return codes.front();
}

// A closing at 0 comes back as a value, not as none; callers rely on this to tell a closed quarter
// from an open one.
std::optional<common::Decimal> OwnRate(const MicroTaxRepository::SagaClosings& closings,
                                       const QuarterSegment& segment) {
    const auto own = closings.rates.find({segment.year, segment.quarter});
    if (own == closings.rates.end()) return std::nullopt;
    return own->second;
}

// The reference points into the closings or to the shared empty instance, so it may be used as
// long as the closings live.
const MicroTaxRepository::ClosingCredits& CreditsOf(const MicroTaxRepository::SagaClosings& closings,
                                                    const QuarterSegment& segment) {
    const auto credits = closings.credits.find({segment.year, segment.quarter});
    return credits == closings.credits.end() ? MicroTaxRepository::ClosingCredits::Empty() : credits->second;
}

// Null when the list has no record of the quarter, as after FromFirstPosting dropped it. The
// pointer is tied to the caller's vector.
const MicroQuarterRegime* RegimeRecordOf(const std::vector<MicroQuarterRegime>& quarter_regimes,
                                         const QuarterSegment& segment) {
    const auto record = std::find_if(quarter_regimes.begin(), quarter_regimes.end(), [&](const MicroQuarterRegime& r) {
        return r.year == segment.year && r.quarter == segment.quarter;
    });
    return record == quarter_regimes.end() ? nullptr : &*record;
}

// Fills the dates and the base; the other fields keep their defaults, and for a profit-tax quarter
// only the source and the date of the change are added.
MicroQuarterTax SegmentQuarter(const QuarterSegment& segment, const common::Decimal& base) {
    MicroQuarterTax quarter;
    quarter.year = segment.year;
    quarter.quarter = segment.quarter;
    quarter.from = segment.from;
    quarter.to = segment.to;
    quarter.base = base;
    return quarter;
}

// A quarter Saga has not closed is checked against the year's micro ceiling
// only when a regime record covers it.
std::optional<common::Decimal> MicroCeiling(const MicroQuarterRegime* record, bool own_closing, std::int32_t year) {
    if (!record || own_closing) return std::nullopt;
    if (const auto threshold = SintezaThresholds::PlafonMicro(year)) return threshold->Amount();
    return std::nullopt;
}

// The span's quarter segments in order, with what one year's segments share:
// the base of the year before the span (read once, when first needed) and
// the base of the year's segments so far.
class QuarterWalk {
public:
    // Connection, closings, regimes and events are kept as references and must outlive the walk;
    // the activity code and the stop token are its own.
    QuarterWalk(connection::FbConnection& connection, const MicroTaxRepository::SagaClosings& closings,
                const std::vector<MicroQuarterRegime>& quarter_regimes, const std::vector<RegimeEvent>& events,
                std::optional<std::string> caen, std::stop_token stop)
        : connection_(connection),
          closings_(closings),
          quarter_regimes_(quarter_regimes),
          events_(events),
          caen_(std::move(caen)),
          stop_(std::move(stop)) {}

    // To be called before Estimate for each segment; it does nothing while the year stays the
    // same. The base before the span and the running base belong to one year, so a new year clears
    // both.
    void EnterYear(const QuarterSegment& segment) {
        if (year_ == segment.year) return;
        year_ = segment.year;
        year_start_ = segment.from;
        before_span_.reset();
        running_ = common::Decimal();
    }

    MicroQuarterTax Estimate(const QuarterSegment& segment, const std::optional<common::Decimal>& own_rate,
                             const common::Decimal& base) {
        const auto* record = RegimeRecordOf(quarter_regimes_, segment);
        MicroQuarterTax quarter = SegmentQuarter(segment, base);
        // The quarter's own closing outranks the regime record. A closing at 0 goes through
        // EstimateMicro as well, where Resolve answers NotMicroInSaga without a rate.
        if (!own_rate && record && record->regime == TaxRegime::ProfitTax) {
            quarter.source = MicroTaxRepository::ProfitSource(record->source);
            quarter.regime_since = record->since;
        } else {
            EstimateMicro(quarter, segment, own_rate, MicroCeiling(record, own_rate.has_value(), segment.year));
        }
        // Comes after the estimate, because YtdBase adds the current base itself; earlier, the
        // quarter would count twice. Profit-tax quarters add their base too, so later quarters see
        // the whole year so far.
        running_ += base;
        return quarter;
    }

private:
    void EstimateMicro(MicroQuarterTax& quarter, const QuarterSegment& segment,
                       const std::optional<common::Decimal>& own_rate, const std::optional<common::Decimal>& ceiling) {
        const std::int32_t y = segment.year;
        const std::int32_t q = segment.quarter;
        const auto prior_rate = MicroTaxRates::PriorClosedRate(closings_.rates, y, q);
        // The order of these steps is fixed: the prior rate decides whether the base from 1
        // January is read, and the ceiling figure and the rate both use that base.
        const auto ytd_base = YtdBase(y, own_rate, prior_rate, ceiling, quarter.base);
        const auto ceiling_figure = CeilingFigure(segment, ceiling, ytd_base);
        // A base that was not read goes in as 0. This cannot distort the rate, since YtdBase
        // leaves it out only when NeedsYtd is false, and then Resolve does not reach the
        // threshold.
        const auto resolution =
            MicroTaxRates::Resolve(y, ytd_base.value_or(common::Decimal()), caen_.value_or(""), own_rate, prior_rate);
        const auto& credit = CreditsOf(closings_, segment);

        quarter.ytd_base = ytd_base;
        quarter.rate_percent = resolution.rate_percent;
        quarter.source = resolution.source;
        quarter.tax = MicroTaxCalculator::QuarterTax(quarter.base, resolution.rate_percent);
        quarter.bonus = credit.bonus;
        quarter.sponsorship_credit = credit.sponsorship;
        quarter.bonus_percent = credit.bonus_percent;
        // Credits count for a complete quarter only: a segment from 1 January to 31 March
        // qualifies, one that ends on 30 March does not.
        quarter.credits_deducted = MicroTaxRepository::IsWholeQuarter(y, q, segment.from, segment.to);
        quarter.bonus_not_estimated =
            MicroTaxRepository::OpenBonusQuarter(y, q, own_rate.has_value(), resolution.rate_percent);
        // Set only when the figure is strictly above the ceiling and the quarter has a rate. Both
        // optionals are tested before they are dereferenced.
        if (resolution.rate_percent && ceiling && ceiling_figure && *ceiling_figure > *ceiling) {
            quarter.ceiling_lei = ceiling;
            quarter.ceiling_compared_lei = ceiling_figure;
            // Looks for a change to profit tax dated after the segment, so the result can show
            // that the firm has such a change on record.
            quarter.profit_event_after = MicroTaxRepository::NextProfitEvent(&events_, segment.to);
        }
    }

    // The base from 1 January to the segment's end, when the rate or the
    // ceiling (up to 2025) depends on it.
    std::optional<common::Decimal> YtdBase(std::int32_t year, const std::optional<common::Decimal>& own_rate,
                                           const std::optional<common::Decimal>& prior_rate,
                                           const std::optional<common::Decimal>& ceiling, const common::Decimal& base) {
        // Either reason is enough. In 2023 the rate has no threshold, but a ceiling still calls
        // for the base; from 2026 neither holds and no query is spent on it.
        if (!MicroTaxRates::NeedsYtd(year, own_rate, prior_rate) && !(ceiling && year <= 2025)) return std::nullopt;
        // Read at most once a year. For a span starting on 15 May 2025 this covers 1 January to 14
        // May, and Q3 then gets that amount plus the bases of Q2 and Q3. A span that starts on 1
        // January needs no query.
        if (!before_span_) {
            const auto january = std::chrono::year{year} / January / 1;
            before_span_ = year_start_ > january
                               ? MicroTaxRepository::ReadBase(connection_, january, DayBefore(year_start_), stop_)
                               : common::Decimal();
        }
        return *before_span_ + running_ + base;
    }

    // What is compared with the ceiling: the base from 1 January up to 2025,
    // the turnover from 1 January from 2026.
    std::optional<common::Decimal> CeilingFigure(const QuarterSegment& segment,
                                                 const std::optional<common::Decimal>& ceiling,
                                                 const std::optional<common::Decimal>& ytd_base) {
        if (!ceiling) return std::nullopt;
        // ReadTurnover queries from 1 January afresh for each segment, since the running total
        // holds bases, not turnover.
        if (segment.year <= 2025) return ytd_base;
        return MicroTaxRepository::ReadTurnover(connection_, std::chrono::year{segment.year} / January / 1, segment.to,
                                                stop_);
    }

    connection::FbConnection& connection_;
    const MicroTaxRepository::SagaClosings& closings_;
    const std::vector<MicroQuarterRegime>& quarter_regimes_;
    const std::vector<RegimeEvent>& events_;
    const std::optional<std::string> caen_;
    const std::stop_token stop_;
    // Empty until the first EnterYear, so the first segment starts a year whatever its number.
    std::optional<std::int32_t> year_;
    year_month_day year_start_{};
    // None means not read yet, while 0 is a real result; with a plain 0 the query would run again
    // for each segment of a year without earlier revenue.
    std::optional<common::Decimal> before_span_;
    common::Decimal running_;
};

}  // namespace

// The result can hold fewer entries than the span has segments, so an entry must be matched by its
// own year and quarter, not by its position.
std::vector<MicroQuarterTax> MicroTaxRepository::ReadQuarters(connection::FbConnection& connection, year_month_day from,
                                                              year_month_day to, const common::Decimal& span_base,
                                                              const std::vector<std::string>& probe,
                                                              const SagaClosings& closings,
                                                              const std::vector<MicroQuarterRegime>& quarter_regimes,
                                                              const std::vector<RegimeEvent>& events,
                                                              std::stop_token stop) {
    const auto segments = QuarterSegment::Split(from, to);
    auto caen = ReadCaen(connection, probe, stop);
    const auto first_posting = ReadFirstPosting(connection, stop);
    QuarterWalk walk(connection, closings, quarter_regimes, events, std::move(caen), stop);
    std::vector<MicroQuarterTax> quarters;
    for (const auto& segment : segments) {
        // Runs before the skip below, so the year's start is the first segment of that year in the
        // span even when that segment is left out.
        walk.EnterYear(segment);
        const auto own_rate = OwnRate(closings, segment);
        // Quarters wholly before the first posting have nothing to estimate.
        if (!own_rate && first_posting && segment.to < *first_posting) continue;
        // A single segment is the whole span, whose base Get has already worked out, so the same
        // rows are not read twice.
        const common::Decimal base =
            segments.size() == 1 ? span_base : ReadBase(connection, segment.from, segment.to, stop);
        quarters.push_back(walk.Estimate(segment, own_rate, base));
    }
    return quarters;
}

// Throws on a quarter outside 1 to 4 or a year outside 1 to 9999, before any date is built from
// them.
bool MicroTaxRepository::IsWholeQuarter(std::int32_t year, std::int32_t quarter, year_month_day first,
                                        year_month_day last) {
    if (quarter < 1 || quarter > 4) throw common::ArgumentOutOfRange("quarter", "The quarter must be 1 to 4.");
    if (year < 1 || year > 9999) throw common::ArgumentOutOfRange("year", "The year must be 1 to 9999.");
    // The first month is 3 * quarter - 2: quarter 2 starts in month 4, quarter 4 in month 10.
    const year_month_day start{std::chrono::year{year}, month{static_cast<unsigned>(3 * quarter - 2)}, day{1}};
    const year_month_day next = start + months{3};
    // Compares the day after the last one with the start of the next quarter, which avoids month
    // lengths: 30 June plus a day is 1 July.
    return first == start && sys_days(last) + days{1} == sys_days(next);
}

std::vector<std::int32_t> MicroTaxRepository::DecemberYears(year_month_day first, year_month_day last) {
    std::vector<std::int32_t> years;
    for (int y = static_cast<int>(first.year()); y <= static_cast<int>(last.year()); ++y) {
        const std::chrono::year year{y};
        // One day of December inside the span is enough: 15 December 2024 to 10 January 2025 gives
        // 2024 alone. Years come out ascending, and ReadFxAddBack relies on the first being the
        // earliest.
        if (year / December / 1 <= last && year / December / 31 >= first) years.push_back(y);
    }
    return years;
}

common::Decimal MicroTaxRepository::TurnoverOf(std::span<const MicroRevenueRow> rows) {
    common::Decimal turnover;
    for (const auto& row : rows) {
        // The revenue query gives debit postings a minus sign, so debits on a granted-discount
        // account lower the turnover.
        if (SintezaPnl::IsCifraAfaceriCredit(row.account_code) || SintezaPnl::IsTradeDiscountGranted(row.account_code))
            turnover += row.revenue;
    }
    return turnover;
}

std::optional<year_month_day> MicroTaxRepository::NextProfitEvent(const std::vector<RegimeEvent>* events,
                                                                  year_month_day date) {
    if (events == nullptr) return std::nullopt;
    std::optional<year_month_day> next;
    for (const auto& event : *events) {
        // Strictly after the date, and the earliest such change whatever the list's order: after
        // 30 June, changes on 1 October and 1 July give 1 July, while one on 30 June itself is
        // passed over.
        if (event.regime == TaxRegime::ProfitTax && event.date > date && (!next || event.date < *next))
            next = event.date;
    }
    return next;
}

MicroRateSource MicroTaxRepository::ProfitSource(MicroRegimeSource source) {
    switch (source) {
        case MicroRegimeSource::Event: return MicroRateSource::ProfitTaxByD700;
        case MicroRegimeSource::BeforeFirstEvent: return MicroRateSource::ProfitTaxBeforeD700;
        case MicroRegimeSource::LeftMicroEarlier: return MicroRateSource::LeftMicroEarlier;
        // Takes Flag and whatever else is not listed. Estimate asks only for quarters without a
        // closing rate of their own.
        default: return MicroRateSource::ProfitTaxByFlag;
    }
}

bool MicroTaxRepository::OpenBonusQuarter(std::int32_t year, std::int32_t quarter, bool own_closing,
                                          const std::optional<common::Decimal>& rate_percent) {
    // True for a fourth quarter of 2021 to 2025 that is not closed but has a rate; without a rate
    // there is no tax for a bonus to lower.
    return quarter == 4 && year >= 2021 && year <= 2025 && !own_closing && rate_percent.has_value();
}

std::optional<std::string> MicroTaxRepository::ParseBonusPercent(const std::optional<std::string_view>& text) {
    if (!text || common::IsBlank(*text)) return std::nullopt;
    // The first percentage in the text is taken, and a number without a percent sign gives none.
    const auto match = BonusPercentPattern().Match(*text);
    if (!match) return std::nullopt;
    std::string number = (*match)[1];
    // Unifies the decimal sign and drops the spaces: "10.5 %" becomes "10,5%".
    std::replace(number.begin(), number.end(), '.', ',');
    return number + "%";
}

// The ordinals follow the select list of kRevenueSql. The name comes from a left join, so it can
// be null for an account missing from the chart.
MicroRevenueRow MicroTaxRepository::MapRow(const data::DbRow& row) {
    auto name = DbReaderExtensions::GetStringStrippedOrNull(row, 1);
    return MakeRow(DbReaderExtensions::GetStringTrimmed(row, 0), std::move(name),
                   DbReaderExtensions::GetDecimalLoose(row, 2), DbReaderExtensions::GetDecimalLoose(row, 3),
                   DbReaderExtensions::GetInt32Loose(row, 4));
}

MicroRevenueRow MicroTaxRepository::MakeRow(std::string account_code, std::optional<std::string> account_name,
                                            common::Decimal revenue, common::Decimal closing, std::int32_t marker) {
    // The query sets the marker to 1 only for 786 accounts posted in October or later; other
    // accounts carry 0.
    const bool fourth_quarter = marker == 1;
    // One 786 account can come back as two rows, before and from October. The suffix tells them
    // apart, and stands alone when the account has no name.
    if (account_code.size() >= 3 && account_code.starts_with("786")) {
        const std::string suffix = fourth_quarter ? "(trim. IV)" : "(trim. I–III)";
        account_name = account_name && !account_name->empty() ? *account_name + " " + suffix : suffix;
    }
    MicroRevenueRow result;
    // Has to come before the next line, which moves the account code away.
    result.excluded_from_base = MicroTaxCalculator::IsExcludedFromBase(account_code, fourth_quarter);
    result.account_code = std::move(account_code);
    result.account_name = std::move(account_name);
    result.revenue = std::move(revenue);
    result.closing = std::move(closing);
    return result;
}

}  // namespace tallyvane::repositories
