/*
 * Builds three firm databases, with all, none and some of the optional tables, and checks that
 * reading each one reports exactly its own set. The tables a firm gets are chosen by flags in the
 * fixture data, and the test looks the firms up by their index there, so the order in which
 * Books() fills them matters.
 */
#include "core/repositories/operations/optional_tables.h"

#include <gtest/gtest.h>

#include "core/connection/firm_connection_lease.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

testing::SagaInstallationData Books() {
    testing::SagaInstallationData data;
    data.people = {{1, "", "Supervizor"}};
    for (int id = 1; id <= 3; ++id) {
        testing::SagaFirm firm;
        firm.id = id;
        firm.code = "000" + std::to_string(id);
        firm.name = "Firma " + firm.code;
        firm.cif = "1000000" + std::to_string(id);
        data.firms.push_back(firm);
    }
    // The first firm keeps the fixture's default flags, which the test takes to mean all five
    // tables; this one has none.
    data.firms[1].tables = {false, false, false, false, false};
    // A mix with gaps: masks shifted by one bit either way would fail the checks on this firm.
    data.firms[2].tables = {.export_sales = false,
                            .currency_purchases = true,
                            .associated_purchases = false,
                            .revaluations = false,
                            .formulas = true};
    return data;
}

TEST(OptionalTablesTest, TellsWhichTablesAFirmDatabaseHas) {
    const testing::SagaFixture saga(Books());
    test::TestConnectionProvider provider;
    // The lease ends when the lambda returns; the result is a plain value and stays usable without
    // the connection.
    const auto read = [&](std::size_t index) {
        const auto firm = test::FirmOf(saga.Installation(), saga.Installation().data.firms[index]);
        const auto lease = connection::FirmConnectionLease::Acquire(provider, *firm, nullptr, {});
        return OptionalTables::Read(lease.Connection(), {});
    };
    const OptionalTable all[] = {OptionalTable::Export, OptionalTable::Intrd, OptionalTable::IntrariAsoc,
                                 OptionalTable::Dc, OptionalTable::Fb};
    const OptionalTables every = read(0);
    const OptionalTables none = read(1);
    for (const OptionalTable table : all) {
        EXPECT_TRUE(every.Has(table)) << OptionalTables::Name(table);
        EXPECT_FALSE(none.Has(table)) << OptionalTables::Name(table);
    }
    const OptionalTables some = read(2);
    EXPECT_TRUE(some.Has(OptionalTable::Intrd));
    EXPECT_TRUE(some.Has(OptionalTable::Fb));
    EXPECT_FALSE(some.Has(OptionalTable::Export));
    EXPECT_FALSE(some.Has(OptionalTable::IntrariAsoc));
    EXPECT_FALSE(some.Has(OptionalTable::Dc));
}

}  // namespace
}  // namespace tallyvane::repositories
