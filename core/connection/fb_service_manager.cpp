/*
 * Talks to a server's service manager: it attaches with a parameter block built from the
 * connection options, then sends queries and picks the tagged binary answers apart. The object
 * owns one service handle, which a move hands on and which is null afterwards. The query methods
 * use that handle without checking it, so they need an object that has not been moved from.
 */
#include "core/connection/fb_service_manager.h"

#include <ibase.h>

#include <utility>

#include "core/connection/fb_attach_support.h"

namespace tallyvane::connection {

namespace {

// A length field of two bytes can claim up to 65535, more than this buffer holds, which is why the
// readers compare each length with the buffer before they copy a text.
constexpr std::size_t kAnswerSize = 32768;

//! The two-byte length before a text of a service's answer.
unsigned ReadLength(const unsigned char* at) { return static_cast<unsigned>(isc_portable_integer(at, 2)); }

}  // namespace

FbServiceManager FbServiceManager::Attach(const FbConnectionOptions& options, const std::stop_token& stop) {
    std::vector<unsigned char> spb;
    {
        fb::Status status;
        fb::XpbBuilder builder(Firebird::IXpbBuilder::SPB_ATTACH);
        // The texts of this attach and of every request started on it (the database and backup
        // files above all) are UTF-8, as those of a database attach are (fb::Dispatcher).
        builder->insertTag(&status, isc_spb_utf8_filename);
        builder->insertString(&status, isc_spb_user_name, options.user.c_str());
        builder->insertString(&status, isc_spb_password, options.password.c_str());
        if (options.connect_timeout_seconds) {
            builder->insertInt(&status, isc_spb_connect_timeout, *options.connect_timeout_seconds);
        }
        builder->insertString(&status, isc_spb_config, fb::ClientConfig(options).c_str());
        spb = builder.Bytes();
    }
    // Host "db1" with port 3050 gives "db1/3050:service_mgr".
    const std::string target = options.data_source + "/" + std::to_string(options.port) + ":service_mgr";
    fb::RecordingStatus status;
    Firebird::IProvider* dispatcher = fb::Dispatcher();
    Firebird::IService* service =
        dispatcher->attachServiceManager(&status, target.c_str(), static_cast<unsigned>(spb.size()), spb.data());
    // Released before the status is looked at, because ThrowAttachFailure leaves by an exception
    // and the reference would then stay behind.
    dispatcher->release();
    if (status.HasError()) fb::ThrowAttachFailure(&status, options, stop);
    return FbServiceManager(service);
}

FbServiceManager::FbServiceManager(FbServiceManager&& other) noexcept
    : service_(std::exchange(other.service_, nullptr)) {}

FbServiceManager& FbServiceManager::operator=(FbServiceManager&& other) noexcept {
    // Without this check a self-move would detach the service and then store null in its place.
    if (this != &other) {
        Detach();
        service_ = std::exchange(other.service_, nullptr);
    }
    return *this;
}

FbServiceManager::~FbServiceManager() { Detach(); }

// Runs in the destructor and in the move assignment, so a failure is recorded and never thrown.
// Clearing the handle makes a second call do nothing.
void FbServiceManager::Detach() noexcept {
    if (service_ == nullptr) return;
    fb::RecordingStatus status;
    service_->detach(&status);
    if (status.HasError()) service_->release();  // a successful detach released it
    service_ = nullptr;
}

std::string FbServiceManager::ServerVersion() {
    fb::Status status;
    const unsigned char items[] = {isc_info_svc_server_version};
    std::vector<unsigned char> answer(1024);
    service_->query(&status, 0, nullptr, sizeof items, items, static_cast<unsigned>(answer.size()), answer.data());
    if (answer[0] != isc_info_svc_server_version) return {};
    // The answer is one tag byte, two length bytes and then the text, so the text starts at offset
    // 3. With 1024 bytes of room a length above 1021 cannot be whole and gives an empty version.
    const unsigned length = ReadLength(answer.data() + 1);
    if (length + 3 > answer.size()) return {};
    return std::string(reinterpret_cast<const char*>(answer.data() + 3), length);
}

std::vector<std::string> FbServiceManager::DatabasesInUse() {
    fb::Status status;
    const unsigned char items[] = {isc_info_svc_svr_db_info};
    std::vector<unsigned char> answer(kAnswerSize);
    service_->query(&status, 0, nullptr, sizeof items, items, static_cast<unsigned>(answer.size()), answer.data());
    std::vector<std::string> databases;
    const unsigned char* at = answer.data();
    const unsigned char* const end = answer.data() + answer.size();
    if (*at++ != isc_info_svc_svr_db_info) return databases;
    // Walks a list of tagged items up to the end flag. The two counters have four-byte values and
    // are stepped over, names are collected, and an unknown tag stops the walk because its length
    // is not known.
    while (at < end && *at != isc_info_flag_end) {
        const unsigned char item = *at++;
        if (item == isc_spb_num_att || item == isc_spb_num_db) {
            at += 4;
        } else if (item == isc_spb_dbname && at + 2 <= end) {
            const unsigned length = ReadLength(at);
            at += 2;
            // A name that would run past the buffer is dropped, while the names read before it are
            // still returned.
            if (at + length > end) break;
            databases.emplace_back(reinterpret_cast<const char*>(at), length);
            at += length;
        } else {
            break;
        }
    }
    return databases;
}

std::vector<std::string> FbServiceManager::HeaderStatistics(const std::string& database) {
    fb::Status status;
    {
        fb::XpbBuilder spb(Firebird::IXpbBuilder::SPB_START);
        spb->insertTag(&status, isc_action_svc_db_stats);
        spb->insertString(&status, isc_spb_dbname, database.c_str());
        spb->insertInt(&status, isc_spb_options, isc_spb_sts_hdr_pages);
        const std::vector<unsigned char> bytes = spb.Bytes();
        // The job has to be started first: the queries below read the output of this job, on the
        // same attachment.
        service_->start(&status, static_cast<unsigned>(bytes.size()), bytes.data());
    }
    const unsigned char items[] = {isc_info_svc_line};
    std::vector<unsigned char> answer(kAnswerSize);
    std::vector<std::string> lines;
    // Each query brings one line of the output, so the loop asks again until an answer without
    // text arrives.
    for (;;) {
        service_->query(&status, 0, nullptr, sizeof items, items, static_cast<unsigned>(answer.size()), answer.data());
        const unsigned char* at = answer.data();
        if (*at != isc_info_svc_line) return lines;
        const unsigned length = ReadLength(at + 1);
        if (length == 0 || length + 3 > answer.size()) return lines;  // the end of the output
        lines.emplace_back(reinterpret_cast<const char*>(at + 3), length);
    }
}

}  // namespace tallyvane::connection
