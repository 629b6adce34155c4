#include "testing/saga/firebird_database.h"

#include <stdexcept>
#include <string>

#include "testing/saga/firebird_session.h"
#include "testing/saga/sql_script.h"

namespace tallyvane::testing {

FirebirdDatabase::Session::~Session() {
    // Best effort on the way out: the object is being dropped after an error
    // or without Close(), and nothing here may throw.
    Firebird::IStatus* status = master->getStatus();
    Firebird::CheckStatusWrapper check(status);
    if (transaction) transaction->rollback(&check);
    if (attachment) {
        check.init();
        attachment->detach(&check);
        if (check.getState() & Firebird::IStatus::STATE_ERRORS) attachment->release();
    }
    provider->release();
    status->dispose();
}

Firebird::ITransaction* FirebirdDatabase::Session::Transaction(FirebirdStatus& status) {
    if (!transaction) transaction = attachment->startTransaction(status.get(), 0, nullptr);
    return transaction;
}

void FirebirdDatabase::Session::Fail(const Firebird::FbException& error, std::string_view doing) const {
    char message[2048];
    util->formatStatus(message, sizeof message, error.getStatus());
    throw std::runtime_error(std::string(doing) + " (" + file + "): " + message);
}

FirebirdDatabase::FirebirdDatabase(std::shared_ptr<Session> session) : session_(std::move(session)) {}
FirebirdDatabase::FirebirdDatabase(FirebirdDatabase&&) noexcept = default;
FirebirdDatabase& FirebirdDatabase::operator=(FirebirdDatabase&&) noexcept = default;
FirebirdDatabase::~FirebirdDatabase() = default;

FirebirdDatabase FirebirdDatabase::Create(const std::filesystem::path& file) {
    auto session = std::make_shared<Session>();
    session->file = file.string();
    FirebirdStatus status(session->master);
    try {
        Firebird::IXpbBuilder* dpb = session->util->getXpbBuilder(status.get(), Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertTag(status.get(), isc_dpb_utf8_filename);  // the path is UTF-8, as every text here
        dpb->insertInt(status.get(), isc_dpb_page_size, 8192);
        dpb->insertInt(status.get(), isc_dpb_sql_dialect, 3);
        dpb->insertString(status.get(), isc_dpb_set_db_charset, "WIN1250");
        dpb->insertString(status.get(), isc_dpb_lc_ctype, "UTF8");
        dpb->insertString(status.get(), isc_dpb_user_name, "SYSDBA");
        dpb->insertInt(status.get(), isc_dpb_force_write, 0);
        try {
            session->attachment = session->provider->createDatabase(
                status.get(), session->file.c_str(), dpb->getBufferLength(status.get()), dpb->getBuffer(status.get()));
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
    } catch (const Firebird::FbException& error) {
        session->Fail(error, "Could not create the database");
    }
    return FirebirdDatabase(std::move(session));
}

void FirebirdDatabase::ExecuteScript(std::string_view script) {
    FirebirdStatus status(session_->master);
    for (const std::string& statement : SplitSqlScript(script)) {
        try {
            session_->attachment->execute(status.get(), session_->Transaction(status), 0, statement.c_str(), 3, nullptr,
                                          nullptr, nullptr, nullptr);
        } catch (const Firebird::FbException& error) {
            session_->Fail(error, "Could not run \"" + statement + "\"");
        }
    }
    Commit();
}

void FirebirdDatabase::Commit() {
    if (!session_->transaction) return;
    FirebirdStatus status(session_->master);
    try {
        session_->transaction->commit(status.get());
        session_->transaction = nullptr;
    } catch (const Firebird::FbException& error) {
        session_->Fail(error, "Could not commit");
    }
}

void FirebirdDatabase::Close() {
    if (!session_) return;
    Commit();
    FirebirdStatus status(session_->master);
    try {
        session_->attachment->detach(status.get());
        session_->attachment = nullptr;
    } catch (const Firebird::FbException& error) {
        session_->Fail(error, "Could not close the database");
    }
    session_.reset();
}

}  // namespace tallyvane::testing
