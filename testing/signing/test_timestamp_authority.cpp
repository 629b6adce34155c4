/*
 * Serves time-stamp requests in tests by handing them to the openssl command line. The constructor
 * has the test PKI issue the signing certificate, writes the chain, the serial file and the
 * configuration, and starts the HTTP server last. Each request then goes through Answer, which
 * either returns a fixed outcome or passes the query and the reply through files in the folder.
 */
#include "testing/signing/test_timestamp_authority.h"

#include "testing/signing/child_process.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tallyvane::testing {
namespace {

// Binary mode and stream iterators keep each byte, line ends and zeros included, as the DER
// replies need.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TestTimestampAuthority::TestTimestampAuthority(TestPki& pki, std::filesystem::path folder, Behaviour behaviour)
    : folder_(std::move(folder)), behaviour_(behaviour) {
    // The file streams below don't create folders, so this one must exist first.
    std::filesystem::create_directories(folder_);
    TestCertificateSpec spec;
    spec.common_name = "Tallyvane Test Time Stamping";
    spec.key_usage = "digitalSignature,nonRepudiation";
    spec.extended_key_usage = "timeStamping";
    const TestIdentity tsa = pki.Issue("tsa", spec);
    // A temporary stream closes at the end of its statement, so each file is complete on disk
    // before openssl opens it.
    std::ofstream(folder_ / "chain.pem") << ReadFile(pki.Intermediate().certificate_pem)
                                         << ReadFile(pki.Root().certificate_pem);
    std::ofstream(folder_ / "serial") << "01\n";
    std::ofstream(folder_ / "ts.cnf")
        << "[ tsa ]\ndefault_tsa = tsa_config\n[ tsa_config ]\n"
        << "serial = " << (folder_ / "serial").string() << "\n"
        << "crypto_device = builtin\n"
        << "signer_cert = " << tsa.certificate_pem.string() << "\n"
        << "certs = " << (folder_ / "chain.pem").string() << "\n"
        << "signer_key = " << tsa.key_pem.string() << "\n"
        << "signer_digest = sha256\ndefault_policy = 1.3.6.1.4.1.99999.1\n"
        << "digests = sha256, sha384, sha512\naccuracy = secs:1\nordering = yes\ntsa_name = no\n"
        << "ess_cert_id_chain = no\ness_cert_id_alg = sha256\n";
    // Started last because the callback reads members set above. `server_` is also the last member
    // declared, so it is destroyed before the ones Answer uses.
    server_ = std::make_unique<LoopbackHttpServer>([this](const HttpExchange& exchange) { return Answer(exchange); });
}

std::optional<HttpReply> TestTimestampAuthority::Answer(const HttpExchange& exchange) {
    // Recorded before the switch, so the refused and the unanswered requests count too. A request
    // without the header leaves the previous value.
    if (auto found = exchange.headers.find("content-type"); found != exchange.headers.end()) {
        last_content_type_ = found->second;
    }
    switch (behaviour_) {
        case Behaviour::HttpError: return HttpReply{500, "text/plain", "failure"};
        case Behaviour::NeverAnswer: return std::nullopt;
        case Behaviour::Grant:
        case Behaviour::WrongImprint: break;
    }
    const auto query = folder_ / "query.tsq";
    const auto reply = folder_ / "reply.tsr";
    std::ofstream(query, std::ios::binary) << exchange.body;
    std::string output;
    // openssl overwrites the client's query with one over other.txt. The reply is then properly
    // signed, but its SHA-256 imprint is that of "some other document".
    if (behaviour_ == Behaviour::WrongImprint) {
        const auto other = folder_ / "other.txt";
        std::ofstream(other) << "some other document";
        if (RunProgram({"openssl", "ts", "-query", "-data", other.string(), "-sha256", "-cert", "-out", query.string()},
                       &output) != 0) {
            return HttpReply{500, "text/plain", output};
        }
    }
    if (RunProgram({"openssl", "ts", "-reply", "-config", (folder_ / "ts.cnf").string(), "-queryfile", query.string(),
                    "-out", reply.string()},
                   &output) != 0) {
        // openssl's own output becomes the body, so the client side shows why no stamp was made.
        return HttpReply{500, "text/plain", output};
    }
    return HttpReply{200, "application/timestamp-reply", ReadFile(reply)};
}

}  // namespace tallyvane::testing
