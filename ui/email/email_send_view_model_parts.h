#pragma once

// The send view model's private parts, shared by its two source files.

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/common/text_case.h"
#include "core/email/email_send_log_entry.h"
#include "core/email/email_settings.h"
#include "ui/email/email_send_view_model.h"

namespace tallyvane::ui {

//! One send, from its start to its end: what it sends and what has come back.
struct EmailSendViewModel::SendJob {
    std::vector<EmailSendFirmRowViewModel*> rows;  //!< ticked and able to send when it began, in list order
    std::map<const email::FirmMailPlan*, EmailSendFirmRowViewModel*> row_of;
    int message_count = 0;
    bool split = false;             //!< some firm's files go in several messages
    email::EmailSettings snapshot;  //!< the settings when it began: test mode and the first real send
    int sent = 0;
    int failed = 0;
    int done = 0;
    std::vector<std::string> failure_tokens;
    std::set<std::string, common::OrdinalIgnoreCaseLess> sent_firms;
    std::vector<email::EmailSendLogEntry> entries;
};

//! One load of the Saga addresses; its thread is joined once it is done, or when the view model goes.
struct EmailSendViewModel::SagaLoad {
    std::jthread thread;
    std::atomic<bool> done{false};
};

}  // namespace tallyvane::ui
