#pragma once

// Test support for the sending tests (no production code includes it): report files written to a
// test's own folder, with the attachment records a mail plan holds for them, the plan of a firm,
// and the settings of a loopback server.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/email/email_settings.h"
#include "core/email/file_fingerprint.h"
#include "core/email/firm_mail_plan.h"
#include "core/email/mail_attachment.h"
#include "core/email/outgoing_message.h"
#include "core/models/firm_info.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::email {

class MailFilesTest : public testing::TempFolderTest {
protected:
    //! Writes a report file and returns its attachment record, fingerprinted as a plan records it.
    MailAttachment Report(const std::string& file_name, const std::string& content, const std::string& key = "bal") {
        const std::filesystem::path path = dir_ / file_name;
        std::ofstream(path, std::ios::binary) << content;
        const auto fingerprint = FileFingerprint::Of(path);
        MailAttachment attachment;
        attachment.path = path.string();
        attachment.file_name = file_name;
        attachment.bytes = fingerprint->bytes;
        attachment.report_key = key;
        attachment.report_label = key;
        attachment.last_write_utc = fingerprint->last_write_utc;
        attachment.sha256 = fingerprint->sha256;
        return attachment;
    }

    static FirmMailPlanPtr Plan(const std::string& code, const std::string& name,
                                std::vector<MailAttachment> attachments = {}) {
        FirmMailPlan plan;
        plan.firm = std::make_shared<const models::FirmInfo>(
            models::FirmInfo{.code = code, .install_root = "/srv/saga", .name = name, .cif = "RO123"});
        plan.attachments = std::move(attachments);
        return std::make_shared<const FirmMailPlan>(std::move(plan));
    }

    //! Part `part` of `count` of a firm's messages, to `to`.
    static OutgoingMessage Message(const FirmMailPlanPtr& plan, std::vector<MailAttachment> attachments, int part = 1,
                                   int count = 1, std::vector<std::string> to = {"contabil@client.ro"}) {
        return OutgoingMessage{plan, std::move(to), std::move(attachments), part, count};
    }

    //! Settings that send for real (not in test mode) through 127.0.0.1.
    static EmailSettings Settings(int port, SmtpSecurity security = SmtpSecurity::StartTls,
                                  std::string user_name = "birou@cabinet.ro") {
        EmailSettings settings;
        settings.host = "127.0.0.1";
        settings.port = port;
        settings.security = security;
        settings.user_name = std::move(user_name);
        settings.from_address = "birou@cabinet.ro";
        settings.from_name = "Cabinet Contabil Ionescu";
        settings.test_mode = false;
        settings.bcc_office = false;
        return settings;
    }
};

}  // namespace tallyvane::email
