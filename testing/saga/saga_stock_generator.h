#pragma once

#include <cstdint>

#include "testing/saga/saga_fixture_options.h"
#include "testing/saga/saga_installation_data.h"

namespace tallyvane::testing {

//! Gives a generated firm its stock and trade books, from the documents and
//! ledger it already has and from a random stream of its own (`seed`), so
//! that everything drawn before stays as it was: warehouses kept by quantity,
//! or (every third firm, from the second on) at global value; an article
//! catalogue; each goods line of its purchases and sales tied to a warehouse
//! and an article with its quantity, unit price and markup (and named after
//! the article); the stock taken over with the books, the goods received and
//! sold as stock movements, valued at the warehouse's average cost; a
//! consumption voucher now and then; and the months whose fixed-asset closing
//! ran, each posted month but now and then the last. The ledger is left as it
//! is: it posts the goods received to 371 but no discharge of what is sold or
//! consumed.
void MakeStockBooks(SagaFirm& firm, const SagaFixtureOptions& options, std::uint64_t seed);

}  // namespace tallyvane::testing
