#pragma once

// Test support only: the movements of account sheets checked against lines
// written out by hand.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/repositories/ledger/deferred_movement_row.h"
#include "testing/ledger/ledger_test_files.h"

namespace tallyvane::repositories::test {

//! One expected movement: account, document, counterpart, debit, credit, balance after it (lei as text).
struct Move {
    const char* account;
    const char* document;
    std::optional<std::string> counterpart;
    const char *debit, *credit, *balance;
};

inline void ExpectMovements(const std::vector<DeferredMovementRow>& rows, const std::vector<Move>& expected) {
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DeferredMovementRow& row = rows[i];
        const Move& e = expected[i];
        SCOPED_TRACE(std::to_string(i) + ": " + e.account + " " + e.document);
        EXPECT_EQ(row.account_code, e.account);
        EXPECT_EQ(row.document_number, e.document);
        EXPECT_EQ(row.counterpart_account, e.counterpart);
        EXPECT_EQ(row.debit, common::Decimal::Parse(e.debit));
        EXPECT_EQ(row.credit, common::Decimal::Parse(e.credit));
        EXPECT_EQ(row.running_balance, common::Decimal::Parse(e.balance));
    }
}

}  // namespace tallyvane::repositories::test
