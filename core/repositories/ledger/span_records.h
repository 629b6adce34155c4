#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyvane::common {
class RecordSpool;
}

namespace tallyvane::repositories {

//! The rows of one statement over a run's days, read once and handed out a
//! period at a time: a run that asks a firm for twelve months reads the
//! ledger lines of the year once instead of once a month. The rows come in
//! the statement's order, which starts with the day, so every period's rows
//! are one run of records, in the order the period's own statement gives
//! them. They are kept as encoded records in a spool: in memory up to a
//! limit, then in a nameless scratch file, so a large firm's year takes the
//! same memory as a small one's. Read-only once loaded; several threads may
//! read one at once.
class SpanRecords {
public:
    //! Records kept in memory before the rest goes to a scratch file. A
    //! firm's run keeps one span a statement it slices (a register of each
    //! cash and bank account, the journals, the ledger lines), all for the
    //! firm's whole run: a large firm's would otherwise hold megabytes each,
    //! and at a megabyte each a large firm still held five for all its run.
    //! Reading one back from the scratch file costs little: it stays in the
    //! system's file cache.
    static constexpr std::size_t kMemoryLimit = 256u << 10;

    explicit SpanRecords(std::size_t memory_limit = kMemoryLimit);
    ~SpanRecords();
    SpanRecords(SpanRecords&&) noexcept;
    SpanRecords& operator=(SpanRecords&&) noexcept;

    //! Adds the record of a row of `day`, after the others. A day before the
    //! last one is a fault of the statement's order: std::logic_error.
    void Append(std::chrono::sys_days day, std::string_view record);
    //! The last row is in: see common::RecordSpool::FinishAppending.
    void FinishAppending();
    //! What the caller keeps beside the rows (a balance before the span, say).
    void SetPreface(std::string preface) { preface_ = std::move(preface); }
    const std::string& Preface() const noexcept { return preface_; }

    std::size_t Count() const noexcept;
    //! The number of records of the days from `from` to `to`, both included.
    std::size_t CountOf(std::chrono::sys_days from, std::chrono::sys_days to) const;
    //! Whether the records went to a scratch file.
    bool Spilled() const noexcept;

    //! The records of the days from `from` to `to`, both included, in order.
    void ForEach(std::chrono::sys_days from, std::chrono::sys_days to,
                 const std::function<void(std::string_view)>& each, std::stop_token stop = {}) const;

private:
    //! The numbers of the first record of the days and of the one after them.
    std::pair<std::size_t, std::size_t> Range(std::chrono::sys_days from, std::chrono::sys_days to) const;

    std::unique_ptr<common::RecordSpool> spool_;
    //! Each day that has rows, with the number of its first record.
    std::vector<std::pair<std::chrono::sys_days, std::size_t>> days_;
    std::string preface_;
};

//! SpanRecords of one kind of row, each row turned into a record and back by
//! its own `Row::Encode` and `Row::Decode`.
template <class Row>
class SpanRows {
public:
    static void Append(SpanRecords& records, std::chrono::sys_days day, const Row& row) {
        records.Append(day, Row::Encode(row));
    }
    static void ForEach(const SpanRecords& records, std::chrono::sys_days from, std::chrono::sys_days to,
                        const std::function<void(Row&&)>& each, std::stop_token stop = {}) {
        records.ForEach(
            from, to, [&](std::string_view record) { each(Row::Decode(record)); }, stop);
    }
    static std::vector<Row> Slice(const SpanRecords& records, std::chrono::sys_days from, std::chrono::sys_days to,
                                  std::stop_token stop = {}) {
        std::vector<Row> rows;
        rows.reserve(records.CountOf(from, to));
        ForEach(
            records, from, to, [&](Row&& row) { rows.push_back(std::move(row)); }, stop);
        return rows;
    }
};

}  // namespace tallyvane::repositories
