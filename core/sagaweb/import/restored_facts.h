#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/saga_product.h"

namespace tallyvane::sagaweb {

//! What the importer needs of a restored database.
struct RestoredFacts {
    std::int32_t ods_major = 0;      //!< the major version of its on-disk structure
    std::int64_t registru_rows = 0;  //!< rows of REGISTRU, the accounting entries
    //! Saga C or Saga PS; none when it is no Saga firm database (REGISTRU or SOCIET missing).
    std::optional<models::SagaProduct> product;
    std::string cui;                         //!< SOCIET's fiscal code, trimmed; empty without one
    std::optional<std::string> fiscal_code;  //!< SOCIET's COD_FISCAL as the books keep it ("RO13311416")
    std::optional<std::string> registry;     //!< SOCIET's trade-registry number (REG_COM)
    std::optional<std::string> du_name;      //!< the firm's name from the latest row of DU
    std::optional<std::string> du_registry;  //!< that row's trade-registry number
    //! The database is online and every index is active or inactive as the backup declares: none
    //! is left waiting for the activation that ends a restore.
    bool whole = true;

    bool operator==(const RestoredFacts&) const = default;
};

}  // namespace tallyvane::sagaweb
