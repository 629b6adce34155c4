/*
 * Checks the store of journal lines: day sums and printed order, the longest account codes,
 * reading back from memory or scratch file, and the memory held while a large month is added. The
 * lines are made by hand and go in through Append(); the results are read through the day list,
 * PrintedAt() and Reader.
 */
#include "core/reports/ledger/registru_jurnal_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/allocator_tuning.h"
#include "testing/ledger/ledger_test_files.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using common::Decimal;
using repositories::RegistruJurnalRow;
using Text = std::optional<std::string>;

Decimal Lei(const char* text) { return Decimal::Parse(text); }

RegistruJurnalRow Line(year_month_day day, Text debit, Text credit, const char* amount) {
    return RegistruJurnalRow{.date = data::Midnight(day),
                             .debit_account = std::move(debit),
                             .credit_account = std::move(credit),
                             .debit = Lei(amount),
                             .credit = Lei(amount)};
}

TEST(RegistruJurnalLinesTest, DaysCloseWithTheirSubtotalsInPrintedOrder) {
    RegistruJurnalLines lines;
    lines.Append(Line(year{2024} / 3 / 4, "371", "401", "250.00"));
    lines.Append(Line(year{2024} / 3 / 4, "8035", "", "70.00"));
    lines.Append(Line(year{2024} / 3 / 5, "401", "5121", "100.00"));
    RegistruJurnalRow late = Line(year{2024} / 3 / 31, "4111", "707", "9.99");
    late.date += hours(15);  // a time of day stays within its day
    lines.Append(late);

    ASSERT_EQ(lines.Days().size(), 3u);
    EXPECT_EQ(lines.Days()[0].date, year{2024} / 3 / 4);
    EXPECT_EQ(lines.Days()[0].debit, Lei("320.00"));
    EXPECT_EQ(lines.Days()[0].credit, Lei("320.00"));
    EXPECT_EQ(lines.Days()[2].count, 1u);
    EXPECT_EQ(lines.Debit(), Lei("429.99"));
    const std::vector<std::pair<bool, std::size_t>> expected = {{false, 0}, {false, 1}, {true, 0}, {false, 2},
                                                                {true, 1},  {false, 3}, {true, 2}};
    ASSERT_EQ(lines.PrintedCount(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto item = lines.PrintedAt(i);
        EXPECT_EQ(std::pair(item.subtotal, item.index), expected[i]) << i;
    }
    // Seven printed rows are numbered 0 to 6, so 7 is the first number refused.
    EXPECT_THROW(lines.PrintedAt(expected.size()), std::out_of_range);
    EXPECT_EQ(RegistruJurnalLines().PrintedCount(), 0u);
}

TEST(RegistruJurnalLinesTest, TheLongestCodesOfEachSideTrimmedAndOnceEach) {
    RegistruJurnalLines lines;
    const year_month_day day = year{2024} / 3 / 4;
    for (const char* debit : {"401", "4111.00001      ", "5121", "4111.00001", "371.1", "401.000123", "6", "4426.01"})
        lines.Append(Line(day, debit, std::nullopt, "1.00"));
    lines.Append(Line(day, std::nullopt, "  707  ", "1.00"));
    EXPECT_EQ(lines.LongestDebitAccounts(), (std::vector<std::string>{"4111.00001", "401.000123", "4426.01", "371.1"}));
    EXPECT_EQ(lines.LongestCreditAccounts(), std::vector<std::string>{"707"});
}

TEST(RegistruJurnalLinesTest, LinesComeBackAsTheyWentInAlsoFromTheScratchFile) {
    RegistruJurnalLines lines(4096);  // a small memory: the spool moves to its scratch file
    std::vector<RegistruJurnalRow> written;
    for (int i = 0; i < 2000; ++i) {
        RegistruJurnalRow line = Line(year{2024} / 3 / (1 + i % 28), "  401.01  ", std::nullopt, "12.30");
        // Null, empty and padded texts alternate, so the record has to tell null from empty and
        // keep blanks, quotes and line breaks; the description's changing length gives records of
        // different sizes.
        line.document_number = i % 3 == 0 ? Text() : Text("  D " + std::to_string(i) + "  ");
        line.description = i % 5 == 0 ? Text("") : Text("Plată ţ;\"\r\n" + std::string(i % 300, 'x'));
        line.credit = Decimal();
        line.entry_type = i % 2 ? Text("N") : Text();
        lines.Append(line);
        written.push_back(line);
    }
    RegistruJurnalLines::Reader reader(lines);
    for (std::size_t i = 0; i < written.size(); ++i) ASSERT_EQ(reader.At(i), written[i]) << i;
    EXPECT_EQ(reader.At(7), written[7]) << "and back again";
    EXPECT_EQ(reader.At(7).debit.Scale(), 2) << "the amounts keep their scale";
}

//! A large firm's month of journal lines, some megabytes, is kept in a few
//! hundred kilobytes, also while the lines come: every worker of a run fills
//! one at once.
TEST(RegistruJurnalLinesTest, ALargeMonthHoldsAFewHundredKilobytesOfItsLines) {
    const std::size_t before = platform::AllocatedBytes();
    // The peak is sampled after every line, since a buffer that grew and was released before the
    // end would not show in a single last reading.
    std::size_t most = 0;
    RegistruJurnalLines lines;
    RegistruJurnalRow line = Line(year{2024} / 3 / 1, "4111.00001", "707", "1234.56");
    line.description = Text("Factura fiscală de vânzare mărfuri, client " + std::string(40, 'c'));
    for (int i = 0; i < 40'000; ++i) {  // 6 MB of records
        // 1500 lines a day: the last index, 39,999, gives 26, so the dates run from the 1st to the
        // 27th and make 27 days.
        line.date = data::Midnight(year{2024} / 3 / (1 + i / 1500));
        line.document_number = Text("FV " + std::to_string(i));
        lines.Append(line);
        most = std::max(most, platform::AllocatedBytes() - before);
    }
    // 512u << 10 is 524,288 bytes, well below the size of the records.
    EXPECT_LE(most, 512u << 10);
    RegistruJurnalLines::Reader reader(lines);
    EXPECT_EQ(reader.At(39'999).document_number, Text("FV 39999"));
    EXPECT_EQ(lines.Days().size(), 27u);
}

}  // namespace
}  // namespace tallyvane::reports
