#pragma once

#include <cstdint>
#include <string>

namespace tallyvane::repositories {

//! How many documents of one kind are still unvalidated in the period: Saga
//! posts no accounting note for them.
struct UnvalidatedDocuments {
    //! The kind key: "intrari", "intrd", "iesiri", "export", "state", "bonuri",
    //! "darefolosinta", "pred_det", "transferuri", "special" or "inventar".
    std::string kind;
    std::int32_t count = 0;  //!< at least 1

    bool operator==(const UnvalidatedDocuments&) const = default;
};

}  // namespace tallyvane::repositories
