#include "core/connection/fb_connection.h"

#include <ibase.h>
#include <atomic>

#include <mutex>
#include <vector>

#include "core/common/operation_canceled.h"
#include "core/connection/connection_failure_classifier.h"
#include "core/connection/database_triggers_refused_exception.h"
#include "core/connection/fb_api.h"
#include "core/connection/fb_attach_support.h"
#include "core/connection/sweep_guard.h"

namespace tallyvane::connection {

namespace {

std::string AttachTarget(const FbConnectionOptions& options) {
    if (options.server_type == FbServerType::Embedded) return options.database;
    return options.data_source + "/" + std::to_string(options.port) + ":" + options.database;
}

//! The DPB of every attach the program makes. Garbage collection stays off: a
//! reader that meets the old record versions of an update or a delete would
//! otherwise remove them, and so rewrite data and index pages of books that
//! are only ever to be read. Database triggers stay off too: an ON CONNECT
//! trigger runs in a transaction the engine starts for it, not in ours, and
//! may write whatever our read-only transactions promise.
//!
//! The file name and the texts of the block are UTF-8, as every text of the
//! program, and the block says so; the client still converts the name through
//! the process's character type, which the attach makes UTF-8 (fb::Dispatcher).
std::vector<unsigned char> BuildDpb(const FbConnectionOptions& options) {
    fb::Status status;
    fb::XpbBuilder dpb(Firebird::IXpbBuilder::DPB);
    dpb->insertTag(&status, isc_dpb_utf8_filename);
    dpb->insertString(&status, isc_dpb_user_name, options.user.c_str());
    dpb->insertString(&status, isc_dpb_password, options.password.c_str());
    dpb->insertString(&status, isc_dpb_lc_ctype, options.charset.c_str());
    dpb->insertInt(&status, isc_dpb_sql_dialect, options.dialect);
    dpb->insertTag(&status, isc_dpb_no_garbage_collect);
    if (options.connect_timeout_seconds) {
        dpb->insertInt(&status, isc_dpb_connect_timeout, *options.connect_timeout_seconds);
    }
    if (options.no_db_triggers) dpb->insertInt(&status, isc_dpb_no_db_triggers, 1);
    dpb->insertString(&status, isc_dpb_config, fb::ClientConfig(options).c_str());
    return dpb.Bytes();
}

}  // namespace

struct FbConnection::Impl {
    std::mutex mutex;  //!< keeps a cancel from another thread off a detaching attachment
    Firebird::IAttachment* attachment = nullptr;
    std::string database;
    int dialect = 3;
    std::string server_host;  //!< empty for the embedded engine
    int server_port = 0;
    std::shared_ptr<Home> home;        //!< the pool it goes back to, if any
    std::atomic<bool> broken = false;  //!< the attachment was lost under a statement
};

FbConnection FbConnection::Open(const FbConnectionOptions& options, std::stop_token stop) {
    try {
        return OpenAt(options, stop);
    } catch (const std::exception&) {
        // A server of this computer may listen on the IPv6 loopback alone: Debian's binds "localhost", which its
        // hosts file gives as ::1 first. The Saga Web copies, and settings written for another computer, name
        // 127.0.0.1; both are this computer, so a refusal there is asked again at ::1 before it is reported.
        const std::exception_ptr first = std::current_exception();
        if (options.server_type == FbServerType::Embedded || options.data_source != "127.0.0.1" ||
            ConnectionFailureClassifier::Classify(first) != models::FailureReason::ConnectionRefused) {
            throw;
        }
        FbConnectionOptions ipv6 = options;
        ipv6.data_source = "[::1]";
        try {
            return OpenAt(ipv6, stop);
        } catch (const std::exception&) {
            // Nobody at ::1 either: the failure to report is the one at the address the settings name.
            const auto second = ConnectionFailureClassifier::Classify(std::current_exception());
            if (second == models::FailureReason::ConnectionRefused ||
                second == models::FailureReason::HostUnreachable) {
                std::rethrow_exception(first);
            }
            throw;
        }
    }
}

FbConnection FbConnection::OpenAt(const FbConnectionOptions& options, const std::stop_token& stop) {
    common::ThrowIfStopRequested(stop);
    if (options.server_type != FbServerType::Embedded) SweepGuard::CheckBeforeAttach(options, stop);
    const std::vector<unsigned char> dpb = BuildDpb(options);
    const std::string target = AttachTarget(options);
    fb::RecordingStatus status;
    Firebird::IProvider* dispatcher = fb::Dispatcher();
    Firebird::IAttachment* attachment =
        dispatcher->attachDatabase(&status, target.c_str(), static_cast<unsigned>(dpb.size()), dpb.data());
    dispatcher->release();
    if (status.HasError()) {
        // Only SYSDBA and the database's owner may turn its triggers off; for
        // anyone else the server refuses the attach, and the database is not
        // opened with them on.
        if (options.no_db_triggers && fb::MakeFbException(&status).HasErrorCode(isc_adm_task_denied)) {
            throw DatabaseTriggersRefusedException(options.user, options.database);
        }
        fb::ThrowAttachFailure(&status, options, stop);
    }
    auto impl = std::make_unique<Impl>();
    impl->attachment = attachment;
    impl->database = options.database;
    impl->dialect = options.dialect;
    if (options.server_type != FbServerType::Embedded) {
        impl->server_host = options.data_source;
        impl->server_port = options.port;
    }
    FbConnection connection(std::move(impl));
    // Destroying the connection detaches it: no transaction ever ran on it.
    SweepGuard::CheckAttachment(attachment, options.database);
    return connection;
}

FbConnection::FbConnection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FbConnection::FbConnection(FbConnection&& other) noexcept = default;

FbConnection& FbConnection::operator=(FbConnection&& other) noexcept {
    if (this != &other) {
        Close();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

FbConnection::~FbConnection() { Close(); }

bool FbConnection::IsOpen() const noexcept {
    return impl_ != nullptr && impl_->attachment != nullptr && !impl_->broken;
}

void FbConnection::MarkBroken() noexcept {
    if (impl_) impl_->broken = true;
}

bool FbConnection::IsBroken() const noexcept { return impl_ != nullptr && impl_->broken; }

void FbConnection::Close() noexcept {
    if (!impl_) return;
    if (impl_->home && impl_->attachment != nullptr && !impl_->broken) {
        const std::shared_ptr<Home> home = std::move(impl_->home);
        home->TakeBack(FbConnection(std::move(impl_)));
        return;
    }
    std::lock_guard lock(impl_->mutex);
    if (impl_->attachment == nullptr) return;
    fb::RecordingStatus status;
    impl_->attachment->detach(&status);
    // A successful detach releases the interface; a failed one (a dead
    // network link) leaves it to us.
    if (status.HasError()) impl_->attachment->release();
    impl_->attachment = nullptr;
}

void FbConnection::ReturnTo(std::shared_ptr<Home> home) noexcept {
    if (impl_) impl_->home = std::move(home);
}

bool FbConnection::Ping() noexcept {
    if (!IsOpen()) return false;
    fb::RecordingStatus status;
    impl_->attachment->ping(&status);
    return !status.HasError();
}

void FbConnection::CancelOperation() noexcept {
    if (!impl_) return;
    std::lock_guard lock(impl_->mutex);
    if (impl_->attachment == nullptr) return;
    fb::RecordingStatus status;
    impl_->attachment->cancelOperation(&status, fb_cancel_raise);
}

const std::string& FbConnection::Database() const noexcept {
    static const std::string kNone;
    return impl_ ? impl_->database : kNone;
}

int FbConnection::Dialect() const noexcept { return impl_ ? impl_->dialect : 3; }

const std::string& FbConnection::ServerHost() const noexcept {
    static const std::string kNone;
    return impl_ ? impl_->server_host : kNone;
}

int FbConnection::ServerPort() const noexcept { return impl_ ? impl_->server_port : 0; }

Firebird::IAttachment* FbConnection::Attachment() const noexcept { return impl_ ? impl_->attachment : nullptr; }

}  // namespace tallyvane::connection
