#include "testing/saga/neglected_books.h"

#include <firebird/Interface.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "testing/saga/raw_firebird_query.h"

namespace tallyvane::testing {

namespace {

using namespace Firebird;

struct AttachSettings {
    std::string target_prefix;  //!< "host/port:" for a server; empty for the embedded engine
    std::string user = "SYSDBA";
    std::string password;
    bool fire_triggers = true;
    int sweep_interval = -1;  //!< set in the header by the attach, when not negative
};

//! Runs `work` on an attachment of `database` through the embedded engine,
//! then detaches; the engine's message of a failure as std::runtime_error.
void WithAttachment(const std::filesystem::path& database, const AttachSettings& settings,
                    const std::function<void(IAttachment*, ThrowStatusWrapper&)>& work, bool create = false) {
    IMaster* master = fb_get_master_interface();
    IUtil* util = master->getUtilInterface();
    IProvider* provider = master->getDispatcher();
    ThrowStatusWrapper status(master->getStatus());
    IXpbBuilder* dpb = nullptr;
    IAttachment* attachment = nullptr;
    try {
        dpb = util->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, settings.user.c_str());
        if (!settings.password.empty()) dpb->insertString(&status, isc_dpb_password, settings.password.c_str());
        const bool embedded = settings.target_prefix.empty();
        dpb->insertString(&status, isc_dpb_config, embedded ? "Providers=Engine12" : "Providers=Remote");
        if (!settings.fire_triggers) dpb->insertInt(&status, isc_dpb_no_db_triggers, 1);
        if (settings.sweep_interval >= 0) dpb->insertInt(&status, isc_dpb_sweep_interval, settings.sweep_interval);
        if (create) dpb->insertInt(&status, isc_dpb_page_size, 8192);
        const auto length = dpb->getBufferLength(&status);
        const auto* bytes = dpb->getBuffer(&status);
        const std::string target = settings.target_prefix + database.string();
        attachment = create ? provider->createDatabase(&status, target.c_str(), length, bytes)
                            : provider->attachDatabase(&status, target.c_str(), length, bytes);
        dpb->dispose();
        dpb = nullptr;
        work(attachment, status);
        attachment->detach(&status);
        attachment = nullptr;
    } catch (const FbException& error) {
        char message[2048];
        util->formatStatus(message, sizeof message, error.getStatus());
        if (dpb) dpb->dispose();
        if (attachment) attachment->release();
        provider->release();
        status.dispose();
        throw std::runtime_error(database.string() + ": " + message);
    }
    provider->release();
    status.dispose();
}

void Execute(IAttachment* attachment, ThrowStatusWrapper& status, ITransaction* transaction, const std::string& sql) {
    attachment->execute(&status, transaction, 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

TransactionCounters ReadTransactionCounters(const std::filesystem::path& database) {
    TransactionCounters counters;
    WithAttachment(database, {.fire_triggers = false}, [&](IAttachment* attachment, ThrowStatusWrapper& status) {
        const unsigned char items[] = {isc_info_oldest_transaction, isc_info_oldest_active, isc_info_next_transaction,
                                       isc_info_sweep_interval, isc_info_end};
        unsigned char answer[128] = {};
        attachment->getInfo(&status, sizeof items, items, sizeof answer, answer);
        for (const unsigned char* at = answer; at < answer + sizeof answer && *at != isc_info_end;) {
            const unsigned char item = *at++;
            const auto length = static_cast<short>(isc_portable_integer(at, 2));
            at += 2;
            const std::int64_t value = isc_portable_integer(at, length);
            at += length;
            if (item == isc_info_oldest_transaction) counters.oldest_interesting = value;
            if (item == isc_info_oldest_active) counters.oldest_active = value;
            if (item == isc_info_next_transaction) counters.next_transaction = value;
            if (item == isc_info_sweep_interval) counters.sweep_interval = value;
        }
    });
    return counters;
}

void LeaveSweepDue(const std::filesystem::path& database, const std::string& dead_update, int sweep_interval) {
    WithAttachment(database, {.fire_triggers = false}, [&](IAttachment* attachment, ThrowStatusWrapper& status) {
        const unsigned char no_undo[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_wait, isc_tpb_concurrency,
                                         isc_tpb_no_auto_undo};
        ITransaction* dead = attachment->startTransaction(&status, sizeof no_undo, no_undo);
        Execute(attachment, status, dead, dead_update);
        dead->rollback(&status);
        for (int i = 0; i <= sweep_interval + 5; ++i)
            attachment->startTransaction(&status, 0, nullptr)->commit(&status);
    });
    SetSweepInterval(database, sweep_interval);
    const TransactionCounters counters = ReadTransactionCounters(database);
    if (counters.sweep_interval != sweep_interval ||
        counters.next_transaction - counters.oldest_interesting <= sweep_interval) {
        throw std::runtime_error(database.string() + " did not come out past its sweep interval (OIT " +
                                 std::to_string(counters.oldest_interesting) + ", next " +
                                 std::to_string(counters.next_transaction) + ")");
    }
}

void SetSweepInterval(const std::filesystem::path& database, int sweep_interval) {
    WithAttachment(database, {.fire_triggers = false, .sweep_interval = sweep_interval},
                   [](IAttachment*, ThrowStatusWrapper&) {});
}

void AddConnectTriggerThatInserts(const std::filesystem::path& database) {
    const std::string table = kConnectLogTable;
    const std::vector<std::string> statements = {
        "CREATE TABLE " + table + " (FEL SMALLINT, UTILIZATOR VARCHAR(63), MOMENT TIMESTAMP)",
        "CREATE TRIGGER SCRIE_LA_CONECTARE ACTIVE ON CONNECT AS BEGIN "
        "INSERT INTO " +
            table +
            " VALUES (1, CURRENT_USER, CURRENT_TIMESTAMP); "
            "IN AUTONOMOUS TRANSACTION DO INSERT INTO " +
            table +
            " VALUES (2, CURRENT_USER, CURRENT_TIMESTAMP); "
            "END",
        "GRANT ALL ON " + table + " TO PUBLIC",
    };
    WithAttachment(database, {.fire_triggers = false}, [&](IAttachment* attachment, ThrowStatusWrapper& status) {
        for (const std::string& sql : statements) {
            ITransaction* transaction = attachment->startTransaction(&status, 0, nullptr);
            Execute(attachment, status, transaction, sql);
            transaction->commit(&status);
        }
    });
}

std::int64_t CountRowsWithoutTriggers(const std::filesystem::path& database, const std::string& table) {
    std::int64_t count = -1;
    WithAttachment(database, {.fire_triggers = false}, [&](IAttachment* attachment, ThrowStatusWrapper& status) {
        IMaster* master = fb_get_master_interface();
        IMetadataBuilder* builder = master->getMetadataBuilder(&status, 1);
        builder->setType(&status, 0, SQL_INT64 + 1);
        builder->setLength(&status, 0, sizeof(ISC_INT64));
        IMessageMetadata* output = builder->getMetadata(&status);
        builder->release();
        std::vector<unsigned char> row(output->getMessageLength(&status));
        const unsigned offset = output->getOffset(&status, 0);
        const unsigned char read_only[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
        ITransaction* transaction = attachment->startTransaction(&status, sizeof read_only, read_only);
        const std::string sql = "SELECT COUNT(*) FROM " + table;
        attachment->execute(&status, transaction, 0, sql.c_str(), 3, nullptr, nullptr, output, row.data());
        transaction->commit(&status);
        output->release();
        ISC_INT64 value = 0;
        std::memcpy(&value, row.data() + offset, sizeof value);
        count = value;
    });
    return count;
}

namespace {

//! Settings of an attach through the test server; throws when the environment names none.
AttachSettings ThroughTheServer() {
    const auto server = RawServer::FromEnvironment();
    if (!server) throw std::runtime_error("no Firebird server in the environment (TALLYVANE_TEST_FB_*)");
    return {.target_prefix = server->prefix, .user = server->login.user, .password = server->login.password};
}

}  // namespace

void CreateDatabaseOwnedBy(const std::filesystem::path& database, const std::string& owner) {
    WithAttachment(
        database, {.user = owner, .fire_triggers = false}, [](IAttachment*, ThrowStatusWrapper&) {}, true);
}

struct RunningSagaSession::Handles {
    IMaster* master = fb_get_master_interface();
    IProvider* provider = master->getDispatcher();
    IAttachment* attachment = nullptr;
    ITransaction* transaction = nullptr;
};

RunningSagaSession::RunningSagaSession(const std::filesystem::path& database)
    : database_(database), handles_(new Handles) {
    const AttachSettings settings = ThroughTheServer();
    ThrowStatusWrapper status(handles_->master->getStatus());
    IXpbBuilder* dpb = nullptr;
    try {
        dpb = handles_->master->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, settings.user.c_str());
        dpb->insertString(&status, isc_dpb_password, settings.password.c_str());
        dpb->insertInt(&status, isc_dpb_no_db_triggers, 1);
        const std::string target = settings.target_prefix + database.string();
        handles_->attachment = handles_->provider->attachDatabase(
            &status, target.c_str(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
        dpb->dispose();
        dpb = nullptr;
        const unsigned char read_write[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_wait, isc_tpb_concurrency};
        handles_->transaction = handles_->attachment->startTransaction(&status, sizeof read_write, read_write);
    } catch (const FbException& error) {
        char message[2048];
        handles_->master->getUtilInterface()->formatStatus(message, sizeof message, error.getStatus());
        if (dpb) dpb->dispose();
        status.dispose();
        Release();
        throw std::runtime_error(database.string() + ": " + message);
    }
    status.dispose();
}

RunningSagaSession::~RunningSagaSession() { Release(); }

void RunningSagaSession::Release() noexcept {
    if (handles_ == nullptr) return;
    CheckStatusWrapper status(handles_->master->getStatus());
    if (handles_->transaction) handles_->transaction->rollback(&status);
    if (handles_->attachment) {
        status.init();
        handles_->attachment->detach(&status);
        if (status.getState() & IStatus::STATE_ERRORS) handles_->attachment->release();
    }
    handles_->provider->release();
    status.dispose();
    delete std::exchange(handles_, nullptr);
}

void RunningSagaSession::CommitOtherTransactions(int count) const {
    AttachSettings settings = ThroughTheServer();
    settings.fire_triggers = false;
    WithAttachment(database_, settings, [&](IAttachment* attachment, ThrowStatusWrapper& status) {
        for (int i = 0; i < count; ++i) attachment->startTransaction(&status, 0, nullptr)->commit(&status);
    });
}

}  // namespace tallyvane::testing
