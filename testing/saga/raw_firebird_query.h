#pragma once

// For tests only: reads a database straight through libfbclient, apart from
// the fixture's own writing code, so that a test checks what a reader sees.
// Every value comes back as the engine's UTF-8 text (dates as YYYY-MM-DD,
// NUMERIC(15,2) as "12.50", CHAR columns blank-padded); null as none.

#include <firebird/Interface.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tallyvane::testing {

struct RawLogin {
    std::string user;
    std::string password;
};

using RawRow = std::vector<std::optional<std::string>>;

//! The server of the tests (TALLYVANE_TEST_FB_*) as a libfbclient database
//! prefix "host/port:", with its login; none when no password is set.
struct RawServer {
    std::string prefix;
    RawLogin login;

    static std::optional<RawServer> FromEnvironment() {
        const char* password = std::getenv("TALLYVANE_TEST_FB_PASSWORD");
        if (!password || !*password) return std::nullopt;
        auto get = [](const char* name, const char* fallback) {
            const char* value = std::getenv(name);
            return std::string(value && *value ? value : fallback);
        };
        return RawServer{get("TALLYVANE_TEST_FB_HOST", "127.0.0.1") + "/" + get("TALLYVANE_TEST_FB_PORT", "3060") + ":",
                         {get("TALLYVANE_TEST_FB_USER", "SYSDBA"), password}};
    }
};

namespace raw_detail {

//! Attaches `database` as RawQuery takes it; the parameter block is let go on every path.
inline Firebird::IAttachment* Attach(Firebird::IUtil* util, Firebird::IProvider* provider,
                                     Firebird::ThrowStatusWrapper& status, const std::string& database,
                                     const std::optional<RawLogin>& login) {
    using namespace Firebird;
    IXpbBuilder* dpb = util->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    try {
        dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
        dpb->insertString(&status, isc_dpb_user_name, login ? login->user.c_str() : "SYSDBA");
        if (login) dpb->insertString(&status, isc_dpb_password, login->password.c_str());
        IAttachment* attachment =
            provider->attachDatabase(&status, database.c_str(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
        dpb->dispose();
        return attachment;
    } catch (...) {
        dpb->dispose();
        throw;
    }
}

//! The engine's message of `error` as a std::runtime_error, the provider and the status let go.
[[noreturn]] inline void Rethrow(Firebird::IUtil* util, const Firebird::FbException& error,
                                 Firebird::IProvider* provider, Firebird::ThrowStatusWrapper& status) {
    char message[2048];
    util->formatStatus(message, sizeof message, error.getStatus());
    provider->release();
    status.dispose();
    throw std::runtime_error(message);
}

}  // namespace raw_detail

//! Runs one statement and returns its rows. `database` is a file (embedded
//! engine, as SYSDBA) or "host/port:file" with a login. Throws
//! std::runtime_error with the engine's message.
inline std::vector<RawRow> RawQuery(const std::string& database, const std::string& sql,
                                    const std::optional<RawLogin>& login = std::nullopt) {
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    IUtil* util = master->getUtilInterface();
    IProvider* provider = master->getDispatcher();
    ThrowStatusWrapper status(master->getStatus());
    IAttachment* attachment = nullptr;
    ITransaction* transaction = nullptr;
    IStatement* statement = nullptr;
    IResultSet* cursor = nullptr;
    std::vector<RawRow> rows;
    try {
        attachment = raw_detail::Attach(util, provider, status, database, login);
        transaction = attachment->startTransaction(&status, 0, nullptr);
        statement = attachment->prepare(&status, transaction, 0, sql.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* described = statement->getOutputMetadata(&status);
        IMetadataBuilder* builder = described->getBuilder(&status);
        const unsigned count = described->getCount(&status);
        for (unsigned i = 0; i < count; ++i) {
            builder->setType(&status, i, SQL_VARYING);
            builder->setCharSet(&status, i, 4);  // UTF8
            builder->setLength(&status, i, std::min(32000u, std::max(64u, described->getLength(&status, i) * 4)));
        }
        IMessageMetadata* layout = builder->getMetadata(&status);
        builder->release();
        described->release();
        std::vector<unsigned char> buffer(layout->getMessageLength(&status));
        cursor = statement->openCursor(&status, transaction, nullptr, nullptr, layout, 0);
        while (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK) {
            RawRow row;
            for (unsigned i = 0; i < count; ++i) {
                std::int16_t null;
                std::memcpy(&null, buffer.data() + layout->getNullOffset(&status, i), sizeof null);
                if (null) {
                    row.emplace_back();
                    continue;
                }
                std::uint16_t length;
                const unsigned char* at = buffer.data() + layout->getOffset(&status, i);
                std::memcpy(&length, at, sizeof length);
                row.emplace_back(std::string(reinterpret_cast<const char*>(at + 2), length));
            }
            rows.push_back(std::move(row));
        }
        cursor->close(&status);
        cursor = nullptr;
        layout->release();
        statement->free(&status);
        statement = nullptr;
        transaction->commit(&status);
        transaction = nullptr;
        attachment->detach(&status);
        attachment = nullptr;
    } catch (const FbException& error) {
        if (cursor) cursor->release();
        if (statement) statement->release();
        if (transaction) transaction->release();
        if (attachment) attachment->release();
        raw_detail::Rethrow(util, error, provider, status);
    }
    provider->release();
    status.dispose();
    return rows;
}

//! Runs each statement in a transaction of its own and commits it, on one
//! attachment: `database` as RawQuery takes it. Throws std::runtime_error
//! with the engine's message.
inline void RawExecute(const std::string& database, const std::vector<std::string>& statements,
                       const std::optional<RawLogin>& login = std::nullopt) {
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    IUtil* util = master->getUtilInterface();
    IProvider* provider = master->getDispatcher();
    ThrowStatusWrapper status(master->getStatus());
    IAttachment* attachment = nullptr;
    ITransaction* transaction = nullptr;
    try {
        attachment = raw_detail::Attach(util, provider, status, database, login);
        for (const std::string& sql : statements) {
            transaction = attachment->startTransaction(&status, 0, nullptr);
            attachment->execute(&status, transaction, 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
            transaction->commit(&status);
            transaction = nullptr;
        }
        attachment->detach(&status);
        attachment = nullptr;
    } catch (const FbException& error) {
        if (transaction) transaction->release();
        if (attachment) attachment->release();
        raw_detail::Rethrow(util, error, provider, status);
    }
    provider->release();
    status.dispose();
}

//! A padded CHAR value without its trailing blanks.
inline std::string TrimEnd(const std::optional<std::string>& text) {
    if (!text) return {};
    return text->substr(0, text->find_last_not_of(' ') + 1);
}

}  // namespace tallyvane::testing
