/*
 * Builds a seeded installation of several firms and reads each firm's database back through raw
 * queries. For each warehouse it works out the held value from the movements in memory and
 * compares it with the sum of the rows that R_GESTIUNE returns, then compares row counts of the
 * warehouse and closing tables with the same in-memory books.
 */
#include "testing/saga/saga_stock_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "testing/saga/raw_firebird_query.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::testing {
namespace {

//! A NUMERIC the engine printed ("-12.50", "3.0000000") in bani.
Bani ToBani(const std::optional<std::string>& text) {
    // A null amount counts as zero, so empty columns can be summed with the rest.
    if (!text) return 0;
    // The sign is set aside before parsing, because the whole part of "-0.50" would otherwise
    // parse as 0 and lose it.
    const bool negative = text->starts_with('-');
    const std::string digits = text->substr(negative ? 1 : 0);
    const auto point = digits.find('.');
    // The added zeros guarantee two digits: "12.5" yields "50" and a number without a point yields
    // "00". Further decimals are cut, not rounded.
    const std::string fraction = (point == std::string::npos ? "" : digits.substr(point + 1)) + "00";
    const Bani bani = std::stoll(digits.substr(0, point)) * 100 + std::stoll(fraction.substr(0, 2));
    return negative ? -bani : bani;
}

// Each warehouse's ledger from Saga's stock-ledger procedure, over all the
// books, opens with nothing and ends on what its stock movements hold; the
// warehouses sit in the table of their kind and the closed months carry
// their fixed-asset flag.
TEST(SagaStockWriter, TheStockLedgerProcedureValuesTheMovementsAsWritten) {
    SagaFixtureOptions options;
    options.seed = 20240101;
    options.firms = 5;
    options.months = 3;
    const SagaFixture saga(options);
    int global_firms = 0;
    for (const SagaFirm& firm : saga.Installation().data.firms) {
        SCOPED_TRACE(firm.name);
        const std::string database = saga.Installation().FirmDatabase(firm).string();
        std::map<std::string, Bani> held;
        for (const SagaStockMovement& movement : firm.stock.movements) {
            // Ten-thousandths times thousandths gives ten-millionths of a leu, and dividing by
            // 100000 leaves bani: 4.0000 times 2.500 is 40000 * 2500 / 100000 = 1000, or 10.00
            // lei. Exits use their recorded value instead of price times quantity.
            held[movement.warehouse] +=
                movement.quantity > 0 ? movement.price * movement.quantity / 100000 : -movement.exit_value;
        }
        std::size_t global_value = 0;
        for (const SagaWarehouse& warehouse : firm.stock.warehouses) {
            global_value += warehouse.global_value ? 1 : 0;
            const auto rows = RawQuery(database,
                                       "SELECT tip_doc, sold_init, intrari, iesiri FROM r_gestiune(DATE '2000-01-01', "
                                       "DATE '2099-12-31', '" +
                                           *warehouse.code + "', " + (warehouse.global_value ? "TRUE" : "FALSE") + ")");
            // A warehouse without movements must give no ledger rows at all, so there is no first
            // row to look at below.
            if (!held.contains(*warehouse.code)) {
                EXPECT_TRUE(rows.empty()) << *warehouse.code;
                continue;
            }
            ASSERT_FALSE(rows.empty()) << *warehouse.code;
            // The first row is the opening balance, and it must be zero because the queried period
            // starts before the books do.
            EXPECT_EQ(TrimEnd(rows[0][0]), "SI");
            EXPECT_EQ(ToBani(rows[0][1]), 0);
            Bani closing = 0;
            for (const RawRow& row : rows) closing += ToBani(row[2]) - ToBani(row[3]);
            EXPECT_EQ(closing, held[*warehouse.code]) << *warehouse.code;
        }
        global_firms += global_value > 0 ? 1 : 0;
        EXPECT_EQ(RawQuery(database, "SELECT COUNT(*) FROM gestiuni_gv")[0][0], std::to_string(global_value));
        EXPECT_EQ(RawQuery(database, "SELECT COUNT(*) FROM gestiuni")[0][0],
                  std::to_string(firm.stock.warehouses.size() - global_value));
        // Flagged rows come from two sources, inserted month closings and updated tax closings, so
        // the expected count is their sum.
        EXPECT_EQ(RawQuery(database, "SELECT COUNT(*) FROM inchideri WHERE inch_mf = 1")[0][0],
                  std::to_string(firm.stock.month_closings.size() + firm.stock.fixed_assets_closed_with_tax.size()));
    }
    // Keeps the test from passing without a single global-value warehouse in the generated data.
    EXPECT_GT(global_firms, 0);
}

}  // namespace
}  // namespace tallyvane::testing
