#pragma once

namespace tallyvane::models {

//! How goods-received notes are split into files.
enum class NirFileLayout {
    Both = 0,         //!< one file with every warehouse and one file per warehouse
    Combined = 1,     //!< the single file only
    PerGestiune = 2,  //!< one file per warehouse only
};

}  // namespace tallyvane::models
