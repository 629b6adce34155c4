#include "core/reports/framework/report_columns.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tallyvane::reports {
namespace {

struct Line {
    std::string code;
    common::Decimal debit;
    common::Decimal credit;
    bool blocked = false;
};

using Column = ReportColumn<Line>;

Column Code(ColumnUse use = ColumnUse::kEverywhere) {
    return {.id = "Code", .heading = "Cont", .value = [](const Line& l) -> ReportValue { return l.code; }, .use = use};
}
Column Debit(ColumnUse use = ColumnUse::kEverywhere) {
    return {.id = "Debit",
            .heading = "Debit",
            .format = ColumnFormat::kMoney,
            .value = [](const Line& l) -> ReportValue { return l.debit; },
            .use = use};
}
Column Credit(ColumnUse use = ColumnUse::kEverywhere) {
    return {.id = "Credit",
            .heading = "Credit",
            .format = ColumnFormat::kMoney,
            .value = [](const Line& l) -> ReportValue { return l.credit; },
            .use = use};
}

std::vector<std::string_view> Ids(std::span<const PrintedColumn> printed) {
    std::vector<std::string_view> ids;
    for (const PrintedColumn& column : printed) ids.push_back(column.id);
    return ids;
}

TEST(ReportColumns, FilesAndPrintedTableTakeTheirColumnsFromOneDeclaration) {
    const Line line{"401", common::Decimal::Parse("12.50"), common::Decimal::Parse("0.00"), true};
    const ReportColumns<Line> columns({Code(), Debit(ColumnUse::kFiles), Credit(ColumnUse::kPrint)});
    EXPECT_EQ(std::vector<std::string_view>(columns.FileNames().begin(), columns.FileNames().end()),
              (std::vector<std::string_view>{"Code", "Debit"}));
    EXPECT_EQ(columns.FileValues(line), (std::vector<ReportValue>{"401", line.debit}));
    EXPECT_EQ(Ids(columns.Printed()), (std::vector<std::string_view>{"Code", "Credit"}));
    EXPECT_EQ(columns.PrintedValues(line), (std::vector<ReportValue>{"401", line.credit}));
    // A special row's label covers the first columns: their values are neither taken nor given.
    EXPECT_EQ(columns.PrintedValues(line, 1), (std::vector<ReportValue>{ReportValue(), line.credit}));
    EXPECT_EQ(columns.PrintedIndex("Credit"), 1u);
    EXPECT_THROW(columns.PrintedIndex("Debit"), std::out_of_range);
}

TEST(ReportColumns, APrintOrderRearrangesAndGroupsThePrintedColumns) {
    const ReportColumns<Line> columns({Code(), Debit(), Credit()}, {{{}, {"Code"}}, {"Rulaje", {"Credit", "Debit"}}});
    const auto printed = columns.Printed();
    EXPECT_EQ(Ids(printed), (std::vector<std::string_view>{"Code", "Credit", "Debit"}));
    EXPECT_EQ(printed[0].group, "");
    EXPECT_EQ(printed[1].group, "Rulaje");
    EXPECT_EQ(printed[2].format, ColumnFormat::kMoney);
    // The files keep the declaration order.
    EXPECT_EQ(columns.FileNames().back(), "Credit");
}

TEST(ReportColumns, FaultyDeclarationsAreRefused) {
    struct Case {
        const char* name;
        std::function<void()> declare;
    };
    const Case cases[] = {
        {"an id twice",
         [] {
             ReportColumns<Line>({Code(), Code()});
         }},
        {"no value", [] { ReportColumns<Line>({Column{.id = "X"}}); }},
        {"no id", [] { ReportColumns<Line>({Column{.value = [](const Line&) { return ReportValue(); }}}); }},
        {"an unknown printed id",
         [] {
             ReportColumns<Line>({Code()}, {{{}, {"Nope"}}});
         }},
        {"a files-only column printed",
         [] {
             ReportColumns<Line>({Code(ColumnUse::kFiles)}, {{{}, {"Code"}}});
         }},
        {"a column printed twice",
         [] {
             ReportColumns<Line>({Code()}, {{{}, {"Code"}}, {"G", {"Code"}}});
         }},
    };
    for (const Case& c : cases) EXPECT_THROW(c.declare(), std::logic_error) << c.name;
}

}  // namespace
}  // namespace tallyvane::reports
