/*
 * Rebuilds sums from generated documents and compares them with the stock movements and ledger of
 * the same firm, so that the separate books have to agree to the ban. Both tests generate a whole
 * installation from one fixed seed and walk it firm by firm, reading the data without changing it.
 * The first sets purchases and sales against movements; the second sets movements against ledger
 * balances, with both valuing a movement through the same helper. Counters gathered across the
 * firms are checked last, so that a run in which a case never came up fails instead of passing
 * unnoticed.
 */
#include "testing/saga/saga_stock_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "testing/saga/saga_data_generator.h"

namespace tallyvane::testing {
namespace {

SagaFixtureOptions Options(FixtureProduct product) {
    SagaFixtureOptions options;
    options.seed = 4545;
    options.firms = 20;
    options.months = 12;
    options.product = product;
    return options;
}

//! A movement's worth: an entry at price × quantity, an exit less its value.
Bani ValueOf(const SagaStockMovement& movement) {
    // Quantities are in thousandths and prices in ten-thousandths of a leu, so dividing their
    // product by 100000 leaves bani: 2000 (2 units) × 125000 (12.50 lei) / 100000 = 2500 bani. The
    // division drops any fraction of a ban. Exits come out negative, so that adding up movements
    // gives what is left in stock.
    return movement.quantity > 0 ? movement.price * movement.quantity / 100000 : -movement.exit_value;
}

// The stock part is tested before its article is read. Callers go on to dereference the quantity,
// prices or markup without another test, so a line with an article must carry those too.
bool IsGoods(const SagaDocumentLine& line) { return line.stock && line.stock->article.has_value(); }

//! Whether the books posted the document: validated, in a month the firm worked.
bool Booked(const SagaFirm& firm, const SagaDocument& document) {
    // The comparison is by month, so a document of any day in the last posted month counts. A firm
    // with no posted month has booked nothing, and testing that first keeps the empty value from
    // being dereferenced.
    return document.validated && firm.posted_through &&
           std::chrono::year_month{document.date.year(), document.date.month()} <= *firm.posted_through;
}

TEST(SagaStockGenerator, WarehousesOfBothKindsHoldWhatTheDocumentsMoved) {
    for (const FixtureProduct product : {FixtureProduct::ContabilitateFinanciara, FixtureProduct::PartidaSimpla}) {
        const SagaInstallationData data = SagaDataGenerator(Options(product)).Generate();
        int global_firms = 0, vouchers = 0, sold_from_stock = 0;
        for (const SagaFirm& firm : data.firms) {
            SCOPED_TRACE(firm.name);
            const SagaStockBooks& stock = firm.stock;
            ASSERT_FALSE(stock.warehouses.empty());
            const bool global_value = stock.warehouses.front().global_value;
            global_firms += global_value ? 1 : 0;
            for (const SagaWarehouse& warehouse : stock.warehouses) EXPECT_EQ(warehouse.global_value, global_value);

            // No warehouse ever holds less than nothing of an article.
            std::map<std::pair<std::string, std::string>, std::pair<Milli, Bani>> held;
            // Replays the movements in stored order, with a running quantity and value for each
            // warehouse and article. Since the sums are checked after each step, an exit listed
            // before the receipt that covers it fails even if the final stock is right.
            for (std::size_t i = 0; i < stock.movements.size(); ++i) {
                const SagaStockMovement& movement = stock.movements[i];
                if (i > 0) EXPECT_LE(stock.movements[i - 1].date, movement.date);
                // A pair met for the first time starts at zero quantity and zero value.
                auto& [quantity, value] = held[{movement.warehouse, movement.article}];
                quantity += movement.quantity;
                value += ValueOf(movement);
                EXPECT_GE(quantity, 0) << movement.document_type << " " << movement.document_number;
                EXPECT_GE(value, 0) << movement.document_type << " " << movement.document_number;
            }

            // Every goods line is its quantity at its unit price, and what a
            // receipt or sale the books posted moved is in the stock movements:
            // at cost, or in a global-value shop at the retail price, VAT
            // included, which the till takes.
            Bani received = 0, sold = 0;
            for (const SagaDocument& purchase : firm.purchases) {
                for (const SagaDocumentLine& line : purchase.lines) {
                    if (!IsGoods(line)) continue;
                    const SagaStockLine& goods = *line.stock;
                    // The equality is exact, so the line's value has to be rounded down just as
                    // this division does.
                    EXPECT_EQ(*goods.quantity * *goods.unit_price / 100000, line.value);
                    EXPECT_EQ(line.name,
                              std::find_if(stock.articles.begin(), stock.articles.end(), [&](const SagaArticle& a) {
                                  return a.code == *goods.article;
                              })->name);
                    const Bani retail = *goods.quantity * *goods.sale_price / 100000;
                    if (global_value) {
                        // Prices carry four decimals, so a whole number of bani ends in two zeros:
                        // 123400 (12.34 lei) passes, 123450 does not.
                        EXPECT_EQ(*goods.sale_price % 100, 0) << "a shelf price in bani";
                        EXPECT_GT(retail, line.value + *goods.markup) << "the shelf price holds the VAT too";
                    }
                    // Lines of unbooked purchases still have their prices checked above, but stay
                    // out of the sum, as it is compared with movements.
                    if (Booked(firm, purchase)) received += global_value ? retail : line.value;
                }
            }
            for (const SagaDocument& sale : firm.sales) {
                for (const SagaDocumentLine& line : sale.lines) {
                    if (!IsGoods(line)) continue;
                    ++sold_from_stock;
                    const Bani markup = *line.stock->markup;
                    // For a line of 150.00 lei the two bounds let the markup run from 15.00 to
                    // 75.00, the latter leaving a cost of 75.00.
                    EXPECT_GE(markup * 10, line.value) << "a tenth of the price at least";
                    EXPECT_LE(markup, line.value - markup) << "at most double the cost";
                    // With a value of 150.00, a markup of 50.00 and VAT of 30.00, a global-value
                    // shop gives up 180.00 of stock and a warehouse kept by quantity 100.00, its
                    // cost.
                    if (Booked(firm, sale)) sold += global_value ? line.value + line.vat : line.value - markup;
                }
            }
            Bani entered = 0, exited = 0;
            // Exits are negative, so subtracting them makes their sum positive like that of the
            // sales. Movements of other types, such as the vouchers' "BC", belong to neither sum.
            for (const SagaStockMovement& movement : stock.movements) {
                if (movement.document_type == "NIR") entered += ValueOf(movement);
                if (movement.document_type == "FACT") exited -= ValueOf(movement);
            }
            EXPECT_EQ(entered, received);
            EXPECT_EQ(exited, sold);

            // What a unit of an article costs the firm stays near one price,
            // whichever receipt brought it in.
            std::map<std::string, std::pair<Price4, Price4>> unit_prices;  // article: lowest, highest
            for (const SagaStockMovement& movement : stock.movements) {
                if (movement.quantity <= 0) continue;
                // The first receipt of an article sets both its lowest and highest price; later
                // ones can only widen the range.
                auto [at, first] = unit_prices.try_emplace(movement.article, movement.price, movement.price);
                at->second = {std::min(at->second.first, movement.price), std::max(at->second.second, movement.price)};
            }
            for (const auto& [article, prices] : unit_prices) {
                EXPECT_LE(prices.second, 2 * prices.first) << article;
                EXPECT_LE(prices.second, Price4{1000} * 10000) << article << ": a unit of more than 1 000 lei";
            }

            for (const SagaConsumptionVoucher& voucher : stock.vouchers) {
                ++vouchers;
                EXPECT_FALSE(voucher.lines.empty());
                for (const SagaVoucherLine& line : voucher.lines) EXPECT_GT(*line.value, 0);
            }

            // The fixed-asset closing of every month from the books' first on,
            // never past the last month worked.
            std::vector<std::pair<int, int>> months;
            for (const SagaMonthClosing& closing : stock.month_closings)
                months.emplace_back(*closing.year, *closing.month);
            // Closings are recorded in two places: on their own, or as tax closings whose key is
            // listed as covering the fixed assets too. Both go into one list, and a month found in
            // both would appear twice and break the sequence checked below.
            for (const SagaTaxClosing& closing : firm.tax_closings) {
                if (std::find(stock.fixed_assets_closed_with_tax.begin(), stock.fixed_assets_closed_with_tax.end(),
                              closing.pk) != stock.fixed_assets_closed_with_tax.end())
                    months.emplace_back(closing.year, closing.month);
            }
            std::sort(months.begin(), months.end());
            for (std::size_t i = 0; i < months.size(); ++i) {
                // Position i stands for the i-th month from January of the first year: with 2021
                // as first year, i = 13 must be February 2022. A gap or a duplicate shifts all
                // later months and fails here.
                EXPECT_EQ(months[i],
                          (std::pair{*firm.first_year + static_cast<int>(i) / 12, static_cast<int>(i) % 12 + 1}));
            }
            if (!months.empty()) {
                EXPECT_LE((std::chrono::year{months.back().first} /
                           std::chrono::month{static_cast<unsigned>(months.back().second)}),
                          *firm.posted_through);
            }
        }
        // Both kinds of firm must occur, or one side of the branches above would never have been
        // tried.
        EXPECT_GT(global_firms, 0);
        EXPECT_LT(global_firms, static_cast<int>(data.firms.size()));
        EXPECT_GT(vouchers, 0);
        EXPECT_GT(sold_from_stock, 0);
    }
}

TEST(SagaStockGenerator, TheBooksDischargeWhatSalesAndVouchersTookOut) {
    const SagaInstallationData data = SagaDataGenerator(Options(FixtureProduct::ContabilitateFinanciara)).Generate();
    int discharged = 0, global_firms = 0;
    bool millions = false;
    for (const SagaFirm& firm : data.firms) {
        SCOPED_TRACE(firm.name);
        // The goods account moved by what the warehouses moved: the books post what moves stock.
        std::map<std::string, Bani> balance;  // debit less credit
        for (const SagaLedgerLine& line : firm.ledger) {
            // Debits add and credits subtract, so an account with a credit balance comes out
            // negative. An entry 607 = 371 of 100.00 raises 607 and lowers 371 by that much.
            balance[line.ResolvedDebit()] += line.amount;
            balance[line.ResolvedCredit()] -= line.amount;
            if (line.ResolvedDebit() == "607" && line.ResolvedCredit() == "371") ++discharged;
        }
        Bani stock = 0;
        for (const SagaStockMovement& movement : firm.stock.movements) stock += ValueOf(movement);
        // Holds for firms without postings too: an account never posted reads as zero, and the
        // movements must then add up to zero.
        EXPECT_EQ(balance["371"], stock);
        // A global-value shop's goods at their retail price: 378 holds their
        // markup and 4428.M their VAT, what is left being their cost.
        const Bani markup = -balance[std::string(kRetailMarkupAccount)], vat = -balance[std::string(kRetailVatAccount)];
        // The other branch takes firms that keep stock by quantity and also global-value shops
        // with no posted month; neither may have a balance on these two accounts.
        if (firm.stock.warehouses.front().global_value && firm.posted_through) {
            EXPECT_GT(markup, 0);
            EXPECT_GT(vat, 0);
            // What remains is the cost, which must exceed the markup: 180.00 of stock less 50.00
            // markup and 30.00 VAT leaves 100.00.
            EXPECT_GT(stock - markup - vat, markup);
            ++global_firms;
        } else {
            EXPECT_EQ(markup, 0);
            EXPECT_EQ(vat, 0);
        }
        // The limit is in bani, so it is one million lei, and one firm whose warehouses together
        // exceed it is enough.
        millions = millions || stock > 100000000;
        // Each voucher's discharge is posted under the voucher's own note.
        for (const SagaConsumptionVoucher& voucher : firm.stock.vouchers) {
            // Vouchers follow the same rule as booked documents: unvalidated ones, and those dated
            // after the last posted month, need no ledger entry.
            if (!voucher.validated || !firm.posted_through ||
                std::chrono::year_month{voucher.date.year(), voucher.date.month()} > *firm.posted_through) {
                continue;
            }
            EXPECT_TRUE(std::any_of(
                firm.ledger.begin(), firm.ledger.end(),
                [&](const SagaLedgerLine& line) { return line.note == voucher.id && line.ResolvedDebit() == "607"; }))
                << "voucher " << voucher.number.value_or("");
        }
    }
    EXPECT_GT(discharged, 0);
    EXPECT_GT(global_firms, 0);
    EXPECT_TRUE(millions) << "one warehouse holds more than a million lei";
}

}  // namespace
}  // namespace tallyvane::testing
