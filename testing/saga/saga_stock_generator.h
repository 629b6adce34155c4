#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testing/saga/saga_fixture_options.h"
#include "testing/saga/saga_installation_data.h"

namespace tallyvane::testing {

//! What a validated sale or consumption voucher took out of stock, at the
//! warehouse's average cost: the books discharge it, 607 = 371.
struct SagaStockDischarge {
    std::chrono::year_month_day date;
    std::string document_type;  //!< "FACT", "EXP" or "BC", as the stock movement has it
    int document_id = 0;        //!< the sale's id, or the voucher's note
    std::string number;
    std::string stock_account;  //!< the article type's stock account
    Bani cost = 0;
};

//! Gives a generated firm its stock and trade books, month by month as its
//! documents are made, from a random stream of its own (`seed`), so that
//! everything the books draw stays as it was: warehouses kept by quantity, or
//! (every third firm, from the second on) at global value; an article
//! catalogue; each goods line of its purchases and sales tied to a warehouse
//! and an article with its quantity, unit price and markup (and named after
//! the article); the stock taken over with the books, the goods received and
//! sold by the documents the books posted as stock movements, valued at the
//! warehouse's average cost; a
//! consumption voucher now and then; and the months whose fixed-asset closing
//! ran, each posted month but now and then the last. What sales and vouchers
//! take out comes back to the books, which post its discharge.
class SagaStockGenerator {
public:
    //! Draws the catalogue and the warehouses. The firm must outlive the generator.
    SagaStockGenerator(SagaFirm& firm, const SagaFixtureOptions& options, std::uint64_t seed);
    ~SagaStockGenerator();
    SagaStockGenerator(const SagaStockGenerator&) = delete;
    SagaStockGenerator& operator=(const SagaStockGenerator&) = delete;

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
