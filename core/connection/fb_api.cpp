#include "core/connection/fb_api.h"

#include <ibase.h>

#include <vector>

#include "platform/utf8_character_type.h"

namespace tallyvane::connection::fb {

namespace {

constexpr unsigned char kReadOnlyTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_nowait, isc_tpb_read_committed,
                                          isc_tpb_rec_version};

// Enough for the longest message the client formats (it cuts, never overruns).
constexpr unsigned kMessageBufferSize = 4096;

//! Calls visit(tag, value) for every argument of a status vector; strings
//! given by length (isc_arg_cstring) are passed by their pointer.
template <typename Visit>
void WalkVector(const intptr_t* vector, Visit visit) {
    if (vector == nullptr) return;
    while (*vector != isc_arg_end) {
        const intptr_t tag = *vector++;
        if (tag == isc_arg_cstring) {
            visit(tag, vector[1]);
            vector += 2;
        } else {
            visit(tag, *vector++);
        }
    }
}

}  // namespace

Firebird::IMaster* Master() {
    static Firebird::IMaster* const master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IProvider* Dispatcher() {
    platform::Utf8CharacterType::Ensure();
    return Master()->getDispatcher();
}

Firebird::IUtil* Util() {
    static Firebird::IUtil* const util = Master()->getUtilInterface();
    return util;
}

Status::Status() : BaseStatusWrapper(Master()->getStatus()) {}

Status::~Status() { dispose(); }

void Status::checkException(Status* status) {
    if (status->dirty && (status->getState() & Firebird::IStatus::STATE_ERRORS) != 0) {
        throw MakeFbException(status);
    }
}

RecordingStatus::RecordingStatus() : CheckStatusWrapper(Master()->getStatus()) {}

RecordingStatus::~RecordingStatus() { dispose(); }

XpbBuilder::XpbBuilder(unsigned kind) {
    Status status;
    builder_ = Util()->getXpbBuilder(&status, kind, nullptr, 0);
}

XpbBuilder::~XpbBuilder() { builder_->dispose(); }

std::vector<unsigned char> XpbBuilder::Bytes() const {
    Status status;
    const unsigned char* bytes = builder_->getBuffer(&status);
    return std::vector<unsigned char>(bytes, bytes + builder_->getBufferLength(&status));
}

ReadOnlyTransaction::ReadOnlyTransaction(Firebird::IAttachment* attachment) {
    Status status;
    transaction_ = attachment->startTransaction(&status, sizeof kReadOnlyTpb, kReadOnlyTpb);
}

ReadOnlyTransaction::~ReadOnlyTransaction() {
    if (transaction_ == nullptr) return;
    RecordingStatus status;
    transaction_->rollback(&status);
    if (status.HasError()) transaction_->release();  // a successful rollback released it
}

void ReadOnlyTransaction::Commit() {
    Status status;
    transaction_->commit(&status);
    transaction_ = nullptr;  // a successful commit released it
}

FbException MakeFbException(Firebird::IStatus* status) {
    char message[kMessageBufferSize];
    const unsigned length = Util()->formatStatus(message, sizeof message, status);
    const intptr_t* vector = status->getErrors();
    char sql_state[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(sql_state, vector);
    std::vector<std::intptr_t> codes;
    std::string os_error_text;
    WalkVector(vector, [&codes, &os_error_text](intptr_t tag, intptr_t value) {
        if (tag == isc_arg_gds && value != 0) codes.push_back(value);
        // The words of the operating system that a server sends for its error number.
        if (tag == isc_arg_interpreted && value != 0 && os_error_text.empty()) {
            os_error_text = reinterpret_cast<const char*>(value);
        }
    });
    return FbException(std::string(message, length), sql_state, std::move(codes), OsErrorOf(status),
                       std::move(os_error_text));
}

std::optional<int> OsErrorOf(Firebird::IStatus* status) {
    std::optional<int> os_error;
    WalkVector(status->getErrors(), [&os_error](intptr_t tag, intptr_t value) {
        if (tag == isc_arg_unix && value != 0 && !os_error) {
            os_error = static_cast<int>(value);
        }
    });
    return os_error;
}

}  // namespace tallyvane::connection::fb
