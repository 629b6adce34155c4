#include "core/common/record_spool.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <string>
#include <vector>

#include "testing/memory/peak_allocation.h"

namespace tallyvane::common {
namespace {

//! Records of every length class: empty, short, a few hundred bytes, and one
//! longer than what a reader takes from the file at once.
std::vector<std::string> SampleRecords() {
    std::vector<std::string> records;
    for (int i = 0; i < 3000; ++i) {
        std::string record = "record " + std::to_string(i);
        if (i % 7 == 0) record.clear();
        if (i % 101 == 0) record.append(300, static_cast<char>('a' + i % 26));
        records.push_back(std::move(record));
    }
    records[1500] = std::string(300'000, 'z');
    return records;
}

TEST(RecordSpoolTest, GivesBackEveryRecordInMemoryAndFromTheScratchFile) {
    const std::vector<std::string> records = SampleRecords();
    struct Case {
        std::size_t memory_limit;
        bool spills;
    };
    for (const Case& c : {Case{64u << 20, false}, Case{100, true}, Case{0, true}}) {
        SCOPED_TRACE(c.memory_limit);
        RecordSpool spool(c.memory_limit);
        for (const std::string& record : records) spool.Append(record);
        EXPECT_EQ(spool.Count(), records.size());
        EXPECT_EQ(spool.Spilled(), c.spills);

        RecordSpool::Reader reader(spool);
        for (std::size_t i = 0; i < records.size(); ++i) ASSERT_EQ(reader.At(i), records[i]) << i;
        // Backwards, and jumps far in both directions, as a page renderer asks.
        for (std::size_t i = records.size(); i-- > 2900;) ASSERT_EQ(reader.At(i), records[i]) << i;
        for (const std::size_t i : {5u, 2999u, 1500u, 1499u, 1501u, 0u, 257u, 256u, 255u, 1u})
            ASSERT_EQ(reader.At(i), records[i]) << i;
        EXPECT_THROW(reader.At(records.size()), std::out_of_range);

        RecordSpool::Reader second(spool);
        EXPECT_EQ(second.At(2998), records[2998]) << "readers keep their own places";
        EXPECT_EQ(reader.At(3), records[3]);
    }
}

//! A spool's memory stays within its bound as the records come, even at the
//! moment they move to the file; once appending is done, a spool in the file
//! keeps none of its records in memory and one in memory no room beyond them.
TEST(RecordSpoolTest, ItsMemoryStaysWithinItsBound) {
    constexpr std::size_t kLimit = RecordSpool::kDefaultMemoryLimit;
    const std::string record(100, 'r');
    for (const std::size_t records : {2'000u, 100'000u}) {  // 0.2 MB in memory, 10 MB spilled
        SCOPED_TRACE(records);
        const testing::PeakAllocation allocation;
        RecordSpool spool(kLimit);
        for (std::size_t i = 0; i < records; ++i) spool.Append(record);
        const std::size_t marks = (records / 256 + 1) * sizeof(std::uint64_t) * 2;
        EXPECT_LE(allocation.Peak(), kLimit + kLimit / 2 + marks);
        spool.FinishAppending();
        EXPECT_EQ(spool.Spilled(), records * record.size() > kLimit);
        EXPECT_LE(allocation.Held(), (spool.Spilled() ? 0 : records * (record.size() + 1)) + marks + 4096);
        RecordSpool::Reader reader(spool);
        EXPECT_EQ(reader.At(records - 1), record);
        spool.Append("after");
        EXPECT_EQ(RecordSpool::Reader(spool).At(records), "after");
    }
}

TEST(RecordSpoolTest, AnEmptySpoolHasNothingToRead) {
    RecordSpool spool;
    RecordSpool::Reader reader(spool);
    EXPECT_EQ(spool.Count(), 0u);
    EXPECT_THROW(reader.At(0), std::out_of_range);
}

}  // namespace
}  // namespace tallyvane::common
