/*
 * Turns one firm's logged writes for a period into the tables its activity report shows, and
 * serialises them as JSON. Build drives the flow: GapOf picks the session gap, the sessionizer
 * groups the writes into operator days, and labels, operator months, firm months, day rows and
 * footnotes follow in that order. The later steps find labels through the binary search in
 * LabelOf, so the label list has to be complete and sorted before they run. The totals and
 * WriteJson only read the finished model, while TakeSummary takes its labels and days away and so
 * belongs after any read that needs them.
 */
#include "core/reports/closing/firm_activity_model.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "core/common/json_writer.h"
#include "core/models/activity_session_gap.h"
#include "core/models/firm_descriptor.h"
#include "core/reports/closing/activity_aggregates.h"
#include "core/reports/closing/activity_day_columns.h"
#include "core/reports/closing/activity_sessionizer.h"
#include "core/reports/closing/activity_texts.h"
#include "core/reports/closing/activity_user_labels.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/synthesis/sinteza_identity.h"
#include "core/repositories/operations/activity_format.h"

namespace tallyvane::reports {

using repositories::ActivityFormat;
using repositories::ActivityUserDay;
using repositories::ActivityUserLabel;
using repositories::NoteCountMonth;

namespace {

// Missing counts and a month without an entry both give null; if a month occurs twice, the first
// entry wins. The pointer leads into the caller's vector, so it is good only while that vector is
// neither changed nor moved.
const NoteCountMonth* CountOf(const std::optional<std::vector<NoteCountMonth>>& counts, std::int32_t year,
                              std::int32_t month) {
    if (!counts) return nullptr;
    const auto found = std::find_if(counts->begin(), counts->end(),
                                    [&](const NoteCountMonth& m) { return m.year == year && m.month == month; });
    return found == counts->end() ? nullptr : &*found;
}

}  // namespace

std::int32_t FirmActivityModel::GapOf(const ReportRequest& request) {
    const auto setting = request.options.Number(models::ActivitySessionGap::kSettingName);
    // The range check comes before the cast, so a value too large for 32 bits is never narrowed
    // into something that looks like a choice. Within 0 to 1440 IsChoice still decides: 45 is in
    // range but refused, and the default of 30 is returned.
    if (setting && *setting >= 0 && *setting <= 24 * 60 &&
        models::ActivitySessionGap::IsChoice(static_cast<std::int32_t>(*setting))) {
        return static_cast<std::int32_t>(*setting);
    }
    return models::ActivitySessionGap::kDefaultMinutes;
}

std::vector<std::chrono::year_month> FirmActivityModel::MonthsWithin(std::chrono::year_month_day from,
                                                                     std::chrono::year_month_day to) {
    std::vector<std::chrono::year_month> months;
    const std::chrono::year_month last = to.year() / to.month();
    // Comparing year and month without the day keeps the partly covered months at both ends: 15
    // January to 10 March 2024 gives January, February and March. The step carries over from
    // December into the next year, and a start month after the end month gives an empty list.
    for (std::chrono::year_month month = from.year() / from.month(); month <= last; month += std::chrono::months{1}) {
        months.push_back(month);
    }
    return months;
}

repositories::ActivityDayRow FirmActivityModel::ToRow(const ActivityUserDay& day, const ActivityUserLabel& label) {
    return repositories::ActivityDayRow::From(day, label);
}

FirmActivityModel FirmActivityModel::Build(const ReportRequest& request,
                                           std::vector<repositories::ActivityOperation> operations,
                                           const repositories::ActivityOperatorMap* operators,
                                           std::optional<std::vector<NoteCountMonth>> note_counts,
                                           bool partida_simpla) {
    // The gap is settled once here, because the sessions, the footnotes and the JSON have to quote
    // the same value.
    FirmActivityModel model{.request = request, .gap_minutes = GapOf(request), .partida_simpla = partida_simpla};
    model.days = ActivitySessionizer::Build(std::move(operations), model.gap_minutes);
    for (const ActivityUserDay& day : model.days) {
        // The days come grouped by operator code, so a look at the last label is enough to get one
        // label per code. If they were not in code order, a code could be labelled twice and the
        // search in LabelOf would no longer work.
        if (model.users.empty() || model.users.back().code != day.user_code) {
            model.users.push_back(ActivityUserLabels::For(day.user_code, operators));
        }
    }
    for (ActivityAggregates::UserMonth& line : ActivityAggregates::ByUserMonth(model.days)) {
        model.user_months.push_back(ActivityUserMonthLine{.year = line.year,
                                                          .month = line.month,
                                                          .user = model.LabelOf(line.user_code),
                                                          .active_days = line.active_days,
                                                          .sessions = line.sessions,
                                                          .worked = line.worked,
                                                          .counts = line.counts});
    }
    // Walking the period's months, not the operator months, gives a month without writes its own
    // line with zero hours and zero active operators.
    for (const std::chrono::year_month month : MonthsWithin(request.from, request.to)) {
        ActivityMonthLine line{.year = int{month.year()}, .month = static_cast<std::int32_t>(unsigned{month.month()})};
        for (const ActivityUserMonthLine& user_month : model.user_months) {
            // An operator has one line per calendar month, so counting the matches counts distinct
            // operators. One with 90 minutes and one with 0 make a month of 90 minutes and two
            // active operators.
            if (user_month.year != line.year || user_month.month != line.month) continue;
            line.person_hours += user_month.worked;
            ++line.active_users;
        }
        // Zero and none mean different things here: a double-entry firm gets 0 when the register
        // has no entry for the month, while a single-entry firm keeps both fields unset.
        if (!partida_simpla) {
            const NoteCountMonth* count = CountOf(note_counts, line.year, line.month);
            line.notes = count ? count->notes : 0;
            line.lines = count ? count->lines : 0;
        }
        model.months.push_back(line);
    }
    model.rows.reserve(model.days.size());
    for (const ActivityUserDay& day : model.days) model.rows.push_back(ToRow(day, model.LabelOf(day.user_code)));
    // A period without writes has no labels, so both flags come out false.
    const bool any_unknown = std::any_of(model.users.begin(), model.users.end(),
                                         [](const ActivityUserLabel& label) { return !label.KeyedByInstall(); });
    const bool any_unread = std::any_of(model.users.begin(), model.users.end(),
                                        [](const ActivityUserLabel& label) { return label.name_unread; });
    model.footnotes = ActivityTexts::FirmNotes(model.gap_minutes, partida_simpla, any_unknown, any_unread);
    // Moved only at this point, since the month loop above still reads the counts through CountOf.
    model.note_counts = std::move(note_counts);
    return model;
}

const ActivityUserLabel& FirmActivityModel::LabelOf(std::string_view code) const {
    // Codes compare as text, so "10" sorts before "2", and the label list must be in that same
    // order. The search stops at the first code not below the one sought, which may be another
    // code, hence the equality check before the reference is returned.
    const auto found =
        std::lower_bound(users.begin(), users.end(), code,
                         [](const ActivityUserLabel& label, std::string_view c) { return label.code < c; });
    if (found == users.end() || found->code != code) {
        throw std::out_of_range("No activity label for operator '" + std::string(code) + "'.");
    }
    return *found;
}

std::chrono::minutes FirmActivityModel::TotalPersonHours() const {
    std::chrono::minutes total{0};
    for (const ActivityMonthLine& month : months) total += month.person_hours;
    return total;
}

std::optional<std::int64_t> FirmActivityModel::TotalNotes() const {
    // The flag decides, not the months: a double-entry firm without any counts totals 0, not none.
    // The sum is 64-bit although each month's count is 32-bit.
    if (partida_simpla) return std::nullopt;
    std::int64_t total = 0;
    for (const ActivityMonthLine& month : months) total += month.notes.value_or(0);
    return total;
}

std::optional<std::int64_t> FirmActivityModel::TotalLines() const {
    if (partida_simpla) return std::nullopt;
    std::int64_t total = 0;
    for (const ActivityMonthLine& month : months) total += month.lines.value_or(0);
    return total;
}

repositories::FirmActivitySummary FirmActivityModel::TakeSummary() {
    std::optional<std::vector<NoteCountMonth>> counts;
    // The counts are copied, not moved. A double-entry firm without counts hands on an empty list,
    // so an unset list in the summary always means single entry.
    if (!partida_simpla) counts = note_counts.value_or(std::vector<NoteCountMonth>{});
    // After this move LabelOf can no longer serve the model. WriteJson does not depend on the
    // moved members, as it reads the months, the operator months and the rows.
    return repositories::FirmActivitySummary{.from = request.from,
                                             .to = request.to,
                                             .gap_minutes = gap_minutes,
                                             .is_partida_simpla = partida_simpla,
                                             .users = std::move(users),
                                             .days = std::move(days),
                                             .note_counts = std::move(counts)};
}

void FirmActivityModel::WriteJson(common::JsonWriter& writer) const {
    // Writing null instead of skipping the member gives the month objects the same members for
    // both kinds of firm.
    const auto optional_int = [&writer](const std::optional<std::int32_t>& value) {
        if (value) {
            writer.Int(*value);
        } else {
            writer.Null();
        }
    };
    writer.BeginObject();
    writer.Name("Firm");
    // The request must carry a firm by now, because the pointer is dereferenced here.
    ReportJson::WriteFirm(writer, SintezaIdentity::PrintableFirm(*request.firm));
    writer.Name("Period");
    ReportJson::WritePeriod(writer, models::PeriodFromTo{request.from, request.to});
    writer.Name("SesiuneMinute");
    writer.Int(gap_minutes);
    writer.Name("Note");
    writer.BeginArray();
    for (const std::string& note : footnotes) writer.String(note);
    writer.EndArray();
    writer.Name("Luni");
    writer.BeginArray();
    for (const ActivityMonthLine& month : months) {
        writer.BeginObject();
        writer.Name("An");
        writer.Int(month.year);
        writer.Name("Luna");
        writer.Int(month.month);
        writer.Name("OreOm");
        // Durations leave as decimal hours, so 90 minutes become 1.5.
        writer.Number(ActivityFormat::DecimalHours(month.person_hours));
        writer.Name("NoteDocumente");
        optional_int(month.notes);
        writer.Name("RanduriDocumente");
        optional_int(month.lines);
        writer.Name("UtilizatoriActivi");
        writer.Int(month.active_users);
        writer.EndObject();
    }
    writer.EndArray();
    writer.Name("UtilizatoriPeLuni");
    writer.BeginArray();
    for (const ActivityUserMonthLine& line : user_months) {
        writer.BeginObject();
        writer.Name("An");
        writer.Int(line.year);
        writer.Name("Luna");
        writer.Int(line.month);
        writer.Name("Cod");
        // The code is written beside the label because the label's wording depends on whether the
        // operator's name was found, while the code stays a stable key.
        writer.String(line.user.code);
        writer.Name("Utilizator");
        writer.String(line.user.label);
        writer.Name("CodCunoscut");
        writer.Bool(line.user.is_known);
        writer.Name("ZileActive");
        writer.Int(line.active_days);
        writer.Name("Sesiuni");
        writer.Int(line.sessions);
        writer.Name("Ore");
        writer.Number(ActivityFormat::DecimalHours(line.worked));
        writer.Name("Operatii");
        writer.Int(line.counts.Total());
        writer.EndObject();
    }
    writer.EndArray();
    writer.Name("Rows");
    ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(ActivityDayColumns::Columns(),
                                                           std::span<const repositories::ActivityDayRow>(rows)));
    writer.EndObject();
}

}  // namespace tallyvane::reports
