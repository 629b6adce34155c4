#pragma once

#include <optional>
#include <string>

namespace tallyvane::repositories {

//! One warehouse as the goods-received notes know it.
struct NirGestiune {
    std::string cod;                           //!< trimmed; "" when Saga stores none
    std::string denumire;                      //!< trimmed; never empty in a read list
    std::optional<std::string> stock_account;  //!< glob_371, trimmed; a blank one reads ""
    bool is_global_valoric = false;            //!< a warehouse kept at global value (GESTIUNI_GV)
    std::optional<std::string> gestionar;      //!< the storekeeper, trimmed

    bool operator==(const NirGestiune&) const = default;
};

}  // namespace tallyvane::repositories
