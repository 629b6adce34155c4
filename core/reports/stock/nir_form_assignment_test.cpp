/*
 * Checks the labelling of receipt lines against one fixed list of warehouses, and the joined
 * global label by itself. Each table case builds its lines with Line, runs Assign and compares the
 * labels in output order together with both skip counts.
 */
#include "core/reports/stock/nir_form_assignment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/repositories/operations/nir_gestiune.h"

namespace tallyvane::reports {
namespace {

using repositories::NirGestiune;
using repositories::NirRow;
using Labels = std::vector<std::string>;

// Without a third argument the line has no warehouse name, so its account decides the label.
NirRow Line(std::int32_t document, std::optional<std::string> account, std::optional<std::string> warehouse = {}) {
    return NirRow{.document_id = document, .warehouse_name = std::move(warehouse), .stock_account = std::move(account)};
}

Labels LabelsOf(const NirFormAssignment::Result& result) {
    Labels labels;
    // A row left without a name would show as "(null)" in the comparison and not pass for an empty
    // label.
    for (const NirRow& row : result.rows) labels.push_back(row.warehouse_name.value_or("(null)"));
    return labels;
}

// The order matters. Central comes before Secundar and both have account 371 once trimmed, so
// Central must win it. Depozit and Magazin are the two global-value warehouses, and the one with a
// blank name must leave its account 371.9 unmapped.
const std::vector<NirGestiune> kWarehouses = {
    {.cod = "D", .denumire = "Depozit", .stock_account = "371.1", .is_global_valoric = true},
    {.cod = "01", .denumire = "Central", .stock_account = " 371 ", .gestionar = "Ion"},
    {.cod = "02", .denumire = "Secundar", .stock_account = "371"},
    {.cod = "M", .denumire = "Magazin", .stock_account = "371.2", .is_global_valoric = true},
    {.cod = "X", .denumire = "   ", .stock_account = "371.9"},
};

TEST(NirFormAssignmentTest, WhichWarehouseEachLineIsPrintedUnder) {
    const struct {
        const char* what;
        std::vector<NirRow> lines;
        Labels labels;
        std::int32_t skipped_documents = 0;
        std::int32_t skipped_lines = 0;
    } cases[] = {
        {"nothing", {}, {}},
        {"services only make no note", {Line(1, "628"), Line(1, "6022 ")}, {}, 1, 2},
        {"an account written with a blank before it is a stock account", {Line(1, " 371")}, {"Central"}},
        {"a named line keeps its name, trimmed", {Line(1, "371", "  Alt depozit ")}, {"Alt depozit"}},
        {"accounts match ignoring case and blanks; the first warehouse keeps a shared account",
         {Line(1, "371 "), Line(2, "3")},
         {"Central", "Globală"}},
        {"every global-value warehouse prints under one label, in printed order",
         {Line(1, "371.2"), Line(2, "371.1")},
         {"Depozit, Magazin", "Depozit, Magazin"}},
        {"a receipt reaching a global-value warehouse gives its label to its unmapped lines",
         {Line(1, "371.1"), Line(1, "628")},
         {"Depozit, Magazin", "Depozit, Magazin"}},
        {"without such a line the unmapped lines print under Globală",
         {Line(1, "371"), Line(1, "628"), Line(1, "371.9")},
         {"Central", "Globală", "Globală"}},
    };
    // The trace puts the case's description into any failure message, as all cases share the same
    // assertions.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = NirFormAssignment::Assign(c.lines, kWarehouses);
        EXPECT_EQ(LabelsOf(result), c.labels);
        EXPECT_EQ(result.skipped_documents, c.skipped_documents);
        EXPECT_EQ(result.skipped_lines, c.skipped_lines);
    }
}

TEST(NirFormAssignmentTest, TheGlobalLabel) {
    EXPECT_EQ(NirFormAssignment::GlobalLabel(kWarehouses), "Depozit, Magazin");
    const std::vector<NirGestiune> repeated = {{.denumire = "Magazin", .is_global_valoric = true},
                                               {.denumire = " MAGAZIN", .is_global_valoric = true},
                                               {.denumire = "Ăla", .is_global_valoric = true}};
    // The repeated name differs only in case and blanks, so it appears once. "Ăla" comes first
    // although its first byte is above that of "M", which a plain byte comparison would put last.
    EXPECT_EQ(NirFormAssignment::GlobalLabel(repeated), "Ăla, Magazin");
    // A warehouse that is not global-value adds nothing to the label.
    EXPECT_EQ(NirFormAssignment::GlobalLabel(std::vector<NirGestiune>{{.denumire = "Central"}}), "");
}

}  // namespace
}  // namespace tallyvane::reports
