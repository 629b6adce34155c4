#pragma once

namespace tallyvane::connection {

//! How the Firebird client reaches a database: through a server over the
//! network (Default) or by opening the file in this process (Embedded).
enum class FbServerType {
    Default = 0,
    Embedded = 1,
};

}  // namespace tallyvane::connection
