#include "testing/saga/saga_stock_generator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/saga/fixture_random.h"

namespace tallyvane::testing {
namespace {

using std::chrono::year_month;
using std::chrono::year_month_day;

//! Goods a firm may trade: the name, the unit of measure and what a unit
//! costs a trader, in bani, from the cheapest to the dearest supplier.
struct Goods {
    std::string_view name, unit;
    Bani least, most;
};
constexpr Goods kGoods[] = {
    {"Cafea boabe 1 kg", "buc", 4500, 9000},
    {"Ulei de floarea-soarelui 1 l", "buc", 700, 1200},
    {"Zahăr tos", "kg", 350, 550},
    {"Făină albă 000", "kg", 250, 450},
    {"Detergent lichid 2 l", "buc", 1800, 4000},
    {"Hârtie copiator A4", "top", 1800, 3000},
    {"Ciment 40 kg", "sac", 2500, 3800},
    {"Vopsea lavabilă 15 l", "buc", 9000, 25000},
    {"Cablu electric 3x2,5", "m", 400, 900},
    {"Țeavă PPR 20 mm", "m", 300, 700},
    {"Mănuși de protecție", "per", 400, 1500},
    {"Bec LED 9 W", "buc", 500, 1500},
    {"Apă minerală 2 l", "bax", 1200, 2200},
    {"Șuruburi autoforante", "set", 1500, 6000},
    {"Ceai verde", "cut", 800, 2500},
    {"Rulment 6204", "buc", 1200, 4500},
    {"Anvelopă 205/55 R16", "buc", 25000, 60000},
    {"Gresie porțelanată", "mp", 3500, 12000},
};
constexpr std::string_view kPeople[] = {
    "Ion Popescu", "Maria Ionescu", "Andrei Stan",   "Elena Dumitru", "Mihai Stoica",
    "Ioana Matei", "Ștefan Rusu",   "Oana Munteanu", "Tudor Bălan",   "Cătălina Șerban",
};
constexpr std::string_view kVoucherReasons[] = {
    "Consum propriu",
    "Mostre oferite clienților",
    "Consum pentru protocol",
    "Mărfuri folosite la amenajarea magazinului",
};
//! Names that mark the lines of invoices taken over with the books, which
//! move no stock.
constexpr std::string_view kTakenOver = "Sold preluat";

template <class T, std::size_t N>
const T& Pick(FixtureRandom& random, const T (&items)[N]) {
    return random.Pick(std::span<const T>(items, N));
}

//! a / b, halves away from zero, for b > 0.
std::int64_t DivideRounded(std::int64_t a, std::int64_t b) { return (a >= 0 ? a + b / 2 : a - b / 2) / b; }

__extension__ typedef __int128 Wide;

//! a × b / c, halves away from zero, for c > 0, without overflowing on the way.
std::int64_t Proportion(std::int64_t a, std::int64_t b, std::int64_t c) {
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<std::int64_t>((product >= 0 ? product + c / 2 : product - c / 2) / c);
}

//! a / b rounded up, for a >= 0 and b > 0.
std::int64_t DivideUp(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

//! Euro cents at a rate in ten-thousandths, in bani, halves away from zero
//! (as the books booked them).
Bani CentsToLei(Bani cents, std::int64_t rate) { return DivideRounded(cents * rate, 10000); }

std::string Number(std::int64_t value, int width) {
    std::string text = std::to_string(value);
    return std::string(static_cast<std::size_t>(std::max<int>(0, width - static_cast<int>(text.size()))), '0') + text;
}

//! Mixed into a firm's seed for its voucher dates, drawn before the books are walked.
constexpr std::uint64_t kVoucherStream = 0x564f55434845525fULL;

}  // namespace

class SagaStockGenerator::Walk {
public:
    Walk(SagaFirm& firm, const SagaFixtureOptions& options, std::uint64_t seed)
        : firm_(firm), options_(options), random_(seed), voucher_random_(seed ^ kVoucherStream) {
        MakeCatalogue();
        MakeWarehouses();
    }

    SagaStockValue TakeOver(year_month_day date, Bani about, int vat_rate) {
        const SagaWarehouse& warehouse = firm_.stock.warehouses.front();
        SagaStockValue taken;
        const Bani first = about / 2;
        for (const Bani part : {first, about - first}) {
            if (part <= 0) continue;
            const std::size_t article = AnyArticle();
            const Bani unit_cost = UnitCost(article);
            const std::int64_t units = std::max<std::int64_t>(1, DivideRounded(part, unit_cost));
            Lot lot{date, article, units, unit_cost * 100, {units * unit_cost, 0, 0}};
            if (warehouse.global_value) {
                const Retail retail = AtRetail(lot.value.cost, lot.price, units, vat_rate);
                lot.price = retail.unit_price;
                lot.value = retail.value;
            }
            taken += lot.value;
            taken_over_.push_back(lot);
        }
        return taken;
    }

    SagaStockValue DescribeGoods(SagaDocumentLine& line, Bani about) {
        const SagaWarehouse& warehouse = ReceivingWarehouse();
        const std::size_t article = AnyArticle();
        const Bani unit_cost = UnitCost(article);
        const std::int64_t units = std::max<std::int64_t>(1, DivideRounded(about, unit_cost));
        line.value = units * unit_cost;
        return Describe(line, warehouse, article, units, unit_cost * 100, line.value);
    }

    SagaStockValue DescribeGoodsInCurrency(SagaDocumentLine& line, Bani about, Bani other_cents, Rate4 rate) {
        const SagaWarehouse& warehouse = ReceivingWarehouse();
        const std::size_t article = AnyArticle();
        const Bani unit_cost = UnitCost(article);
        const Bani other_lei = CentsToLei(other_cents, rate);
        // The first euro value from `about` on whose lei a quantity near the
        // article's price divides into a unit price of four decimals.
        for (Bani cents = std::max<Bani>(1, about);; ++cents) {
            const Bani lei = CentsToLei(cents + other_cents, rate) - other_lei;
            const std::int64_t near = std::max<std::int64_t>(1, DivideRounded(lei, unit_cost));
            for (std::int64_t units = std::max<std::int64_t>(1, near - near / 50); units <= near + near / 50; ++units) {
                if (lei <= 0 || (lei * 100) % units != 0) continue;
                line.value = cents;
                return Describe(line, warehouse, article, units, lei * 100 / units, lei);
            }
        }
    }

    //! Everything dated up to `last` not moved yet, walked in date order:
    //! what came in before what went out on the same day.
    std::vector<SagaStockDischarge> MoveThrough(year_month_day last, const std::function<int()>& next_note) {
        if (!vouchers_planned_) {
            PlanVouchers();
            vouchers_planned_ = true;
        }
        next_note_ = &next_note;
        std::vector<Event> events;
        for (; taken_over_walked_ < taken_over_.size() && taken_over_[taken_over_walked_].date <= last;
             ++taken_over_walked_) {
            const Lot& lot = taken_over_[taken_over_walked_];
            events.push_back({lot.date, 0, [this, &lot] {
                                  Enter(firm_.stock.warehouses.front(), firm_.stock.articles[lot.article].code,
                                        lot.date, lot.units * 1000, lot.price, lot.value, "PREL", "PRELUARE", 0,
                                        "Preluare stoc inițial");
                              }});
        }
        for (; purchases_ < firm_.purchases.size() && firm_.purchases[purchases_].date <= last; ++purchases_) {
            SagaDocument& purchase = firm_.purchases[purchases_];
            events.push_back({purchase.date, 1, [this, &purchase] { Receive(purchase); }});
        }
        for (; currency_purchases_ < firm_.currency_purchases.size() &&
               firm_.currency_purchases[currency_purchases_].date <= last;
             ++currency_purchases_) {
            SagaCurrencyDocument& purchase = firm_.currency_purchases[currency_purchases_];
            events.push_back({purchase.date, 1, [this, &purchase] { ReceiveInCurrency(purchase); }});
        }
        for (; sales_ < firm_.sales.size() && firm_.sales[sales_].date <= last; ++sales_) {
            SagaDocument& sale = firm_.sales[sales_];
            if (const SagaPartner* client = Client(sale.partner_code)) sale.partner_name = client->name;
            events.push_back({sale.date, 2, [this, &sale] {
                                  Sell(sale.date, sale.id, sale.number, sale.validated, sale.partner_name, "FACT",
                                       sale.lines);
                              }});
        }
        for (; exports_ < firm_.export_sales.size() && firm_.export_sales[exports_].date <= last; ++exports_) {
            SagaCurrencyDocument& sale = firm_.export_sales[exports_];
            if (const SagaPartner* client = Client(sale.partner_code)) sale.partner_name = client->name;
            events.push_back({sale.date, 2, [this, &sale] {
                                  Sell(sale.date, sale.id, sale.number, sale.validated, sale.partner_name.value_or(""),
                                       "EXP", sale.lines);
                              }});
        }
        for (; vouchers_walked_ < firm_.stock.vouchers.size() && firm_.stock.vouchers[vouchers_walked_].date <= last;
             ++vouchers_walked_) {
            const std::size_t i = vouchers_walked_;
            events.push_back({firm_.stock.vouchers[i].date, 3, [this, i] { Consume(firm_.stock.vouchers[i]); }});
        }
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return a.date != b.date ? a.date < b.date : a.phase < b.phase;
        });
        for (const Event& event : events) event.run();
        next_note_ = nullptr;
        return std::exchange(discharges_, {});
    }

    void Finish() {
        MakeMonthClosings();
        // A voucher that found nothing to take, or of a month the books never reached, was never written.
        firm_.stock.vouchers.resize(vouchers_walked_);
        std::erase_if(firm_.stock.vouchers,
                      [](const SagaConsumptionVoucher& voucher) { return voucher.lines.empty(); });
    }

    //! Whether the books posted a document of the day: validated, in a month
    //! worked. Saga moves the stock of what it posts, so only such a document
    //! moves stock, and the stock account and the warehouses agree.
    bool Booked(year_month_day date, bool validated) const {
        return validated && firm_.posted_through && year_month{date.year(), date.month()} <= *firm_.posted_through;
    }

private:
    struct Event {
        year_month_day date;
        int phase = 0;  //!< 0 take-over, 1 receipts, 2 sales, 3 vouchers
        std::function<void()> run;
    };

    //! What a warehouse holds of an article: at cost, or in a global-value
    //! shop at its retail price.
    struct Held {
        Milli quantity = 0;
        Bani value = 0;
    };

    //! Goods taken over with the books, moved when the walk reaches their day.
    struct Lot {
        year_month_day date;
        std::size_t article = 0;  //!< in the catalogue
        std::int64_t units = 0;
        Price4 price = 0;  //!< a unit's cost, or its retail price
        SagaStockValue value;
    };

    //! A global-value shop's price of goods: a unit's retail price, VAT
    //! included, and what the goods are worth at it.
    struct Retail {
        Price4 unit_price = 0;
        SagaStockValue value;
    };

    void MakeCatalogue() {
        SagaStockBooks& stock = firm_.stock;
        stock.article_types = {
            {"01", "Mărfuri", "371", 0},
            {"02", "Materiale consumabile", "3028", 0},
            {"03", "Servicii", "628", 1},
        };
        std::vector<std::size_t> goods(std::size(kGoods));
        for (std::size_t i = 0; i < goods.size(); ++i) goods[i] = i;
        const auto count = static_cast<std::size_t>(random_.Between(6, 10));
        for (std::size_t i = 0; i < count; ++i) {
            // A partial shuffle: each article is another of the goods.
            const auto j = static_cast<std::size_t>(
                random_.Between(static_cast<std::int64_t>(i), static_cast<std::int64_t>(goods.size()) - 1));
            std::swap(goods[i], goods[j]);
            const Goods& kind = kGoods[goods[i]];
            SagaArticle article;
            article.code = "ART" + Number(static_cast<std::int64_t>(i) + 1, 3);
            article.name = std::string(kind.name);
            article.unit = std::string(kind.unit);
            article.type = "01";
            if (random_.Chance(60)) article.barcode = "594" + Number(random_.Between(0, 9999999999LL), 10);
            if (random_.Chance(50)) article.nomenclature = Number(random_.Between(10000000, 99999999), 8);
            if (random_.Chance(20))
                article.cpv =
                    Number(random_.Between(10000000, 99999999), 8) + "-" + std::to_string(random_.Between(0, 9));
            stock.articles.push_back(std::move(article));
            unit_costs_.push_back(random_.Between(kind.least, kind.most));
        }
    }

    //! Every third firm, from the second on, keeps its goods at global value,
    //! in one or two shops; the others by quantity, in a central warehouse
    //! on 371 and now and then a second one without a stock account.
    void MakeWarehouses() {
        std::vector<SagaWarehouse>& warehouses = firm_.stock.warehouses;
        const bool global_value = firm_.id % 3 == 2;
        const int count = static_cast<int>(random_.Between(1, 2));
        for (int i = 1; i <= count; ++i) {
            SagaWarehouse warehouse;
            warehouse.code = Number(i, 2);
            warehouse.global_value = global_value;
            if (global_value) {
                warehouse.name = "Magazin nr. " + std::to_string(i);
                warehouse.stock_account = "371";
            } else {
                warehouse.name = i == 1 ? "Depozit central" : "Depozit secundar";
                if (i == 1) warehouse.stock_account = "371";
            }
            if (random_.Chance(75)) warehouse.keeper = std::string(Pick(random_, kPeople));
            warehouses.push_back(std::move(warehouse));
        }
    }

    const SagaPartner* Client(const std::string& code) const {
        for (const SagaPartner& client : firm_.clients) {
            if (client.code == code) return &client;
        }
        return nullptr;
    }

    const SagaPartner* Supplier(const std::string& code) const {
        for (const SagaPartner& supplier : firm_.suppliers) {
            if (supplier.code == code) return &supplier;
        }
        return nullptr;
    }

    //! The warehouse goods are received into: mostly the first.
    const SagaWarehouse& ReceivingWarehouse() {
        const std::vector<SagaWarehouse>& warehouses = firm_.stock.warehouses;
        if (warehouses.size() > 1 && random_.Chance(25)) return warehouses[1];
        return warehouses.front();
    }

    //! An article of the catalogue, by its place in it.
    std::size_t AnyArticle() {
        return static_cast<std::size_t>(random_.Between(0, static_cast<std::int64_t>(firm_.stock.articles.size()) - 1));
    }

    //! What a unit of the article costs this time, in bani: its usual price,
    //! a little more or less.
    Bani UnitCost(std::size_t article) {
        return std::max<Bani>(1, DivideRounded(unit_costs_[article] * random_.Between(95, 108), 100));
    }

    const SagaArticle& ArticleOf(const std::string& code) const {
        return *std::find_if(firm_.stock.articles.begin(), firm_.stock.articles.end(),
                             [&code](const SagaArticle& article) { return article.code == code; });
    }

    //! The shelf price of `units` that cost `cost` (`unit_cost` each) in a
    //! global-value shop: the cost, a markup of 15 to 40 % and the VAT at
    //! `vat_rate`, to the ban above; the VAT is what that price holds of it.
    Retail AtRetail(Bani cost, Price4 unit_cost, std::int64_t units, int vat_rate) {
        const std::int64_t markup = random_.Between(15, 40);
        const Bani unit_price = DivideUp(unit_cost * (100 + markup) * (100 + vat_rate), 100 * 100 * 100);
        const Bani price = units * unit_price;
        const Bani vat = price - DivideRounded(price * 100, 100 + vat_rate);
        return {unit_price * 100, {cost, price - vat - cost, vat}};
    }

    //! A goods line of a receipt into `warehouse`: the article, `units` at
    //! `unit_cost` (worth `cost`), its markup and selling price, named after
    //! the article. Returns what it brings to the stock account.
    SagaStockValue Describe(SagaDocumentLine& line, const SagaWarehouse& warehouse, std::size_t index,
                            std::int64_t units, Price4 unit_cost, Bani cost) {
        const SagaArticle& article = firm_.stock.articles[index];
        SagaStockLine stock;
        stock.warehouse = warehouse.code;
        stock.warehouse_name = warehouse.name;
        stock.article = article.code;
        stock.unit = article.unit;
        stock.quantity = units * 1000;
        stock.unit_price = unit_cost;
        SagaStockValue value{cost, 0, 0};
        if (warehouse.global_value) {
            // A shop kept at global value prices its goods with their VAT, and keeps them at that price.
            const Retail retail = AtRetail(cost, unit_cost, units, line.rate);
            stock.markup = retail.value.markup;
            stock.sale_price = retail.unit_price;
            value = retail.value;
        } else {
            stock.markup = DivideRounded(cost * random_.Between(15, 40), 100);
            stock.sale_price = DivideRounded((cost + *stock.markup) * 100, units);
        }
        if (random_.Chance(10)) stock.note = "Lot " + std::to_string(random_.Between(10000, 99999));
        line.name = article.name;
        line.stock = std::move(stock);
        return value;
    }

    //! What a described goods line of `cost` moves into its warehouse, and
    //! at what unit price: its cost, or in a global-value shop its retail
    //! price, with the markup and the VAT that price holds.
    std::pair<Price4, SagaStockValue> Entering(const SagaStockLine& stock, Bani cost) const {
        if (!WarehouseOf(*stock.warehouse).global_value) return {*stock.unit_price, {cost, 0, 0}};
        const Bani price = *stock.quantity / 1000 * (*stock.sale_price / 100);
        return {*stock.sale_price, {cost, *stock.markup, price - cost - *stock.markup}};
    }

    //! A line that moves no stock (a service, an expense): one unit at its value.
    static void DescribeOther(SagaDocumentLine& line, Bani value) {
        SagaStockLine stock;
        stock.quantity = 1000;
        stock.unit_price = value * 100;
        line.stock = std::move(stock);
    }

    static bool IsGoods(const SagaDocumentLine& line) {
        return line.account && line.account->starts_with("371") && line.name != kTakenOver;
    }

    //! A goods line must have been described when its purchase was made.
    static const SagaStockLine& GoodsOf(const SagaDocumentLine& line) {
        if (!line.stock || !line.stock->article) throw std::logic_error("a goods line without its article");
        return *line.stock;
    }

    void Receive(SagaDocument& purchase) {
        bool goods = false;
        for (SagaDocumentLine& line : purchase.lines) {
            if (IsGoods(line)) {
                GoodsOf(line);
                goods = true;
            } else {
                DescribeOther(line, line.value);
            }
        }
        if (!goods) return;
        ++receipts_;
        // Now and then the note's number was left blank.
        purchase.receipt_number = random_.Chance(4) ? std::string() : std::to_string(receipts_);
        if (random_.Chance(15))
            purchase.receipt_note = "Aviz de însoțire nr. " + std::to_string(random_.Between(100, 9999));
        if (!Booked(purchase.date, purchase.validated)) return;
        const SagaPartner* supplier = Supplier(purchase.partner_code);
        const std::string number = purchase.receipt_number->empty() ? purchase.number : *purchase.receipt_number;
        const std::string text = "NIR " + number + " " + (supplier ? supplier->name : purchase.partner_name);
        for (const SagaDocumentLine& line : purchase.lines) {
            if (!IsGoods(line)) continue;
            const SagaStockLine& stock = GoodsOf(line);
            const auto [price, value] = Entering(stock, line.value);
            Enter(WarehouseOf(*stock.warehouse), *stock.article, purchase.date, *stock.quantity, price, value, "NIR",
                  number, purchase.id, text);
        }
    }

    //! A purchase in a foreign currency: each line's value in lei at the
    //! invoice's rate, the goods line taking what rounding leaves, as the
    //! books booked it.
    void ReceiveInCurrency(SagaCurrencyDocument& purchase) {
        Bani lei = CentsToLei(purchase.value, purchase.rate);
        std::vector<Bani> values;
        for (std::size_t i = 1; i < purchase.lines.size(); ++i) {
            values.push_back(CentsToLei(purchase.lines[i].value, purchase.rate));
            lei -= values.back();
        }
        values.insert(values.begin(), lei);
        for (std::size_t i = 0; i < purchase.lines.size(); ++i) {
            SagaDocumentLine& line = purchase.lines[i];
            if (IsGoods(line)) {
                GoodsOf(line);
            } else {
                DescribeOther(line, values[i]);
            }
            line.stock->value_lei = values[i];
            line.stock->total = values[i] + line.vat;
            if (IsGoods(line) && Booked(purchase.date, purchase.validated)) {
                const SagaStockLine& stock = *line.stock;
                const auto [price, value] = Entering(stock, values[i]);
                Enter(WarehouseOf(*stock.warehouse), *stock.article, purchase.date, *stock.quantity, price, value,
                      "NIRV", purchase.number, purchase.id,
                      "NIR " + purchase.number + " " + purchase.partner_name.value_or(""));
            }
        }
    }

    //! A sale's goods lines taken from what a warehouse holds, in a quantity
    //! whose cost leaves a markup a trader asks; a goods line nothing in
    //! stock can cover, and every other line, moves no stock.
    void Sell(year_month_day date, int id, const std::string& number, bool validated, const std::string& customer,
              const std::string& type, std::vector<SagaDocumentLine>& lines) {
        for (SagaDocumentLine& line : lines) {
            const bool goods = line.account == std::optional<std::string>("707") && line.name != kTakenOver;
            const std::optional<Bani> taken = goods ? TakeFromStock(line) : std::nullopt;
            if (!taken) {
                DescribeOther(line, line.value);
                continue;
            }
            const SagaStockLine& stock = *line.stock;
            if (!Booked(date, validated)) continue;
            Exit(WarehouseOf(*stock.warehouse), *stock.article, date, *stock.quantity, *taken, type, number, id,
                 "Factură " + number + " " + customer);
        }
    }

    //! Ties a sale's goods line to what a warehouse holds and returns what
    //! it takes out of the stock account; none when nothing in stock fits.
    //! A warehouse kept by quantity gives it at its average cost, at a price
    //! 11 % to 100 % above it, asking 15 to 60 % mostly, and at most half
    //! of what it holds (all of a last unit). A global-value shop gives what
    //! the price paid, VAT included, at its shelf price, in the units that
    //! price buys within a fifth.
    std::optional<Bani> TakeFromStock(SagaDocumentLine& line) {
        struct Option {
            const SagaWarehouse* warehouse;
            const std::string* article;
            std::int64_t units;
            Bani taken;
        };
        const std::int64_t markup = random_.Between(115, 160);
        const Bani paid = line.value + line.vat;
        std::vector<Option> options;
        for (const auto& [key, held] : held_) {
            const std::int64_t held_units = held.quantity / 1000;
            if (held_units <= 0) continue;
            const std::int64_t most = std::max<std::int64_t>(1, held_units / 2);
            const SagaWarehouse& warehouse = WarehouseOf(key.first);
            const Bani unit_value = std::max<Bani>(1, CostOf(held, 1000));
            if (warehouse.global_value) {
                if (paid > held.value) continue;
                const std::int64_t units = std::clamp<std::int64_t>(DivideRounded(paid, unit_value), 1, most);
                const Bani shelf = CostOf(held, units * 1000);
                if (shelf * 5 < paid * 4 || shelf * 4 > paid * 5) continue;
                options.push_back({&warehouse, &key.second, units, paid});
            } else {
                const std::int64_t wanted = Proportion(line.value, 100, unit_value * markup);
                const std::int64_t units = std::clamp<std::int64_t>(wanted, 1, most);
                const Bani cost = CostOf(held, units * 1000);
                if (cost * 10 > line.value * 9 || cost * 2 < line.value) continue;
                options.push_back({&warehouse, &key.second, units, cost});
            }
        }
        if (options.empty()) return std::nullopt;
        const Option& option = random_.Pick(std::span<const Option>(options));
        const SagaArticle& article = ArticleOf(*option.article);
        SagaStockLine stock;
        stock.warehouse = option.warehouse->code;
        stock.warehouse_name = option.warehouse->name;
        stock.article = article.code;
        stock.unit = article.unit;
        stock.quantity = option.units * 1000;
        stock.unit_price = DivideRounded(line.value * 100, option.units);
        const Bani cost =
            option.warehouse->global_value ? Share(shops_[*option.warehouse->code], option.taken).cost : option.taken;
        stock.markup = line.value - cost;
        if (random_.Chance(5)) stock.note = "Livrare la sediul clientului";
        line.name = article.name;
        line.stock = std::move(stock);
        return option.taken;
    }

    //! A consumption voucher in about every other month the firm worked, in
    //! its warehouses' turn; its lines are drawn when the books reach its day.
    void PlanVouchers() {
        if (!firm_.posted_through || options_.months <= 0) return;
        const year_month first = std::chrono::year{options_.year} / std::chrono::January;
        const year_month last = first + std::chrono::months{options_.months - 1};
        for (year_month month = first; month <= last; month += std::chrono::months{1}) {
            if (!voucher_random_.Chance(50)) continue;
            const bool worked = month <= *firm_.posted_through;
            SagaConsumptionVoucher voucher;
            const unsigned last_day = static_cast<unsigned>(year_month_day{month / std::chrono::last}.day());
            voucher.date =
                month /
                std::chrono::day{static_cast<unsigned>(voucher_random_.Between(2, std::min<unsigned>(28, last_day)))};
            voucher.explanation = std::string(Pick(voucher_random_, kVoucherReasons));
            if (voucher_random_.Chance(70)) voucher.recipient = std::string(Pick(voucher_random_, kPeople));
            voucher.validated = voucher_random_.Chance(worked ? 97 : 60);
            firm_.stock.vouchers.push_back(std::move(voucher));
        }
    }

    //! One to three articles of one warehouse, a few units of each at what
    //! the warehouse holds them at; a voucher with nothing in stock to take
    //! keeps no line and is dropped when the books are done.
    void Consume(SagaConsumptionVoucher& voucher) {
        const SagaWarehouse* warehouse = nullptr;
        std::vector<const std::string*> articles;
        for (const SagaWarehouse& candidate : firm_.stock.warehouses) {
            for (const auto& [key, held] : held_) {
                if (key.first == *candidate.code && held.quantity >= 1000 && held.value > 0)
                    articles.push_back(&key.second);
            }
            if (!articles.empty()) {
                warehouse = &candidate;
                break;
            }
        }
        if (!warehouse) return;
        voucher.id = (*next_note_)();  // the note Saga posts it under
        voucher.number = std::to_string(++vouchers_);
        voucher.warehouse = warehouse->code;
        voucher.warehouse_name = warehouse->name;
        const auto lines = std::min<std::size_t>(articles.size(), static_cast<std::size_t>(random_.Between(1, 3)));
        for (std::size_t i = 0; i < lines; ++i) {
            const SagaArticle& article = ArticleOf(*articles[i]);
            const Held& held = held_.at({*warehouse->code, article.code});
            const Milli quantity = std::min<Milli>(held.quantity / 1000, random_.Between(1, 5)) * 1000;
            const Bani cost = CostOf(held, quantity);
            voucher.lines.push_back({article.code, article.name, article.unit, std::string("Mărfuri"), quantity,
                                     DivideRounded(cost * 100 * 1000, quantity), cost});
            if (Booked(voucher.date, voucher.validated))
                Exit(*warehouse, article.code, voucher.date, quantity, cost, "BC", *voucher.number, voucher.id,
                     *voucher.explanation);
        }
    }

    //! The fixed-asset closing of each month the books were worked, from the
    //! month they start in; now and then the last worked month is not closed
    //! yet. A month with a tax closing records it there.
    void MakeMonthClosings() {
        if (!firm_.posted_through || !firm_.first_year) return;
        const year_month last = *firm_.posted_through - std::chrono::months{random_.Chance(30) ? 1 : 0};
        int pk = 0;
        for (const SagaTaxClosing& closing : firm_.tax_closings) pk = std::max(pk, closing.pk);
        for (year_month month = std::chrono::year{*firm_.first_year} / std::chrono::January; month <= last;
             month += std::chrono::months{1}) {
            const int year = static_cast<int>(month.year());
            const int number = static_cast<int>(static_cast<unsigned>(month.month()));
            const auto tax = std::find_if(firm_.tax_closings.begin(), firm_.tax_closings.end(),
                                          [&](const SagaTaxClosing& c) { return c.year == year && c.month == number; });
            if (tax != firm_.tax_closings.end()) {
                firm_.stock.fixed_assets_closed_with_tax.push_back(tax->pk);
            } else {
                firm_.stock.month_closings.push_back({++pk, year, number, 1});
            }
        }
    }

    //! The stock account of the article's type.
    const std::string& StockAccountOf(const std::string& article) const {
        const std::string& type = ArticleOf(article).type;
        return *std::find_if(firm_.stock.article_types.begin(), firm_.stock.article_types.end(),
                             [&type](const SagaArticleType& t) { return t.code == type; })
                    ->account;
    }

    const SagaWarehouse& WarehouseOf(const std::string& code) const {
        return *std::find_if(firm_.stock.warehouses.begin(), firm_.stock.warehouses.end(),
                             [&code](const SagaWarehouse& warehouse) { return warehouse.code == code; });
    }

    //! What taking `quantity` out of what is held is worth: its share of the
    //! value, all of it for the last units.
    static Bani CostOf(const Held& held, Milli quantity) {
        if (quantity >= held.quantity) return held.value;
        return Proportion(held.value, quantity, held.quantity);
    }

    //! The part of what a global-value shop holds that `taken` of its retail
    //! value carries: the markup and the VAT in their share, the cost the
    //! rest; all of it for the last of its goods.
    static SagaStockValue Share(const SagaStockValue& held, Bani taken) {
        const Bani total = held.Total();
        if (taken >= total) return held;
        const Bani markup = Proportion(taken, held.markup, total);
        const Bani vat = Proportion(taken, held.vat, total);
        return {taken - markup - vat, markup, vat};
    }

    void Enter(const SagaWarehouse& warehouse, const std::string& article, year_month_day date, Milli quantity,
               Price4 price, const SagaStockValue& value, std::string type, std::string number, int id,
               std::string text) {
        Held& held = held_[{*warehouse.code, article}];
        held.quantity += quantity;
        held.value += value.Total();
        if (warehouse.global_value) shops_[*warehouse.code] += value;
        Record(warehouse, article, date, quantity, price, 0, std::move(type), std::move(number), id, std::move(text));
    }

    //! Takes `taken` out of the stock account: the cost, or a global-value
    //! shop's retail value with the markup and VAT it carries.
    void Exit(const SagaWarehouse& warehouse, const std::string& article, year_month_day date, Milli quantity,
              Bani taken, std::string type, std::string number, int id, std::string text) {
        Held& held = held_[{*warehouse.code, article}];
        held.quantity -= quantity;
        held.value -= taken;
        SagaStockValue value{taken, 0, 0};
        if (warehouse.global_value) {
            SagaStockValue& shop = shops_[*warehouse.code];
            value = Share(shop, taken);
            shop.cost -= value.cost;
            shop.markup -= value.markup;
            shop.vat -= value.vat;
        }
        discharges_.push_back({date, type, id, number, StockAccountOf(article), value});
        Record(warehouse, article, date, -quantity, DivideRounded(taken * 100 * 1000, quantity), taken, std::move(type),
               std::move(number), id, std::move(text));
    }

    void Record(const SagaWarehouse& warehouse, const std::string& article, year_month_day date, Milli quantity,
                Price4 price, Bani exit_value, std::string type, std::string number, int id, std::string text) {
        std::vector<SagaStockMovement>& movements = firm_.stock.movements;
        movements.push_back({static_cast<int>(movements.size()) + 1, date, *warehouse.code, article, quantity, price,
                             exit_value, std::move(type), std::move(number), id, std::move(text)});
    }

    SagaFirm& firm_;
    const SagaFixtureOptions& options_;
    FixtureRandom random_;
    //! The vouchers' months, days and texts, drawn before the books are walked.
    FixtureRandom voucher_random_;
    //! What a unit of each article of the catalogue usually costs, in bani.
    std::vector<Bani> unit_costs_;
    //! What each warehouse (by code) holds of each article.
    std::map<std::pair<std::string, std::string>, Held> held_;
    //! What each global-value shop (by code) holds at retail: cost, markup and VAT.
    std::map<std::string, SagaStockValue> shops_;
    std::vector<Lot> taken_over_;  //!< the stock the books were taken over with
    int receipts_ = 0;             //!< goods-received notes numbered so far
    int vouchers_ = 0;             //!< consumption vouchers numbered so far
    // How far the walk has come through the stock taken over, the documents
    // of each kind and the vouchers, each in date order.
    std::size_t taken_over_walked_ = 0, purchases_ = 0, currency_purchases_ = 0, sales_ = 0, exports_ = 0,
                vouchers_walked_ = 0;
    bool vouchers_planned_ = false;
    const std::function<int()>* next_note_ = nullptr;  //!< during a walk: where vouchers take their notes
    std::vector<SagaStockDischarge> discharges_;       //!< what the walk took out of stock so far
};

SagaStockGenerator::SagaStockGenerator(SagaFirm& firm, const SagaFixtureOptions& options, std::uint64_t seed)
    : walk_(std::make_unique<Walk>(firm, options, seed)) {}

SagaStockGenerator::~SagaStockGenerator() = default;

SagaStockValue SagaStockGenerator::TakeOver(year_month_day date, Bani about, int vat_rate) {
    return walk_->TakeOver(date, about, vat_rate);
}

SagaStockValue SagaStockGenerator::DescribeGoods(SagaDocumentLine& line, Bani about) {
    return walk_->DescribeGoods(line, about);
}

SagaStockValue SagaStockGenerator::DescribeGoodsInCurrency(SagaDocumentLine& line, Bani about, Bani other_cents,
                                                           Rate4 rate) {
    return walk_->DescribeGoodsInCurrency(line, about, other_cents, rate);
}

std::vector<SagaStockDischarge> SagaStockGenerator::MoveThrough(year_month month,
                                                                const std::function<int()>& next_note) {
    return walk_->MoveThrough(year_month_day{month / std::chrono::last}, next_note);
}

void SagaStockGenerator::Finish() { walk_->Finish(); }

}  // namespace tallyvane::testing
