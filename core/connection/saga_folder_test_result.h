#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/saga_product.h"

namespace tallyvane::connection {

//! The outcome of testing a Saga folder or server from the settings window.
struct SagaFolderTestResult {
    bool ok = false;                             //!< the firms were listed
    std::int32_t firm_count = 0;                 //!< firms listed; 0 on failure
    std::optional<std::string> error;            //!< the failure's message; none on success
    std::optional<models::SagaProduct> product;  //!< the detected product; none when detection failed
    //! The Firebird server refused the user or the password of the settings: they are mended where
    //! they are set, not in the folder tested.
    bool login_refused = false;

    bool operator==(const SagaFolderTestResult&) const = default;

    static SagaFolderTestResult Failure(std::string error);
    //! "SagaFolderTestResult { Ok = True, FirmCount = 2, Error = , Product = PartidaSimpla }".
    std::string ToString() const;
};

}  // namespace tallyvane::connection
