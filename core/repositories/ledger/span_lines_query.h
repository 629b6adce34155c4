#pragma once

#include <chrono>
#include <stop_token>
#include <string_view>

#include "core/data/db_reader.h"
#include "core/data/db_value.h"
#include "core/repositories/ledger/span_records.h"

namespace tallyvane::repositories {

//! The day of a ledger date, as SpanRecords files its rows.
inline std::chrono::sys_days SpanDayOf(const data::DbDateTime& moment) {
    return std::chrono::sys_days(std::chrono::floor<std::chrono::days>(moment).time_since_epoch());
}

//! Runs a statement over a run's days and keeps each row `map` makes, as it
//! arrives, under the day its `date` member names: the statement must order
//! its rows by that date first.
template <class Row, class Map>
SpanRecords ReadSpanRecords(connection::FbConnection& connection, std::string_view sql, Map map,
                            const data::DbParameters& parameters, std::stop_token stop) {
    struct Sink {
        Map* map;
        SpanRecords records;
        static void Take(void* self, const data::DbRow& row) {
            auto* sink = static_cast<Sink*>(self);
            const Row mapped = (*sink->map)(row);
            SpanRows<Row>::Append(sink->records, SpanDayOf(mapped.date), mapped);
        }
    } sink{&map, SpanRecords()};
    data::DbReader::Execute(connection, sql, parameters, std::move(stop), &Sink::Take, &sink, false);
    sink.records.FinishAppending();
    return std::move(sink.records);
}

}  // namespace tallyvane::repositories
