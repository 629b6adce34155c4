#pragma once

#include <string>
#include <string_view>

namespace tallyvane::common {

//! The two messages shown when a FreeTab table cannot be read on a computer
//! that works against a Saga server. `table` describes the table, e.g.
//! "FreeTab\bic.dbf (codurile BIC și trezoreriile)"; `consequence` says what
//! the user loses, e.g. "OP-ul nu poate fi completat".
class FreeTabMessages {
public:
    //! The local Saga client folder exists but lacks the table.
    static std::string TableMissingFromLocalFolder(std::string_view server, std::string_view table,
                                                   std::string_view local_folder, std::string_view consequence);

    //! No local Saga client folder points at that server.
    static std::string NoLocalSagaFolder(std::string_view server, std::string_view table, std::string_view consequence);
};

}  // namespace tallyvane::common
