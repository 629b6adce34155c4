#include "core/sagaweb/import/firebird_services.h"

#include <ibase.h>

#include <array>
#include <vector>

#include "core/common/operation_canceled.h"
#include "core/connection/fb_api.h"

namespace tallyvane::sagaweb {

namespace {

namespace fb = connection::fb;

constexpr int kConnectTimeoutSeconds = 5;
//! How long one query for output waits, so that a stop request is seen soon.
constexpr int kQueryWaitSeconds = 1;
constexpr std::size_t kReceiveBuffer = 16384;

std::vector<unsigned char> Buffer(Firebird::IXpbBuilder* builder, fb::Status& status) {
    const unsigned char* bytes = builder->getBuffer(&status);
    return std::vector<unsigned char>(bytes, bytes + builder->getBufferLength(&status));
}

//! A builder that is disposed at the end of its scope.
class Builder {
public:
    explicit Builder(unsigned kind) {
        fb::Status status;
        builder_ = fb::Util()->getXpbBuilder(&status, kind, nullptr, 0);
    }
    ~Builder() { builder_->dispose(); }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    Firebird::IXpbBuilder* operator->() const { return builder_; }
    Firebird::IXpbBuilder* Get() const { return builder_; }

private:
    Firebird::IXpbBuilder* builder_;
};

//! The services manager of the server, detached at the end of its scope.
class ServiceAttachment {
public:
    explicit ServiceAttachment(const FirebirdServiceLogin& login) {
        fb::Status status;
        Builder spb(Firebird::IXpbBuilder::SPB_ATTACH);
        spb->insertString(&status, isc_spb_user_name, login.user.c_str());
        spb->insertString(&status, isc_spb_password, login.password.c_str());
        spb->insertInt(&status, isc_spb_connect_timeout, kConnectTimeoutSeconds);
        // The network route only: a failure never quietly becomes the embedded engine.
        spb->insertString(&status, isc_spb_config, "Providers=Remote");
        const std::vector<unsigned char> bytes = Buffer(spb.Get(), status);
        const std::string target = login.host + "/" + std::to_string(login.port) + ":service_mgr";
        Firebird::IProvider* dispatcher = fb::Master()->getDispatcher();
        fb::RecordingStatus attach_status;
        service_ = dispatcher->attachServiceManager(&attach_status, target.c_str(), static_cast<unsigned>(bytes.size()),
                                                    bytes.data());
        dispatcher->release();
        if (attach_status.HasError()) throw fb::MakeFbException(&attach_status);
    }
    ~ServiceAttachment() {
        if (service_ == nullptr) return;
        fb::RecordingStatus status;
        service_->detach(&status);
        if (status.HasError()) service_->release();
    }
    ServiceAttachment(const ServiceAttachment&) = delete;
    ServiceAttachment& operator=(const ServiceAttachment&) = delete;
    Firebird::IService* operator->() const { return service_; }

private:
    Firebird::IService* service_ = nullptr;
};

unsigned ReadLength(const unsigned char* at) {
    return static_cast<unsigned>(at[0]) | (static_cast<unsigned>(at[1]) << 8);
}

}  // namespace

std::string FirebirdServices::ServerVersion(const FirebirdServiceLogin& login) {
    ServiceAttachment service(login);
    fb::Status status;
    const unsigned char items[] = {isc_info_svc_server_version};
    std::array<unsigned char, 1024> answer{};
    service->query(&status, 0, nullptr, sizeof items, items, static_cast<unsigned>(answer.size()), answer.data());
    if (answer[0] != isc_info_svc_server_version) return {};
    const unsigned length = ReadLength(answer.data() + 1);
    if (length + 3 > answer.size()) return {};
    return std::string(reinterpret_cast<const char*>(answer.data() + 3), length);
}

void FirebirdServices::Restore(const FirebirdServiceLogin& login, const std::string& backup,
                               const std::string& database, int verbose_interval,
                               const std::function<void(std::string_view line)>& on_line, std::stop_token stop) {
    common::ThrowIfStopRequested(stop);
    ServiceAttachment service(login);
    fb::Status status;
    {
        Builder spb(Firebird::IXpbBuilder::SPB_START);
        spb->insertTag(&status, isc_action_svc_restore);
        spb->insertString(&status, isc_spb_bkp_file, backup.c_str());
        spb->insertString(&status, isc_spb_dbname, database.c_str());
        spb->insertInt(&status, isc_spb_verbint, verbose_interval);
        // Create only: the job fails rather than replace a file that is there.
        spb->insertInt(&status, isc_spb_options, isc_spb_res_create);
        const std::vector<unsigned char> bytes = Buffer(spb.Get(), status);
        service->start(&status, static_cast<unsigned>(bytes.size()), bytes.data());
    }
    const unsigned char wait[] = {isc_info_svc_timeout, kQueryWaitSeconds, 0, 0, 0};
    const unsigned char items[] = {isc_info_svc_line};
    std::vector<unsigned char> answer(kReceiveBuffer);
    for (;;) {
        common::ThrowIfStopRequested(stop);
        service->query(&status, sizeof wait, wait, sizeof items, items, static_cast<unsigned>(answer.size()),
                       answer.data());
        bool waiting = false;
        bool ended = false;
        for (const unsigned char* at = answer.data(); at < answer.data() + answer.size() && *at != isc_info_end;) {
            const unsigned char item = *at++;
            if (item == isc_info_svc_line) {
                const unsigned length = ReadLength(at);
                at += 2;
                if (length == 0) {
                    ended = true;
                } else if (on_line) {
                    on_line(std::string_view(reinterpret_cast<const char*>(at), length));
                }
                at += length;
            } else if (item == isc_info_svc_timeout || item == isc_info_data_not_ready) {
                waiting = true;
            } else if (item == isc_info_truncated) {
                continue;
            } else {
                break;
            }
        }
        if (ended && !waiting) return;
    }
}

}  // namespace tallyvane::sagaweb
