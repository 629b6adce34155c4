#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/repositories/firms/staleness_kind.h"

namespace tallyvane::repositories {

//! The verdict on one firm's ledger register for one span: whether Saga has
//! posted the span's documents yet, and the Romanian warning for the user
//! when it has not.
struct RegistruFreshness {
    //! No register row in the span although validated source documents exist.
    bool is_stale = false;
    std::int32_t registru_rows = 0;                               //!< register rows dated in the span
    std::int32_t validated_source_doc_rows = 0;                   //!< entry plus exit documents in the span, validated
    std::int32_t unvalidated_source_doc_rows = 0;                 //!< the same, not validated
    std::optional<std::chrono::year_month_day> last_posted_date;  //!< latest date of the whole register
    std::chrono::year_month_day period_start{};                   //!< first day of the span

    std::int32_t SourceDocRows() const { return validated_source_doc_rows + unvalidated_source_doc_rows; }
    //! No register row and no validated document, but unvalidated ones.
    bool OnlyUnvalidatedDocs() const;
    //! Nothing is posted from the span's start on.
    bool PeriodNotYetWorked() const;
    std::optional<StalenessKind> Kind() const;
    //! The Romanian warning, or none when the register is not behind.
    std::optional<std::string> Warning() const;

    bool operator==(const RegistruFreshness&) const = default;
};

}  // namespace tallyvane::repositories
