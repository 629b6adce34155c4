#pragma once

#include <memory>
#include <stop_token>
#include <string>

#include "core/connection/fb_connection_options.h"

namespace Firebird {
class IAttachment;
}

namespace tallyvane::connection {

//! One open attachment to a Firebird database. Move-only; destroying it
//! detaches. The query layer runs its statements on it; another thread may
//! interrupt the statement that is running with CancelOperation.
class FbConnection {
public:
    //! Where a pooled connection goes when its user closes it, instead of detaching.
    class Home {
    public:
        virtual ~Home() = default;
        //! Receives the still attached connection, without its home: keeping it
        //! or letting it go (which detaches) is the home's choice.
        virtual void TakeBack(FbConnection connection) noexcept = 0;
    };

    //! Attaches with the given options. Failures are FbException; a failure
    //! to reach a server carries the socket error as a nested
    //! platform::SocketException. A stop request before the attach throws
    //! common::OperationCanceled. A database whose first transaction would
    //! make the engine sweep it is left alone with SweepDueException (see
    //! SweepGuard); one the server will not open for this user with its
    //! triggers off, with DatabaseTriggersRefusedException. A server at
    //! 127.0.0.1 that refuses the connection is asked at ::1 as well.
    static FbConnection Open(const FbConnectionOptions& options, std::stop_token stop = {});

    FbConnection(FbConnection&& other) noexcept;
    FbConnection& operator=(FbConnection&& other) noexcept;
    ~FbConnection();

    //! False once closed (or moved from), and once marked broken.
    bool IsOpen() const noexcept;
    //! Records that the attachment was lost under a statement; a broken
    //! connection counts as not open, so its holder opens a fresh one.
    void MarkBroken() noexcept;
    bool IsBroken() const noexcept;
    //! Detaches now, or hands the attachment to its home when it has one; a
    //! failure to detach cleanly still leaves it closed. Idempotent.
    void Close() noexcept;

    //! From now on, closing the connection hands its attachment to `home`.
    void ReturnTo(std::shared_ptr<Home> home) noexcept;
    //! Whether the attachment still answers the server (one round trip).
    bool Ping() noexcept;

    //! Asks the server to abandon the statement running on this attachment,
    //! which then fails with "operation was cancelled". Safe from any thread;
    //! does nothing when the connection is closed or idle.
    void CancelOperation() noexcept;

    //! The database path the connection was opened on (never the password).
    const std::string& Database() const noexcept;
    int Dialect() const noexcept;
    //! The host of the server the connection goes to; empty for the embedded engine.
    const std::string& ServerHost() const noexcept;
    //! The port of that server; 0 for the embedded engine.
    int ServerPort() const noexcept;

    //! The client's attachment, for the query layer.
    Firebird::IAttachment* Attachment() const noexcept;

private:
    struct Impl;
    explicit FbConnection(std::unique_ptr<Impl> impl);
    //! One attach at exactly the options' address.
    static FbConnection OpenAt(const FbConnectionOptions& options, const std::stop_token& stop);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tallyvane::connection
