#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/diferente_curs_row.h"

namespace tallyvane::repositories {

//! Which sources of exchange differences a span has.
enum class RevaluationAvailability {
    Available = 0,           //!< at least one saved revaluation (ledger notes may be there too)
    NoRevaluationTable = 1,  //!< the database has no DC table; nothing was read
    NoRevaluation = 2,       //!< neither saved revaluations nor exchange-difference notes
    LedgerOnly = 3,          //!< no saved revaluation, but exchange-difference notes
};

//! The exchange differences of a span: the saved revaluations first, in the
//! order read, then the ledger notes. The computed members are worked out
//! afresh on every call.
class RevaluationRegister {
public:
    RevaluationRegister(RevaluationAvailability availability, std::vector<DiferenteCursRow> rows)
        : availability_(availability), rows_(std::make_shared<const std::vector<DiferenteCursRow>>(std::move(rows))) {}

    RevaluationAvailability Availability() const { return availability_; }
    const std::vector<DiferenteCursRow>& Rows() const { return *rows_; }

    //! The saved revaluations, in Rows order.
    std::vector<DiferenteCursRow> RevaluationRows() const;
    //! The ledger notes, in Rows order.
    std::vector<DiferenteCursRow> LedgerRows() const;
    //! Rows Saga could not validate (ledger notes never count).
    std::int32_t UnvalidatedCount() const;
    //! The saved revaluations' differences summed; 0 without any.
    common::Decimal TotalDifference() const;
    //! The ledger notes' differences summed; 0 without any.
    common::Decimal TotalLedgerDifference() const;
    //! The months of the saved revaluations, each once, in calendar order.
    std::vector<std::chrono::year_month> Months() const;

    //! The same availability and the very same rows.
    bool operator==(const RevaluationRegister& other) const {
        return availability_ == other.availability_ && rows_ == other.rows_;
    }

private:
    RevaluationAvailability availability_;
    std::shared_ptr<const std::vector<DiferenteCursRow>> rows_;
};

}  // namespace tallyvane::repositories
