#pragma once

#include <string_view>

#include "testing/saga/saga_fixture_options.h"
#include "testing/saga/saga_installation_data.h"

namespace tallyvane::testing {

//! Makes up the content of a Saga installation: firms with plausible Romanian
//! names, tax ids, registry numbers, addresses and administrators; signature
//! lines for some of them; and, per month, purchase and sales documents with
//! the ledger notes Saga posts for them (plus bank, cash, payroll, VAT and
//! month-end closing notes). Most firms are worked up to the last month, some
//! lag behind by a month or two (their latest documents have no notes yet), a
//! few documents are never validated, and one firm is blocked. Nothing here
//! touches a database; SagaInstallationBuilder writes the result.
class SagaDataGenerator {
public:
    explicit SagaDataGenerator(SagaFixtureOptions options) : options_(std::move(options)) {}

    //! The same options always give equal data.
    SagaInstallationData Generate() const;

private:
    SagaFixtureOptions options_;
};

//! The control digit of a Romanian tax id (CIF/CUI) whose other digits, at
//! most nine, are `digits`: the digits weighted by 7, 5, 3, 2, 1, 7, 5, 3, 2
//! from the right-aligned key, summed, times 10, modulo 11, with 10 giving 0.
int CifControlDigit(std::string_view digits);

}  // namespace tallyvane::testing
