#pragma once

#include "testing/net/loopback_http_server.h"
#include "testing/signing/test_pki.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tallyvane::testing {

//! An RFC 3161 time-stamp server on the loopback address: OpenSSL's "ts -reply" behind the
//! loopback HTTP server, with a time-stamping certificate issued by the test PKI.
class TestTimestampAuthority {
public:
    enum class Behaviour {
        Grant,         //!< answers every query with a granted time stamp
        HttpError,     //!< answers 500
        NeverAnswer,   //!< accepts the request and never answers
        WrongImprint,  //!< answers with a valid time stamp over different data
    };

    TestTimestampAuthority(TestPki& pki, std::filesystem::path folder, Behaviour behaviour);

    std::string Url() const { return server_->Url("/tsa"); }
    int RequestCount() const { return server_->RequestCount(); }
    //! The content type of the last request.
    const std::string& LastContentType() const { return last_content_type_; }

private:
    std::optional<HttpReply> Answer(const HttpExchange& exchange);

    std::filesystem::path folder_;
    Behaviour behaviour_;
    std::string last_content_type_;
    std::unique_ptr<LoopbackHttpServer> server_;
};

}  // namespace tallyvane::testing
