#pragma once

// How the VAT journals read a firm's documents once for a run of several
// periods and take each period's from that one read.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/db_parameters.h"
#include "core/data/db_reader.h"
#include "core/data/db_value.h"
#include "core/models/firm_info.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/span_lines_query.h"
#include "core/repositories/tax/record_fields.h"

namespace tallyvane::repositories::vat_journal {

//! One row of a journal statement read over the run's days, with what
//! decides the periods that keep it: the document's day, whether the
//! statement keeps it in periods after that day too (a document under VAT
//! on receipt), and the day its journal was locked at, where the statement
//! leaves out documents locked before the period.
template <class Row>
struct SpanRow {
    data::DbDateTime date;  //!< the document's day, as SpanRecords files the row
    bool carried = false;
    std::optional<std::chrono::year_month_day> lock;
    Row row;

    static std::string Encode(const SpanRow& spanned) {
        FieldWriter record;
        record(static_cast<std::int64_t>(spanned.date.time_since_epoch().count()));
        record(spanned.carried);
        record(spanned.lock);
        record(std::optional<std::string>(Row::Encode(spanned.row)));
        return record.Record();
    }
    static SpanRow Decode(std::string_view record) {
        FieldReader fields(record);
        SpanRow spanned;
        std::int64_t microseconds = 0;
        std::optional<std::string> row;
        fields(microseconds);
        fields(spanned.carried);
        fields(spanned.lock);
        fields(row);
        spanned.date = data::DbDateTime(std::chrono::microseconds(microseconds));
        spanned.row = Row::Decode(row.value_or(std::string()));
        return spanned;
    }
};

//! The SpanRow of a document, under its `invoice_date`: `carried` into the
//! periods after that day or not, locked on `lock` or not.
template <class Row>
SpanRow<Row> Dated(Row document, bool carried, std::optional<std::chrono::year_month_day> lock = std::nullopt) {
    SpanRow<Row> spanned;
    spanned.date = data::Midnight(document.invoice_date);
    spanned.carried = carried;
    spanned.lock = lock;
    spanned.row = std::move(document);
    return spanned;
}

//! A map that files the row `map` makes under the document's day, which
//! the statement reads at ordinal `day`: for the groups of a document's
//! lines, which are attached to their document by id.
template <class Row>
auto ByDay(Row (*map)(const data::DbRow&), int day) {
    return [map, day](const data::DbRow& row) {
        SpanRow<Row> spanned;
        spanned.date = row.GetDateTime(day);
        spanned.row = map(row);
        return spanned;
    };
}

//! One statement of a journal over documents, in its two forms.
template <class Row>
struct DocumentStatement {
    const char* key;  //!< names the statement's run read in the firm's cache
    //! The period's own read and what makes its rows.
    std::string_view period_sql;
    Row (*map)(const data::DbRow&);
    //! The same read over the run's days, ordered by the document's day
    //! first, with what its SpanRow needs among its columns.
    std::string_view run_sql;
    std::function<SpanRow<Row>(const data::DbRow&)> span_map;
    //! The statement's parameters for a span of days.
    data::DbParameters (*parameters)(std::chrono::year_month_day, std::chrono::year_month_day);
};

//! Whether a period is answered from one read of the run's days.
inline bool SlicesPeriod(const BalanceAggregateCache* cache, std::chrono::year_month_day from,
                         std::chrono::year_month_day to) {
    return cache != nullptr && cache->SlicesLines(from, to);
}

//! The rows of the run's read that the period [from, to] keeps, in the
//! read's order: those of its days, those carried from before it, none
//! locked before its first day.
template <class Row>
std::vector<Row> KeptIn(const SpanRecords& records, std::chrono::year_month_day from, std::chrono::year_month_day to,
                        std::stop_token stop) {
    std::vector<Row> rows;
    SpanRows<SpanRow<Row>>::ForEach(
        records, std::chrono::sys_days::min(), std::chrono::sys_days(to),
        [&](SpanRow<Row>&& spanned) {
            const std::chrono::sys_days day = SpanDayOf(spanned.date);
            if (day < std::chrono::sys_days(from) && !spanned.carried) return;
            if (spanned.lock && *spanned.lock < from) return;
            rows.push_back(std::move(spanned.row));
        },
        stop);
    return rows;
}

//! Every row of the run's read from `first` to `to`, in the read's order:
//! the groups of the documents a period keeps, which are attached to them
//! by id and so need no other filter.
template <class Row>
std::vector<Row> AllIn(const SpanRecords& records, std::chrono::year_month_day first, std::chrono::year_month_day to,
                       std::stop_token stop) {
    std::vector<Row> rows;
    SpanRows<SpanRow<Row>>::ForEach(
        records, std::chrono::sys_days(first), std::chrono::sys_days(to),
        [&](SpanRow<Row>&& spanned) { rows.push_back(std::move(spanned.row)); }, stop);
    return rows;
}

//! The statement's rows over the run's days, read once per firm and
//! statement through the cache.
template <class Row>
std::shared_ptr<const SpanRecords> RunRead(const DocumentStatement<Row>& statement,
                                           connection::FbConnection& connection, const models::FirmInfo& firm,
                                           BalanceAggregateCache& cache, std::stop_token stop) {
    const BalanceAggregateCache::RunSpan& run = *cache.Span();
    return cache.GetOrLoadSpanLines(
        {.firm = firm.IdentityKey(), .statement = statement.key},
        [&] {
            return ReadSpanRecords<SpanRow<Row>>(connection, statement.run_sql, statement.span_map,
                                                 statement.parameters(run.from, run.to), stop);
        },
        stop);
}

//! The period's rows of the statement: with the firm's cache of a run of
//! several periods, those the period keeps of the statement's run read,
//! else the period's own read.
template <class Row>
std::vector<Row> PeriodRows(const DocumentStatement<Row>& statement, connection::FbConnection& connection,
                            const models::FirmInfo& firm, std::chrono::year_month_day from,
                            std::chrono::year_month_day to, BalanceAggregateCache* cache, std::stop_token stop) {
    if (!SlicesPeriod(cache, from, to))
        return data::DbReader::Query(connection, statement.period_sql, statement.map, statement.parameters(from, to),
                                     stop);
    return KeptIn<Row>(*RunRead(statement, connection, firm, *cache, stop), from, to, stop);
}

//! The groups of the statement's run read of the days from `first` to
//! `to`: with `first` the day of the earliest document a period keeps,
//! every group that period's documents can have.
template <class Row>
std::vector<Row> RunGroups(const DocumentStatement<Row>& statement, connection::FbConnection& connection,
                           const models::FirmInfo& firm, std::chrono::year_month_day first,
                           std::chrono::year_month_day to, BalanceAggregateCache& cache, std::stop_token stop) {
    return AllIn<Row>(*RunRead(statement, connection, firm, cache, stop), first, to, stop);
}

}  // namespace tallyvane::repositories::vat_journal
