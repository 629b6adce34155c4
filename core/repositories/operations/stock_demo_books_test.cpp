// The stock and trade readers over the generated demo books of both kinds
// of firm (double entry and single entry, warehouses kept by quantity and
// at global value): what they read agrees with what the fixture wrote.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/repositories/operations/aprovizionari_repository.h"
#include "core/repositories/operations/bon_consum_repository.h"
#include "core/repositories/operations/gestiune_zilnic_repository.h"
#include "core/repositories/operations/nir_repository.h"
#include "core/repositories/operations/vanzari_repository.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using std::chrono::year_month_day;
using test::Ymd;
using testing::Bani;
using testing::SagaFirm;

// Bani are hundredths of a leu: 12345 becomes 123.45.
Decimal Lei(Bani bani) { return Decimal::FromScaled(bani, 2); }

// Both ends count, so a document dated on the last day of the span is inside it.
bool In(year_month_day date, year_month_day from, year_month_day to) { return from <= date && date <= to; }

//! What a warehouse's stock movements are worth: entries at price ×
//! quantity, less exits at their value, in bani (the fixture keeps both exact).
Bani ValueOf(const testing::SagaStockMovement& movement) {
    // A quantity that is not above zero makes the movement an exit, whose worth comes from
    // exit_value alone; price and quantity play no part in it.
    return movement.quantity > 0 ? movement.price * movement.quantity / 100000 : -movement.exit_value;
}

struct Span {
    year_month_day from, to;
};

// Works out from the fixture's own data what each reader should return for the span, then compares
// row counts and totals firm by firm. The order of the rows is not compared here.
void ExpectTheReadersAgreeWithTheBooks(const testing::SagaInstallation& installation, const Span& span) {
    test::TestConnectionProvider provider;
    const AprovizionariRepository aprovizionari(provider);
    const VanzariRepository vanzari(provider);
    const NirRepository nir(provider);
    const BonConsumRepository bonuri(provider);
    const GestiuneZilnicRepository zilnic(provider);
    // Counted so that the test cannot pass on empty ground: the checks at the end fail if no firm
    // had stock movements or none kept its stock at global value.
    int firms_with_stock = 0, global_firms = 0;
    for (const SagaFirm& firm : installation.data.firms) {
        SCOPED_TRACE(firm.name);
        const models::FirmInfoPtr info = test::FirmOf(installation, firm);

        // Receipts in lei and in a currency are counted apart because the supplies listing is
        // expected to hold both, while the nir listing holds the lei lines only.
        std::size_t receipt_lines = 0, currency_receipt_lines = 0;
        Bani received = 0;
        for (const testing::SagaDocument& purchase : firm.purchases) {
            if (!In(purchase.date, span.from, span.to)) continue;
            receipt_lines += purchase.lines.size();
            for (const testing::SagaDocumentLine& line : purchase.lines) received += line.value;
        }
        for (const testing::SagaCurrencyDocument& purchase : firm.currency_purchases) {
            if (!In(purchase.date, span.from, span.to)) continue;
            currency_receipt_lines += purchase.lines.size();
            // A currency line's value in lei sits in its stock part. Neither dereference is
            // checked, so the fixture must fill both for every such line.
            for (const testing::SagaDocumentLine& line : purchase.lines) received += *line.stock->value_lei;
        }
        const std::vector<AprovizionareRow> supplies = aprovizionari.Get(*info, span.from, span.to, {});
        EXPECT_EQ(supplies.size(), receipt_lines + currency_receipt_lines);
        Decimal supplied;
        for (const AprovizionareRow& row : supplies) supplied += row.value;
        // Compared without tolerance: a single ban of difference fails.
        EXPECT_EQ(supplied, Lei(received));
        EXPECT_EQ(nir.Get(*info, span.from, span.to, {}).size(), receipt_lines);

        std::size_t sold_lines = 0;
        Bani markup = 0;
        // Generic, so one body serves both lists whatever their document types. It adds to the
        // same two totals on each call, which is why the comparison comes after both.
        const auto count_sales = [&](const auto& documents) {
            for (const auto& sale : documents) {
                if (!In(sale.date, span.from, span.to)) continue;
                sold_lines += sale.lines.size();
                for (const testing::SagaDocumentLine& line : sale.lines)
                    markup += line.stock ? line.stock->markup.value_or(0) : 0;
            }
        };
        count_sales(firm.sales);
        count_sales(firm.export_sales);
        const VanzariRepository::SalesListing sales = vanzari.Get(*info, span.from, span.to, {});
        EXPECT_EQ(sales.rows.size(), sold_lines);
        Decimal read_markup;
        for (const VanzareRow& row : sales.rows) read_markup += row.markup;
        EXPECT_EQ(read_markup, Lei(markup));
        // The first warehouse speaks for the whole firm, so each firm needs at least one, and its
        // warehouses should all be of one kind for the checks below to hold.
        const bool global_value = firm.stock.warehouses.front().global_value;
        // A firm at global value is expected to report no gestiuni, yet GetGestiuni() must still
        // list its warehouses.
        EXPECT_EQ(sales.firm_has_gestiuni, !global_value);
        EXPECT_EQ(nir.GetGestiuni(*info, {}).size(), firm.stock.warehouses.size());

        std::size_t voucher_lines = 0;
        for (const testing::SagaConsumptionVoucher& voucher : firm.stock.vouchers)
            voucher_lines += In(voucher.date, span.from, span.to) ? voucher.lines.size() : 0;
        const std::vector<BonConsumRow> consumption = bonuri.Get(*info, span.from, span.to, {});
        EXPECT_EQ(consumption.size(), voucher_lines) << "the demo ledger posts no consumption of its own";

        // Each warehouse's stock ledger ends on what its movements hold at
        // the period's end, whether it moved or not; the global-value shops
        // all in their one ledger.
        std::map<std::string, Bani> held, moved;
        for (const testing::SagaStockMovement& movement : firm.stock.movements) {
            // No lower bound here: a closing balance also carries what came in or went out before
            // the span.
            if (movement.date <= span.to) held[movement.warehouse] += ValueOf(movement);
            // Adding 0 only creates the key. Later steps ask whether a warehouse moved in the
            // span, not by how much.
            if (In(movement.date, span.from, span.to)) moved[movement.warehouse] += 0;
        }
        const std::vector<GestiuneLedger> ledgers = zilnic.Get(*info, span.from, span.to, {});
        if (global_value) {
            ++global_firms;
            Bani closing = 0;
            for (const auto& [warehouse, value] : held) closing += value;
            // The shared ledger is missing only when nothing moved in the span and nothing is
            // left. An entry of 100 and an exit of 100 before the span give no ledger; the same
            // pair inside it gives one that closes on 0.
            ASSERT_EQ(ledgers.size(), moved.empty() && closing == 0 ? 0u : 1u);
            if (!ledgers.empty()) {
                EXPECT_EQ(ledgers[0].gestiune, "Gestiune globala 371");
                EXPECT_EQ(ledgers[0].SoldFinal(), Lei(closing));
            }
        } else {
            std::size_t shown = 0;
            // A warehouse is expected when it moved in the span or still holds value at its end.
            // Its code must be set, and looking it up in `held` adds a 0 for a warehouse that had
            // no movement.
            for (const testing::SagaWarehouse& warehouse : firm.stock.warehouses)
                shown += moved.contains(*warehouse.code) || held[*warehouse.code] != 0 ? 1 : 0;
            ASSERT_EQ(ledgers.size(), shown);
            for (const GestiuneLedger& ledger : ledgers) {
                SCOPED_TRACE(ledger.gestiune);
                EXPECT_EQ(ledger.SoldFinal(), Lei(held[ledger.cod]));
                // The last day's balance must meet the ledger's own. A ledger without rows, shown
                // for its carried balance alone, is skipped because back() needs at least one day.
                if (!ledger.rows.empty()) EXPECT_EQ(ledger.Days().back().SoldFinal(), ledger.SoldFinal());
            }
        }
        firms_with_stock += firm.stock.movements.empty() ? 0 : 1;
    }
    EXPECT_GT(firms_with_stock, 0);
    EXPECT_GT(global_firms, 0) << "the demo books keep some warehouses at global value";
}

TEST(StockDemoBooks, TheReadersAgreeWithTheBooksOfBothKindsOfFirm) {
    for (const testing::FixtureProduct product :
         {testing::FixtureProduct::ContabilitateFinanciara, testing::FixtureProduct::PartidaSimpla}) {
        SCOPED_TRACE(static_cast<int>(product));
        testing::SagaFixtureOptions options;
        options.seed = 45;
        options.firms = 5;
        options.months = 6;
        options.product = product;
        // Built once for each kind of firm and then only read, so the three spans are checked
        // against the same books.
        const testing::SagaFixture saga(options);
        // A quarter, then the single month after it, whose balances carry over from the quarter,
        // then a span of eighteen months that contains both.
        for (const Span& span : {Span{Ymd(2024, 1, 1), Ymd(2024, 3, 31)}, Span{Ymd(2024, 4, 1), Ymd(2024, 4, 30)},
                                 Span{Ymd(2023, 1, 1), Ymd(2024, 6, 30)}})
            ExpectTheReadersAgreeWithTheBooks(saga.Installation(), span);
    }
}

}  // namespace
}  // namespace tallyvane::repositories
