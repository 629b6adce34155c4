#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/data/db_value.h"
#include "core/repositories/tax/situatie_impozit_data.h"

namespace tallyvane::repositories {

//! One entry of the register as the detailed income-tax statement prints it.
struct SituatieImpozitDetaliataRow {
    std::string bucket;  //!< the category it is listed under
    std::optional<std::string> document_number;
    data::DbDateTime date{};
    std::optional<std::string> description;
    std::optional<std::string> source;  //!< the cash or bank account's name
    common::Decimal amount;
    std::optional<std::string> operation_code;
    std::int32_t ordinal = 0;  //!< REGISTRU.PK: orders entries of one date; never printed
};

//! The entries of one category, by date then key, with their total.
struct SituatieImpozitDetaliataSection {
    std::string tip;
    std::shared_ptr<const std::vector<SituatieImpozitDetaliataRow>> rows;
    common::Decimal total;

    bool operator==(const SituatieImpozitDetaliataSection&) const = default;
};

//! The statement's summary with every entry of the span arranged by category.
struct SituatieImpozitDetaliataData {
    SituatieImpozitData summary;
    std::vector<SituatieImpozitDetaliataSection> sections;
};

}  // namespace tallyvane::repositories
