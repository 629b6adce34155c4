// The sending half of the send view model: the question, the send on its worker, the results on the
// rows, the send log and the result line.

#include <algorithm>
#include <system_error>

#include <spdlog/spdlog.h>
#include "app/telemetry/usage_events.h"

#include "app/viewmodel/command.h"
#include "app/viewmodel/ui_post_box.h"
#include "core/common/exception_type_name.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/email/client_mail_plan.h"
#include "core/email/client_mail_sender.h"
#include "core/email/email_config_store.h"
#include "core/email/email_send_log.h"
#include "core/email/email_send_stream.h"
#include "core/email/mail_template_values.h"
#include "core/email/smtp_credential.h"
#include "core/email/smtp_endpoint.h"
#include "core/reports/synthesis/sinteza_builder.h"
#include "ui/email/email_send_firm_row_view_model.h"
#include "ui/email/email_send_view_model_parts.h"

namespace tallyvane::ui {

using email::EmailSendLogEntry;
using email::OffsetDateTime;

namespace {

// The instant is converted to the machine's local time first, so the row shows the hour on the
// user's own clock whatever offset the outcome carries. The time is floored, not rounded:
// 14:05:59.9 gives "14:05".
std::string LocalHoursMinutes(const OffsetDateTime& at) {
    const auto local = OffsetDateTime::Local(at.Instant());
    return common::RoCulture::Format(std::chrono::floor<std::chrono::seconds>(local.clock), "HH:mm");
}

//! Why there is no password to send with, and where to give it.
std::string MissingPasswordText(email::SmtpSecretState state) {
    switch (state) {
        case email::SmtpSecretState::Unreadable:
            return "Parola salvată nu mai poate fi citită pe acest calculator. Introduceți-o din nou în Setări › "
                   "E-mail.";
        case email::SmtpSecretState::OtherServer:
            return "Parola salvată nu a fost introdusă pentru serverul și portul de acum. Introduceți-o din nou în "
                   "Setări › E-mail.";
        // Takes every state not named above, so a state added later also reads as having no saved
        // password.
        default: return "Nu există o parolă salvată. Introduceți-o în Setări › E-mail.";
    }
}

}  // namespace

// Only exactly 1 takes the singular, so zero reads as a plural: (0, 2, false) gives "E-mail: 0
// mesaje trimise, 2 netrimise sau incerte — …". It uses nothing of the window, which lets
// FinishSend call it both for one send and for the window's running totals.
std::string EmailSendViewModel::DescribeResult(int sent, int failed, bool test_mode) {
    std::string text = test_mode ? "E-mail (mod test): " : "E-mail: ";
    text += sent == 1 ? "1 mesaj trimis" : std::to_string(sent) + " mesaje trimise";
    if (failed == 0) return text + ".";
    return text + ", " + std::to_string(failed) + " " +
           (failed == 1 ? "netrimis sau incert" : "netrimise sau incerte") +
           " — vedeți lista și _Trimitere-email.xlsx.";
}

// `messages` and `firms` differ once files are split: one firm in three parts reads "3 mesaje
// pentru 1 firmă". The server and sender come from the settings in memory, the same ones StartSend
// then copies for the worker.
std::string EmailSendViewModel::ConfirmationText(int messages, int firms, int personal_files) const {
    std::string text = "Se trimit " + std::to_string(messages) + " " + (messages == 1 ? "mesaj" : "mesaje") +
                       " pentru " + std::to_string(firms) + " " + (firms == 1 ? "firmă" : "firme") +
                       ", prin serverul " + email::SmtpEndpoint::From(settings_).Describe() + ", de la " +
                       settings_.from_address + ".\n\n";
    // Test mode is looked at first, so a test never shows the first-send warning. That warning
    // returns before each real send until FinishSend has noted one that got through.
    if (settings_.test_mode)
        text += "MOD TEST: toate mesajele merg doar la " + settings_.from_address + "; clienții nu primesc nimic.";
    else if (!settings_.first_real_send_at)
        text += "Este prima trimitere reală: mesajele ajung la clienți. Verificați încă o dată adresele din listă.";
    else
        text += "Mesajele ajung la clienți.";
    if (personal_files > 0) {
        text += "\n\nAtenție: ";
        text +=
            personal_files == 1 ? std::string("1 fișier conține") : std::to_string(personal_files) + " fișiere conțin";
        text += " date personale ale angajaților (CNP).";
    }
    return text + "\n\nContinuați?";
}

// The field changes before anything is announced, because listeners read the getters back from
// inside the notification. IsBusy is computed from this field, so it has to be announced along
// with it.
void EmailSendViewModel::SetSending(bool sending) {
    if (sending_ == sending) return;
    sending_ = sending;
    Notify("IsSending");
    Notify("IsBusy");
    SendCommand()->RaiseCanExecuteChanged();
    CancelSendCommand()->RaiseCanExecuteChanged();
}

// Only the send command is re-evaluated: the stop source is already gone when the log is being
// written, so there is nothing left for the cancel command to act on.
void EmailSendViewModel::SetWritingLog(bool writing) {
    if (writing_log_ == writing) return;
    writing_log_ = writing;
    Notify("IsWritingLog");
    Notify("IsBusy");
    SendCommand()->RaiseCanExecuteChanged();
}

// The stop source exists from StartSend until OnSendStreamEnded; at other times this does nothing.
// It only asks: the window goes on sending until the worker has reported the remaining messages
// and the end of the stream.
void EmailSendViewModel::CancelSend() {
    if (stop_source_) stop_source_->request_stop();
}

void EmailSendViewModel::Send() {
    // Busy includes writing the log. A second send let in then would replace `send_` while
    // FinishSend still has to read the first one's totals.
    if (IsBusy()) return;
    // The job stays local until StartSend takes it over, so each early return below drops it and
    // leaves the rows, their ticks and their results as they were.
    auto send = std::make_unique<SendJob>();
    for (EmailSendFirmRowViewModel* row : firms_) {
        if (row->IsSelected() && row->CanSend()) send->rows.push_back(row);
    }
    if (send->rows.empty()) return;
    // Settings from a folder that failed its checks, or from another account not trusted yet, never
    // send: nothing is asked and nothing is opened.
    if (load_problem_) return SetSummaryText(*load_problem_);
    if (const auto problem = settings_.SecurityProblem()) return SetSummaryText(*problem);

    int personal_files = 0;
    // The messages are planned before the question, since their number and the count of files with
    // personal data are known only once each firm's files have been split.
    std::vector<email::OutgoingMessage> messages = PlanMessages(*send, personal_files);
    send->message_count = static_cast<int>(messages.size());
    const std::string question =
        ConfirmationText(send->message_count, static_cast<int>(send->rows.size()), personal_files);
    // With no confirm handler set the answer counts as no. The password is opened only after a
    // yes.
    if (!context_.confirm || !context_.confirm(question)) return;
    std::optional<email::SmtpCredential> credential = OpenCredential();
    if (!credential) return;
    StartSend(std::move(send), std::move(*credential), std::move(messages));
}

// Files each row under the address of its plan. The outcomes carry the same plan back in their
// message, which is how OnOutcome finds the row to write on.
std::vector<email::OutgoingMessage> EmailSendViewModel::PlanMessages(SendJob& send, int& personal_files) const {
    std::vector<email::OutgoingMessage> messages;
    for (EmailSendFirmRowViewModel* row : send.rows) {
        const email::FirmMailPlanPtr& plan = row->Plan();
        send.row_of[plan.get()] = row;
        for (auto& message :
             email::ClientMailPlan::Messages(plan, row->Resolution().addresses, row->IncludedAttachments(),
                                             settings_.MaxMessageBytes(), TextBytesFor(*plan))) {
            for (const auto& attachment : message.attachments) personal_files += attachment.personal_data_note ? 1 : 0;
            // Once one firm needs several messages this stays true; a later firm with a single
            // message does not clear it.
            send.split = send.split || message.part_count > 1;
            // Moved out last, because the lines above still read the message.
            messages.push_back(std::move(message));
        }
    }
    return messages;
}

// On failure the reason is already in the summary line when this returns nothing, so the caller
// just stops.
std::optional<email::SmtpCredential> EmailSendViewModel::OpenCredential() {
    // The store checks the folder again here. One that was fine when the window loaded it but has
    // since been opened to other accounts comes back as a problem, before any connection is made.
    email::SendAccess access = context_.store->OpenForSending();
    if (access.problem) {
        SetSummaryText(*access.problem);
        return std::nullopt;
    }
    // A missing password stops the send only when a user name is set. Without a user name there is
    // no login to make, and the credential is built with an empty password.
    if (!access.password && !common::IsBlank(settings_.user_name)) {
        SetSummaryText(MissingPasswordText(access.secret_state));
        return std::nullopt;
    }
    email::SmtpCredential credential =
        email::SmtpCredential::For(email::SmtpEndpoint::From(settings_), access.password.value_or(""));
    // value_or copied the password out of the named optional, so this ends the copy still held in
    // `access` as soon as the credential exists.
    access.password.reset();
    return credential;
}

// The snapshot, the stop source and `send_` are all in place before SetSending announces anything,
// so a listener that reacts at once, for instance by cancelling, finds a complete send. The worker
// starts last.
void EmailSendViewModel::StartSend(std::unique_ptr<SendJob> send, email::SmtpCredential credential,
                                   std::vector<email::OutgoingMessage> messages) {
    send->snapshot = settings_;
    // A new source each time: a stop once requested cannot be withdrawn, so reusing the old one
    // would stop the next send before its first message.
    stop_source_.emplace();
    send_ = std::move(send);
    SetSending(true);
    // All rows are cleared, not just the ticked ones, so no result of an earlier send stands
    // beside the new ones. The error flag matters most: OnOutcome writes no success on a row that
    // has it set.
    for (EmailSendFirmRowViewModel* row : firms_) {
        row->SetResultText({});
        row->SetResultIsError(false);
    }
    const std::string office = context_.accounting.name;
    // Called on the worker, so it reads only the message and its own copy of the office name,
    // nothing of the view model.
    auto values_for = [office](const email::OutgoingMessage& message) {
        return email::MailTemplateValues{message.plan->firm->name,
                                         reports::SintezaBuilder::PeriodLabel(message.plan->from, message.plan->to),
                                         office};
    };
    // Send refuses to run while busy, so a worker still joinable here has already posted the end
    // of its stream and the wait is short.
    if (send_worker_.joinable()) send_worker_.join();
    // The worker owns what it uses, by copy or by move, and touches `this` only inside the
    // functions it posts. `mutable` is needed for the moves into Send: in a const lambda the
    // captured credential and messages could only be copied.
    send_worker_ = std::jthread([transport = context_.transport, logger = logger_, settings = send_->snapshot,
                                 credential = std::move(credential), messages = std::move(messages),
                                 values_for = std::move(values_for), stop = stop_source_->get_token(),
                                 post_box = post_box_, this]() mutable {
        try {
            const email::ClientMailSender sender(transport, logger);
            auto stream = sender.Send(std::move(settings), std::move(credential), std::move(messages),
                                      std::move(values_for), stop);
            // Each outcome is posted as soon as it is known, so the progress moves message by
            // message. The end is posted after the last of them, since OnSendStreamEnded needs the
            // complete entries.
            while (auto outcome = stream.Next()) {
                post_box->Post([this, outcome = std::move(*outcome)] { OnOutcome(outcome); });
            }
            post_box->Post([this] { OnSendStreamEnded(nullptr); });
        } catch (...) {
            // An exception leaving the thread function would end the program, so it travels to the
            // UI thread as a pointer and is thrown again there.
            post_box->Post([this, failure = std::current_exception()] { OnSendStreamEnded(failure); });
        }
    });
}

// Runs on the UI thread, so the job's counters need no lock. An error stays on the row: with three
// parts of which the second is refused, part 1 writes "Trimis la … (1/3)", part 2 replaces it with
// the error and part 3 leaves that standing.
void EmailSendViewModel::OnOutcome(const email::EmailSendOutcome& outcome) {
    SendJob& send = *send_;
    // Counts failed messages too, so the progress reaches the total even when some are refused.
    ++send.done;
    SetProgressText("Trimis " + std::to_string(send.done) + " din " + std::to_string(send.message_count) + "…");
    const auto found = send.row_of.find(outcome.message.plan.get());
    EmailSendFirmRowViewModel* row = found == send.row_of.end() ? nullptr : found->second;
    const bool test_mode = send.snapshot.test_mode;
    if (!outcome.failure) {
        ++send.sent;
        // A set of firm keys, so a firm whose files went in three messages still counts as one
        // firm sent.
        send.sent_firms.insert(outcome.message.plan->firm->IdentityKey());
        if (row != nullptr && !row->ResultIsError()) {
            std::string text = (test_mode ? "Trimis în mod test la " : "Trimis la ") + LocalHoursMinutes(outcome.at);
            if (outcome.message.part_count > 1)
                text += " (" + std::to_string(outcome.message.part) + "/" + std::to_string(outcome.message.part_count) +
                        ")";
            row->SetResultText(std::move(text));
        }
    } else {
        ++send.failed;
        send.failure_tokens.push_back(outcome.failure->token);
        if (row != nullptr) {
            row->SetResultIsError(true);
            // An uncertain delivery is shown without "EȘUAT", because the message may have arrived
            // after all.
            row->SetResultText(outcome.failure->token == EmailSendLogEntry::kDeliveryUncertain
                                   ? outcome.failure->message
                                   : "EȘUAT: " + outcome.failure->message);
        }
    }
    send.entries.push_back(EmailSendLogEntry::ForMessage(
        outcome.message, test_mode, outcome.failure ? std::optional(outcome.failure->token) : std::nullopt,
        outcome.failure ? std::optional(outcome.failure->message) : std::nullopt, outcome.at));
}

// A failure here is one of the stream itself, not of a single message. The state is put in order
// and SendEnded emitted before the rethrow, since nothing after it would run.
void EmailSendViewModel::OnSendStreamEnded(std::exception_ptr failure) {
    SetSending(false);
    stop_source_.reset();
    if (failure) {
        send_.reset();
        emit SendEnded();
        std::rethrow_exception(failure);
    }
    SendJob& send = *send_;
    const bool test_mode = send.snapshot.test_mode;
    for (EmailSendFirmRowViewModel* row : firms_) {
        // Firms of this send already have one entry per message; the others get a single "not
        // sent" entry, so the log accounts for every row.
        if (std::find(send.rows.begin(), send.rows.end(), row) != send.rows.end()) continue;
        send.entries.push_back(
            EmailSendLogEntry::NotSent(*row->Plan(), row->Resolution(), test_mode, OffsetDateTime::Now()));
    }
    // A separate pass over all rows, sent or not: a firm with colliding files gets this entry in
    // addition to its others.
    for (EmailSendFirmRowViewModel* row : firms_) {
        if (row->Plan()->CollidingFiles().empty()) continue;
        send.entries.push_back(
            EmailSendLogEntry::PathCollision(*row->Plan(), row->Resolution(), test_mode, OffsetDateTime::Now()));
    }
    // The log is written on a worker; the send has not ended until it is, so the window waits for it.
    SetWritingLog(true);
    if (log_worker_.joinable()) log_worker_.join();
    // The entries are copied for the worker; the job itself stays with the UI thread, where
    // FinishSend reads it later.
    log_worker_ = std::jthread(
        [root = context_.output_root, entries = send.entries, logger = logger_, post_box = post_box_, this] {
            std::exception_ptr failure;
            try {
                email::EmailSendLog::Append(root, entries);
                // Gets only the folder, so it has to follow Append for the workbook to include
                // this send.
                const run::RunArtifactNotice notice = email::EmailSendLog::WriteWorkbook(root);
                if (notice.IsProblem()) logger->warn("E-mail: {}", notice.Describe());
            } catch (const std::system_error& error) {
                // A log that cannot be written does not undo a send: the messages are already out,
                // so the warning is logged and FinishSend still shows the result. Other exceptions
                // take the failure path below.
                logger->warn("E-mail: the send log could not be written. ({}: {})", common::ExceptionTypeName(error),
                             error.what());
            } catch (...) {
                failure = std::current_exception();
            }
            post_box->Post([this, failure] {
                if (!failure) return FinishSend();
                SetWritingLog(false);
                send_.reset();
                emit SendEnded();
                std::rethrow_exception(failure);
            });
        });
}

void EmailSendViewModel::FinishSend() {
    SendJob& send = *send_;
    // Needs a message that really went out, in real mode, with no mark yet. The snapshot decides,
    // so the mode is the one the messages were sent in.
    if (send.sent > 0 && !send.snapshot.test_mode && !send.snapshot.first_real_send_at) {
        const OffsetDateTime now = OffsetDateTime::Now();
        auto updated = context_.store->Update(settings_, [now](const email::EmailSettings& stored) {
            // The stored settings may already have a mark this window has not seen; the earlier
            // one is kept.
            if (stored.first_real_send_at) return stored;
            email::EmailSettings changed = stored;
            changed.first_real_send_at = now;
            return changed;
        });
        if (updated.error) {
            // Kept in memory: this window asks no more with the first-send warning.
            settings_.first_real_send_at = now;
        } else {
            settings_ = std::move(updated.settings);
        }
    }
    // Finds the most frequent failure token. The strict comparison keeps the first to reach the
    // top count: for a, b, b, a both count 2 and `a` stays. Without failures it remains empty.
    std::optional<std::string> dominant;
    std::size_t best = 0;
    for (const std::string& token : send.failure_tokens) {
        const auto count =
            static_cast<std::size_t>(std::count(send.failure_tokens.begin(), send.failure_tokens.end(), token));
        if (count > best) {
            best = count;
            dominant = token;
        }
    }
    app::EmailTelemetry::Sent(context_.analytics.get(), send.sent, send.failed,
                              static_cast<std::int32_t>(send.sent_firms.size()),
                              static_cast<std::int32_t>(firms_.size() - send.sent_firms.size()),
                              send.snapshot.test_mode, send.split, dominant);
    has_sent_ = true;
    Notify("HasSent");
    SetProgressText({});
    // The sent firms are unticked before the result line is shown: unticking recounts the summary,
    // which would put "Nicio firmă bifată" over the result.
    for (EmailSendFirmRowViewModel* row : send.rows) row->SetIsSelected(false);
    const std::string result = DescribeResult(send.sent, send.failed, send.snapshot.test_mode);
    // Adds this send to the window's totals for its mode. After a test send of 1 message and
    // another of 2, the summary line says 2 while LastResultSummary says 3.
    auto& [sent, failed] = sent_and_failed_[send.snapshot.test_mode ? 1 : 0];
    sent += send.sent;
    failed += send.failed;
    std::string session;
    // Real sends come first, then tests; a mode with no messages so far adds no sentence.
    for (const bool test_mode : {false, true}) {
        const auto& [mode_sent, mode_failed] = sent_and_failed_[test_mode ? 1 : 0];
        if (mode_sent + mode_failed == 0) continue;
        if (!session.empty()) session += ' ';
        session += DescribeResult(mode_sent, mode_failed, test_mode);
    }
    last_result_summary_ = std::move(session);
    SetSummaryText(result);
    // The job goes before the busy flag is lowered: a listener that started a new send on that
    // notification would otherwise have its job destroyed here. Nothing below may use `send`.
    send_.reset();
    SetWritingLog(false);
    emit SendEnded();
}

}  // namespace tallyvane::ui
