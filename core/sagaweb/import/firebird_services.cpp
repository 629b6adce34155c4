#include "core/sagaweb/import/firebird_services.h"

#include <ibase.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/common/operation_canceled.h"
#include "core/connection/fb_api.h"
#include "core/connection/fb_service_manager.h"

namespace tallyvane::sagaweb {

namespace {

namespace fb = connection::fb;

//! How long one query for output waits, so that a stop request is seen soon.
constexpr int kQueryWaitSeconds = 1;
constexpr std::size_t kReceiveBuffer = 16384;
//! The send items of every query: wait up to kQueryWaitSeconds for output.
constexpr unsigned char kWait[] = {isc_info_svc_timeout, 4, 0, kQueryWaitSeconds, 0, 0, 0};
//! The most bytes of the backup one query carries; its send items' length is a 16-bit count.
constexpr std::size_t kLargestInput = 60000;

//! Appends the backup's next bytes (at most `most`) as a line of the send items; none once it has
//! ended, which tells the service its input is over.
void AppendInput(std::vector<unsigned char>& send, const FirebirdServices::ByteSource& backup, std::size_t most) {
    const std::size_t at = send.size();
    send.resize(at + 3 + most);
    const std::size_t length = std::min(backup(std::span<unsigned char>(send.data() + at + 3, most)), most);
    send[at] = isc_info_svc_line;
    send[at + 1] = static_cast<unsigned char>(length & 0xFF);
    send[at + 2] = static_cast<unsigned char>(length >> 8);
    send.resize(at + 3 + length);
}

}  // namespace

void FirebirdServices::Restore(const connection::FbConnectionOptions& options, const ByteSource& backup,
                               const std::string& database, int verbose_interval,
                               const std::function<void(std::string_view line)>& on_line, std::stop_token stop) {
    common::ThrowIfStopRequested(stop);
    const connection::FbServiceManager attached = connection::FbServiceManager::Attach(options, stop);
    Firebird::IService* const service = attached.Get();
    fb::Status status;
    {
        fb::XpbBuilder spb(Firebird::IXpbBuilder::SPB_START);
        spb->insertTag(&status, isc_action_svc_restore);
        // The backup comes through the service's standard input, never from a file the server opens.
        spb->insertString(&status, isc_spb_bkp_file, "stdin");
        spb->insertString(&status, isc_spb_dbname, database.c_str());
        spb->insertInt(&status, isc_spb_verbint, verbose_interval);
        // Create only: the job fails rather than replace a file that is there.
        spb->insertInt(&status, isc_spb_options, isc_spb_res_create);
        const std::vector<unsigned char> bytes = spb.Bytes();
        service->start(&status, static_cast<unsigned>(bytes.size()), bytes.data());
    }
    const unsigned char items[] = {isc_info_svc_line, isc_info_svc_stdin};
    std::vector<unsigned char> answer(kReceiveBuffer);
    std::vector<unsigned char> send;
    std::size_t requested = 0;
    for (;;) {
        common::ThrowIfStopRequested(stop);
        send.assign(std::begin(kWait), std::end(kWait));
        if (requested > 0) AppendInput(send, backup, std::min(requested, kLargestInput));
        send.push_back(isc_info_end);
        service->query(&status, static_cast<unsigned>(send.size()), send.data(), sizeof items, items,
                       static_cast<unsigned>(answer.size()), answer.data());
        bool waiting = false;
        bool ended = false;
        requested = 0;
        for (const unsigned char* at = answer.data(); at < answer.data() + answer.size() && *at != isc_info_end;) {
            const unsigned char item = *at++;
            if (item == isc_info_svc_line) {
                const auto length = static_cast<unsigned>(isc_portable_integer(at, 2));
                at += 2;
                if (length == 0) {
                    ended = true;
                } else if (on_line) {
                    on_line(std::string_view(reinterpret_cast<const char*>(at), length));
                }
                at += length;
            } else if (item == isc_info_svc_stdin) {
                requested = static_cast<std::size_t>(isc_portable_integer(at, 4));
                at += 4;
            } else if (item == isc_info_svc_timeout || item == isc_info_data_not_ready) {
                waiting = true;
            } else if (item == isc_info_truncated) {
                continue;
            } else {
                break;
            }
        }
        if (ended && !waiting && requested == 0) return;
    }
}

}  // namespace tallyvane::sagaweb
