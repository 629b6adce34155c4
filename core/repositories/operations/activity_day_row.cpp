/*
 * Flattens an operator's day and its label into the texts and numbers of one exported line.
 */
#include "core/repositories/operations/activity_day_row.h"

#include "core/common/ro_culture.h"
#include "core/repositories/operations/activity_format.h"
#include "core/repositories/operations/activity_user_day.h"
#include "core/repositories/operations/activity_user_label.h"

namespace tallyvane::repositories {

ActivityDayRow ActivityDayRow::From(const ActivityUserDay& day, const ActivityUserLabel& label) {
    // Taken once, so that both forms of the working time below start from the same duration.
    const auto counted = day.Counted();
    // Write times are floored to the second, not rounded: 08:05:09.9 shows as 08:05:09. Designated
    // initializers must follow the declaration order of the members, so reordering the struct
    // means reordering this list.
    return {
        .data = day.date,
        .utilizator = label.label,
        .cod = label.code,
        .prima_scriere =
            common::RoCulture::Format(std::chrono::floor<std::chrono::seconds>(day.FirstWrite()), "HH:mm:ss"),
        .ultima_scriere =
            common::RoCulture::Format(std::chrono::floor<std::chrono::seconds>(day.LastWrite()), "HH:mm:ss"),
        .sesiuni = static_cast<std::int32_t>(day.sessions.size()),
        .ore = ActivityFormat::HoursMinutes(counted),
        .ore_zecimal = ActivityFormat::DecimalHours(counted),
        .operatii = day.counts.Total(),
        .adaugari = day.counts.adaugari,
        .modificari = day.counts.modificari,
        .stergeri = day.counts.stergeri,
        .validari_devalidari = day.counts.validari,
        .declaratii = day.counts.declaratii,
        .altele = day.counts.altele,
    };
}

}  // namespace tallyvane::repositories
