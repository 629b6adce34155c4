/*
 * Checks that a span gives back the right records for a period whether they stay in memory or go
 * to the scratch file. Year builds a small span with gaps and repeated days, and Slice flattens
 * what ForEach hands out into one string to compare. Larger spans of 20,000 lines test the memory
 * held after loading, reading from several threads and stopping.
 */
#include "core/repositories/ledger/span_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/common/operation_canceled.h"
#include "testing/memory/peak_allocation.h"

namespace tallyvane::repositories {
namespace {

using std::chrono::sys_days;

sys_days Day(unsigned month, unsigned day) {
    return sys_days(std::chrono::year{2024} / std::chrono::month{month} / std::chrono::day{day});
}

//! Three records on 31 January, none in February, one on 1 March and two on
//! 31 December: as a statement ordered by date gives a year's lines.
SpanRecords Year(std::size_t memory_limit) {
    // The records get the numbers 0 to 5, and the index three entries: 31 January at 0, 1 March at
    // 3 and 31 December at 4.
    SpanRecords records(memory_limit);
    records.Append(Day(1, 31), "a");
    records.Append(Day(1, 31), "b");
    records.Append(Day(1, 31), std::string(5000, 'c'));
    records.Append(Day(3, 1), "d");
    records.Append(Day(12, 31), "e");
    records.Append(Day(12, 31), "");
    return records;
}

std::string Slice(const SpanRecords& records, sys_days from, sys_days to) {
    std::string joined;
    records.ForEach(from, to, [&](std::string_view record) {
        // The 5000-character record shows as "C" to keep the expected strings short. The bar after
        // each record makes an empty one visible: December's "e" and "" give "e||".
        joined += record.size() > 10 ? std::string("C") : std::string(record);
        joined += '|';
    });
    return joined;
}

TEST(SpanRecordsTest, APeriodGetsTheRecordsOfItsDaysInOrder) {
    struct Case {
        sys_days from, to;
        const char* records;
    };
    // A limit of zero sends even this small span to the scratch file, so the same cases run
    // against both ways of keeping records.
    for (const std::size_t memory_limit : {SpanRecords::kMemoryLimit, std::size_t{0}}) {
        const SpanRecords records = Year(memory_limit);
        EXPECT_EQ(records.Spilled(), memory_limit == 0);
        EXPECT_EQ(records.Count(), 6u);
        for (const Case& c : {Case{Day(1, 1), Day(1, 31), "a|b|C|"}, Case{Day(1, 31), Day(1, 31), "a|b|C|"},
                              Case{Day(2, 1), Day(2, 29), ""},  // a month without lines
                              Case{Day(2, 1), Day(3, 1), "d|"}, Case{Day(3, 2), Day(12, 30), ""},
                              Case{Day(12, 1), Day(12, 31), "e||"}, Case{Day(1, 1), Day(12, 31), "a|b|C|d|e||"},
                              Case{Day(12, 31) + std::chrono::days(1), Day(12, 31) + std::chrono::days(40), ""},
                              Case{Day(3, 1), Day(2, 1), ""}}) {
            SCOPED_TRACE(std::to_string(memory_limit) + " " + c.records);
            EXPECT_EQ(Slice(records, c.from, c.to), c.records);
            // Every record is followed by a bar.
            EXPECT_EQ(records.CountOf(c.from, c.to),
                      static_cast<std::size_t>(std::ranges::count(std::string_view(c.records), '|')));
        }
    }
}

//! A span is kept for the firm's whole run, so past a quarter of a megabyte
//! its records go to the scratch file: 20,000 lines of some 30 bytes each,
//! 600 KB, hold only the days and the spool's marks in memory once loaded.
TEST(SpanRecordsTest, ALoadedSpanHoldsAtMostAQuarterOfAMegabyte) {
    const testing::PeakAllocation allocation;
    SpanRecords records;
    std::size_t bytes = 0;
    // Every line has 30 characters, as the number stays at six digits, so the total is 600,000
    // bytes against a limit of 262,144. Dividing by 2000 puts 2,000 lines on the first day of each
    // month from January to October, in day order.
    for (int i = 0; i < 20000; ++i) {
        const std::string line = "linia contului 4111 nr. " + std::to_string(100000 + i);
        bytes += line.size();
        records.Append(Day(1 + i / 2000, 1), line);
    }
    records.FinishAppending();

    EXPECT_TRUE(records.Spilled()) << bytes << " bytes of records";
    // Measured after FinishAppending and before any reading; the 32 KB allowed is an eighth of the
    // span's memory limit.
    EXPECT_LE(allocation.Held(), 32u << 10);
    std::size_t read = 0;
    records.ForEach(Day(1, 1), Day(12, 31), [&](std::string_view record) { read += record.size(); });
    EXPECT_EQ(read, bytes);
}

TEST(SpanRecordsTest, RowsOutOfDayOrderAreRefused) {
    SpanRecords records;
    records.Append(Day(3, 1), "later");
    // The refused append throws before it touches the index or the spool, so 1 March is still the
    // last day and the next append of that day is accepted.
    EXPECT_THROW(records.Append(Day(2, 28), "earlier"), std::logic_error);
    EXPECT_NO_THROW(records.Append(Day(3, 1), "same day"));
}

TEST(SpanRecordsTest, ThreadsReadOneSpilledSpanAtOnceAndAStopEndsASlice) {
    SpanRecords records(0);
    for (int i = 0; i < 20000; ++i) records.Append(Day(1 + i / 2000, 1), "line " + std::to_string(i));
    records.SetPreface("opening 10.00");
    // Each thread adds only to its own element, and the counts are read after the joins, so no
    // lock is needed.
    std::vector<std::size_t> counts(4);
    std::vector<std::thread> readers;
    for (std::size_t t = 0; t < counts.size(); ++t) {
        readers.emplace_back([&, t] {
            // The lines fall on the first day of the months 1 to 10, so ending at day 28 loses
            // none, and November and December are empty slices.
            for (unsigned month = 1; month <= 12; ++month) {
                records.ForEach(Day(month, 1), Day(month, 28), [&](std::string_view record) {
                    if (record.starts_with("line ")) ++counts[t];
                });
            }
        });
    }
    for (auto& reader : readers) reader.join();
    for (const std::size_t count : counts) EXPECT_EQ(count, 20000u);
    EXPECT_EQ(records.Preface(), "opening 10.00");

    std::stop_source stop;
    // The stop is requested before the slice begins, so ForEach throws at its first check, before
    // it hands out a record.
    stop.request_stop();
    EXPECT_THROW(records.ForEach(
                     Day(1, 1), Day(12, 31), [](std::string_view) {}, stop.get_token()),
                 common::OperationCanceled);
}

}  // namespace
}  // namespace tallyvane::repositories
