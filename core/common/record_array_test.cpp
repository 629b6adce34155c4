#include "core/common/record_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

#include "testing/memory/peak_allocation.h"

namespace tallyvane::common {
namespace {

struct Line {
    std::uint64_t number = 0;
    std::uint32_t sheet = 0;
    std::uint32_t check = 0;
    friend bool operator==(const Line&, const Line&) = default;
};

Line LineOf(std::size_t i) {
    return Line{
        .number = i, .sheet = static_cast<std::uint32_t>(i % 37), .check = static_cast<std::uint32_t>(i * 7919)};
}

//! Fills the list as account sheets are: the lines come in date order and
//! each goes to the next free place of its sheet, so the numbers set jump
//! between a few dozen runs that grow side by side.
void FillBySheets(Records<Line>& list, std::size_t count) {
    constexpr std::size_t kSheets = 37;
    std::vector<std::size_t> next(kSheets);
    std::size_t start = 0;
    for (std::size_t sheet = 0; sheet < kSheets; ++sheet) {
        next[sheet] = start;
        start += count / kSheets + (sheet < count % kSheets ? 1 : 0);
    }
    list.Resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t place = next[i % kSheets]++;
        list.Set(place, LineOf(place));
    }
}

TEST(RecordArrayTest, GivesBackEveryRecordInMemoryAndFromTheScratchFile) {
    constexpr std::size_t kCount = 20'000;  // 320 KB of records
    struct Case {
        std::size_t memory_limit;
        bool spills;
    };
    for (const Case& c : {Case{64u << 20, false}, Case{RecordArray::kDefaultMemoryLimit, true}, Case{0, true}}) {
        SCOPED_TRACE(c.memory_limit);
        Records<Line> list(c.memory_limit);
        FillBySheets(list, kCount);
        EXPECT_EQ(list.Spilled(), c.spills);
        ASSERT_EQ(list.size(), kCount);
        for (std::size_t i = 0; i < kCount; ++i) ASSERT_EQ(list.At(i), LineOf(i)) << i;
        // Backwards, and jumps far in both directions, as a page renderer asks.
        for (std::size_t i = kCount; i-- > kCount - 3000;) ASSERT_EQ(list.At(i), LineOf(i)) << i;
        for (const std::size_t i : {5u, 19'999u, 10'000u, 9'999u, 0u, 8'193u, 1u}) ASSERT_EQ(list.At(i), LineOf(i));
        EXPECT_THROW((void)list.At(kCount), std::out_of_range);
        EXPECT_THROW(list.Set(kCount, Line{}), std::out_of_range);

        // Set again after reading: the later value holds, also when it is set twice before a read.
        list.Set(7, Line{.number = 1});
        list.Set(7, Line{.number = 2});
        list.Set(kCount - 1, Line{.number = 3});
        EXPECT_EQ(list.At(7).number, 2u);
        EXPECT_EQ(list.At(kCount - 1).number, 3u);
        EXPECT_EQ(list.At(8), LineOf(8));
    }
}

//! A list let shrink and grown again reads its new records as blank, not as
//! what the file held there; records pushed after it spilled come back too.
TEST(RecordArrayTest, RecordsAddedReadAsZeroUntilSet) {
    for (const std::size_t limit : {std::size_t{64u << 20}, std::size_t{0}}) {
        SCOPED_TRACE(limit);
        Records<Line> list(limit);
        FillBySheets(list, 10'000);
        list.Resize(100);
        list.Resize(12'000);
        EXPECT_EQ(list.At(99), LineOf(99));
        EXPECT_EQ(list.At(100), Line{});
        EXPECT_EQ(list.At(9'999), Line{});
        EXPECT_EQ(list.At(11'999), Line{});
        for (std::size_t i = 12'000; i < 15'000; ++i) list.PushBack(LineOf(i));
        EXPECT_EQ(list.At(14'999), LineOf(14'999));
        EXPECT_EQ(list.At(11'999), Line{});
    }
}

//! A large firm's year of account sheets: the list's memory stays a write
//! buffer and a read window, however many records it holds, also while it
//! grows one record at a time.
TEST(RecordArrayTest, ItsMemoryStaysWithinItsBound) {
    constexpr std::size_t kLimit = RecordArray::kDefaultMemoryLimit;
    constexpr std::size_t kBound = kLimit * 2 + RecordArray::kWriteBuffer + RecordArray::kReadWindow;
    for (const std::size_t count : {5'000u, 400'000u}) {  // 80 KB in memory, 6.4 MB spilled
        SCOPED_TRACE(count);
        const testing::PeakAllocation allocation;
        Records<Line> placed;
        FillBySheets(placed, count);
        Records<Line> pushed;
        for (std::size_t i = 0; i < count; ++i) pushed.PushBack(LineOf(i));
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(placed.At(i), pushed.At(i)) << i;
        EXPECT_EQ(placed.Spilled(), count * sizeof(Line) > kLimit);
        EXPECT_LE(allocation.Peak(), 2 * kBound);
        EXPECT_LE(placed.Bytes(), kBound);
    }
}

TEST(RecordArrayTest, SeveralThreadsReadASpilledListAtOnce) {
    constexpr std::size_t kCount = 50'000;
    Records<Line> list(0);
    FillBySheets(list, kCount);
    std::vector<std::thread> readers;
    std::vector<int> wrong(4);
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            for (std::size_t i = static_cast<std::size_t>(t); i < kCount; i += 3)
                if (!(list.At(i) == LineOf(i))) ++wrong[static_cast<std::size_t>(t)];
        });
    }
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace tallyvane::common
