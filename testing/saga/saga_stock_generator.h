#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "testing/saga/saga_fixture_options.h"
#include "testing/saga/saga_installation_data.h"

namespace tallyvane::testing {

//! What goods are worth on their stock account: their cost, and in a shop
//! kept at global value, which holds its goods at their retail price, also
//! the markup (378) and the VAT (4428) that price holds.
struct SagaStockValue {
    Bani cost = 0;
    Bani markup = 0;
    Bani vat = 0;

    //! What the stock account holds of them.
    Bani Total() const { return cost + markup + vat; }
    SagaStockValue& operator+=(const SagaStockValue& other) {
        cost += other.cost;
        markup += other.markup;
        vat += other.vat;
        return *this;
    }
    bool operator==(const SagaStockValue&) const = default;
};

//! The account a global-value shop keeps the VAT of its retail prices on,
//! the analytic of 4428 the balance sheet takes off its stocks.
inline constexpr std::string_view kRetailVatAccount = "4428.M";
//! The account of the markup a global-value shop's retail prices hold.
inline constexpr std::string_view kRetailMarkupAccount = "378";

//! What a validated sale or consumption voucher took out of stock: at the
//! warehouse's average cost (607 = 371), and out of a global-value shop at
//! its retail price, whose markup (378 = 371) and VAT (4428 = 371) go too.
struct SagaStockDischarge {
    std::chrono::year_month_day date;
    std::string document_type;  //!< "FACT", "EXP" or "BC", as the stock movement has it
    int document_id = 0;        //!< the sale's id, or the voucher's note
    std::string number;
    std::string stock_account;  //!< the article type's stock account
    SagaStockValue value;
};

//! Gives a generated firm its stock and trade books, month by month as its
//! documents are made, from a random stream of its own (`seed`), so that
//! everything the books draw stays as it was: warehouses kept by quantity, or
//! (every third firm, from the second on) at global value; an article
//! catalogue, each article at a price a trader would ask for it; each goods
//! line of its purchases and sales tied to a warehouse and an article with
//! its quantity, unit price and markup (and named after the article); the
//! stock taken over with the books, the goods received and sold by the
//! documents the books posted as stock movements, valued at the warehouse's
//! average cost, or in a global-value shop at the retail price, VAT
//! included, as Saga keeps such a shop; a consumption voucher now and then;
//! and the months whose fixed-asset closing ran, each posted month but now
//! and then the last. The goods of a purchase are drawn as the purchase is
//! made, so that its value is their quantity at their price; what sales and
//! vouchers take out comes back to the books, which post its discharge.
class SagaStockGenerator {
public:
    //! Draws the catalogue and the warehouses. The firm must outlive the generator.
    SagaStockGenerator(SagaFirm& firm, const SagaFixtureOptions& options, std::uint64_t seed);
    ~SagaStockGenerator();
    SagaStockGenerator(const SagaStockGenerator&) = delete;
    SagaStockGenerator& operator=(const SagaStockGenerator&) = delete;

    //! The stock the books are taken over with on `date`, worth about `about`
    //! at cost, in the first warehouse: what the stock account takes over.
    //! `vat_rate` (percent) is the day's, which a global-value shop's retail
    //! prices hold.
    SagaStockValue TakeOver(std::chrono::year_month_day date, Bani about, int vat_rate);
    //! Ties a goods line of a purchase in lei to a warehouse and an article,
    //! in a quantity worth about `about` at the article's price: the line's
    //! value becomes that quantity at that price. Returns what the line
    //! brings to the stock account.
    SagaStockValue DescribeGoods(SagaDocumentLine& line, Bani about);
    //! The same for the goods line of a purchase in euro at `rate`, worth
    //! about `about` euro cents, beside other lines of `other_cents`: its euro
    //! value is drawn so that the lei the books post for it, the invoice's
    //! lei less its other lines', are its quantity at a unit price Saga can
    //! hold (four decimals).
    SagaStockValue DescribeGoodsInCurrency(SagaDocumentLine& line, Bani about, Bani other_cents, Rate4 rate);
    //! Moves the stock of every document, take-over line and voucher dated up
    //! to the month's end that has not moved yet, in date order; a voucher
    //! gets its note from `next_note`. Returns the discharges of the validated
    //! sales and vouchers among them.
    std::vector<SagaStockDischarge> MoveThrough(std::chrono::year_month month, const std::function<int()>& next_note);
    //! Records the month closings and drops the vouchers that never moved
    //! stock; call once, when the books are done.
    void Finish();

private:
    class Walk;
    std::unique_ptr<Walk> walk_;
};

}  // namespace tallyvane::testing
