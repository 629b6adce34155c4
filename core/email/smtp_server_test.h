#pragma once

// Test support for the tests that talk to the loopback SMTP server (no production code includes
// it): a test authority in the test's folder, a server with its certificate and login, and the
// transport and endpoint that reach it.

#include <chrono>
#include <memory>
#include <string>

#include "core/common/random_id.h"
#include "core/email/curl_smtp_transport.h"
#include "core/email/mail_files_test.h"
#include "core/email/smtp_credential.h"
#include "core/email/smtp_endpoint.h"
#include "testing/net/loopback_smtp_server.h"
#include "testing/net/test_tls_authority.h"

namespace tallyvane::email {

class SmtpServerTest : public MailFilesTest {
protected:
    static constexpr const char* kUser = "birou@cabinet.ro";

    void SetUp() override {
        MailFilesTest::SetUp();
        authority_ = std::make_unique<testing::TestTlsAuthority>(dir_ / "pki");
        // A fresh secret each run, with a letter beyond ASCII, so that none is written in the code.
        password_ = "ș" + common::NewShortId() + common::NewShortId();
    }

    //! A server on 127.0.0.1 with a certificate of the test authority and the test's login;
    //! `smtputf8`: it takes addresses with letters beyond ASCII.
    std::unique_ptr<testing::LoopbackSmtpServer> Server(
        testing::SmtpServerSecurity security = testing::SmtpServerSecurity::StartTls,
        std::function<testing::SmtpServerAction(const testing::SmtpServerEvent&)> script = nullptr,
        bool smtputf8 = false) {
        testing::LoopbackSmtpOptions options;
        options.smtputf8 = smtputf8;
        options.security = security;
        options.identity = authority_->IssueLoopbackServer();
        options.user_name = kUser;
        options.password = password_;
        options.script = std::move(script);
        return std::make_unique<testing::LoopbackSmtpServer>(std::move(options));
    }

    //! The transport trusting the test authority.
    std::shared_ptr<CurlSmtpTransport> Transport(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        return std::make_shared<CurlSmtpTransport>(timeout, authority_->CaFile());
    }

    static SmtpEndpoint Endpoint(const testing::LoopbackSmtpServer& server,
                                 SmtpSecurity security = SmtpSecurity::StartTls, std::string user = kUser) {
        return SmtpEndpoint{"127.0.0.1", server.Port(), security, std::move(user)};
    }

    SmtpCredential Credential(const SmtpEndpoint& endpoint) const { return SmtpCredential::For(endpoint, password_); }

    std::unique_ptr<testing::TestTlsAuthority> authority_;
    std::string password_;
};

}  // namespace tallyvane::email
