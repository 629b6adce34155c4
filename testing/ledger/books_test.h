#pragma once

// Test support only: a test suite over one Saga installation of hand-made books.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "core/models/firm_info.h"
#include "testing/ledger/alfa_comert_books.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::testing {

//! Tests over the installation `Books` makes, built once per test suite and
//! removed after it.
template <SagaInstallationData (*Books)()>
class BooksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { saga_ = new SagaFixture(Books()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }

    static const SagaInstallation& Installation() { return saga_->Installation(); }
    //! The firm at `index` as the catalogue lists it: with its administrator,
    //! the installation's product and its company record's association flag.
    static models::FirmInfoPtr Firm(std::size_t index = 0) {
        models::FirmInfo firm = *FirmAt(Installation(), index);
        firm.product = static_cast<models::SagaProduct>(Installation().data.product);
        firm.is_association = Installation().data.firms.at(index).company.is_association;
        return std::make_shared<const models::FirmInfo>(std::move(firm));
    }

    static inline SagaFixture* saga_ = nullptr;
};

}  // namespace tallyvane::testing
