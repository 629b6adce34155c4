#include "core/connection/client_signals.h"

#include <ibase.h>

#include <mutex>

#include "core/connection/fb_api.h"

namespace tallyvane::connection {

namespace {

//! Asked before the client shuts down: a shutdown a signal started is refused, any other (the
//! process's own exit) goes ahead.
int RefuseSignalShutdown(const int reason, const int, void*) { return reason == fb_shutrsn_signal ? 1 : 0; }

}  // namespace

void LeaveTerminationSignalsToTheProgram() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        ISC_STATUS_ARRAY status{};
        if (fb_shutdown_callback(status, RefuseSignalShutdown, fb_shut_confirmation, nullptr) != 0) {
            fb::RecordingStatus recorded;
            recorded.setErrors(status);
            throw fb::MakeFbException(&recorded);
        }
    });
}

}  // namespace tallyvane::connection
