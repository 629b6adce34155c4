#pragma once

// Internal to the fixture's database code: the libfbclient handles behind
// FirebirdDatabase and TableWriter. Never include this from a public header.

#include <firebird/Interface.h>

#include <string>
#include <string_view>

#include "platform/utf8_character_type.h"
#include "testing/saga/firebird_database.h"

namespace tallyvane::testing {

//! A status vector that throws Firebird::FbException and is disposed with its scope.
class FirebirdStatus {
public:
    explicit FirebirdStatus(Firebird::IMaster* master) : wrapper_(master->getStatus()) {}
    ~FirebirdStatus() { wrapper_.dispose(); }
    FirebirdStatus(const FirebirdStatus&) = delete;
    FirebirdStatus& operator=(const FirebirdStatus&) = delete;

    Firebird::ThrowStatusWrapper* get() { return &wrapper_; }

private:
    Firebird::ThrowStatusWrapper wrapper_;
};

struct FirebirdDatabase::Session {
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::IUtil* util = master->getUtilInterface();
    //! The character type made UTF-8 before the client's first file name, as the program's attaches
    //! do: an installation may be built under a folder named with Romanian letters.
    Firebird::IProvider* provider = (platform::Utf8CharacterType::Ensure(), master->getDispatcher());
    Firebird::IAttachment* attachment = nullptr;
    Firebird::ITransaction* transaction = nullptr;
    std::string file;

    ~Session();

    //! The open write transaction, started when first needed.
    Firebird::ITransaction* Transaction(FirebirdStatus& status);

    //! A std::runtime_error with the engine's message, the database and what was being done.
    [[noreturn]] void Fail(const Firebird::FbException& error, std::string_view doing) const;
};

}  // namespace tallyvane::testing
