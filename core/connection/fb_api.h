#pragma once

// The Firebird client's interfaces for the .cpp files of the connection and
// data libraries. Never include this from a public header: it pulls in the
// whole client API.

#include <firebird/Interface.h>

#include <optional>
#include <utility>
#include <vector>

#include "core/connection/fb_exception.h"

namespace tallyvane::connection::fb {

//! The client library's master interface (process-wide, never released).
Firebird::IMaster* Master();
//! The client library's utility interface.
Firebird::IUtil* Util();
//! The client's dispatcher, for one attach (a database or the service
//! manager), which the caller releases. The process's character type is made
//! UTF-8 first: the client reads the file name in it (isc_dpb_utf8_filename
//! says the name is UTF-8, yet the client converts it to the process's
//! character set and back), so a folder named with Romanian letters opens
//! whatever the locale the program was started in.
Firebird::IProvider* Dispatcher();

//! A status for calls into the client that turns every error the client
//! reports into an FbException, thrown as soon as the call returns.
class Status : public Firebird::BaseStatusWrapper<Status> {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    //! Called by the client's wrappers after every call.
    static void checkException(Status* status);
};

//! A status that only records: for calls whose failure the caller inspects
//! itself (attach, cancel, clean-up).
class RecordingStatus : public Firebird::CheckStatusWrapper {
public:
    RecordingStatus();
    ~RecordingStatus();
    RecordingStatus(const RecordingStatus&) = delete;
    RecordingStatus& operator=(const RecordingStatus&) = delete;

    bool HasError() const { return (getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
};

//! Releases a client interface at the end of its scope.
template <typename T>
class Held {
public:
    explicit Held(T* object = nullptr) : object_(object) {}
    ~Held() {
        if (object_ != nullptr) object_->release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* operator->() const { return object_; }
    T* Get() const { return object_; }
    //! Hands the object back (for calls that release it themselves on success).
    T* Release() { return std::exchange(object_, nullptr); }
    //! Holds `object` instead, releasing the one held before.
    void Reset(T* object) {
        if (object_ != nullptr) object_->release();
        object_ = object;
    }

private:
    T* object_;
};

//! A parameter block under construction (an attach's DPB, a service's SPB),
//! disposed at the end of its scope.
class XpbBuilder {
public:
    //! `kind` is one of Firebird::IXpbBuilder's kinds (DPB, SPB_ATTACH, SPB_START).
    explicit XpbBuilder(unsigned kind);
    ~XpbBuilder();
    XpbBuilder(const XpbBuilder&) = delete;
    XpbBuilder& operator=(const XpbBuilder&) = delete;

    Firebird::IXpbBuilder* operator->() const { return builder_; }
    //! The block as built so far.
    std::vector<unsigned char> Bytes() const;

private:
    Firebird::IXpbBuilder* builder_;
};

//! The only kind of transaction this program starts on a Saga database: read
//! only, no waiting on locks, read committed seeing the latest committed
//! version of each record. Rolled back at the end of its scope unless committed.
class ReadOnlyTransaction {
public:
    //! Starts the transaction; a failure is an FbException.
    explicit ReadOnlyTransaction(Firebird::IAttachment* attachment);
    ~ReadOnlyTransaction();
    ReadOnlyTransaction(const ReadOnlyTransaction&) = delete;
    ReadOnlyTransaction& operator=(const ReadOnlyTransaction&) = delete;

    Firebird::ITransaction* Get() const { return transaction_; }
    void Commit();

private:
    Firebird::ITransaction* transaction_ = nullptr;
};

//! The exception for an error status: the client's formatted message, the
//! SQLSTATE and every error code of the status vector.
FbException MakeFbException(Firebird::IStatus* status);

//! The errno in an error status, when the client put one there.
std::optional<int> OsErrorOf(Firebird::IStatus* status);

}  // namespace tallyvane::connection::fb
