#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tallyvane::testing {

//! A server certificate with its key, as PEM files.
struct TlsServerIdentity {
    std::filesystem::path certificate_pem;
    std::filesystem::path key_pem;
};

//! A certificate authority made at test time for loopback TLS servers: a self-signed root whose
//! certificate a client under test is told to trust (`CaFile`), and server certificates issued by
//! it for the names and addresses a test asks. P-256 keys, valid from yesterday for a year. Nothing
//! of it is ever in the system's trust store, so only a client given `CaFile` accepts its servers.
class TestTlsAuthority {
public:
    explicit TestTlsAuthority(std::filesystem::path folder);
    ~TestTlsAuthority();
    TestTlsAuthority(const TestTlsAuthority&) = delete;
    TestTlsAuthority& operator=(const TestTlsAuthority&) = delete;

    //! The root certificate (PEM), the one file a client trusts.
    const std::filesystem::path& CaFile() const { return ca_file_; }

    //! A server certificate for the DNS names and IP addresses given (its subject alternative
    //! names); `name` names its files.
    TlsServerIdentity IssueServer(const std::string& name, const std::vector<std::string>& dns_names,
                                  const std::vector<std::string>& ip_addresses);
    //! The usual one: 127.0.0.1 and localhost.
    TlsServerIdentity IssueLoopbackServer() { return IssueServer("loopback", {"localhost"}, {"127.0.0.1"}); }
    //! A certificate for 127.0.0.1 signed by a root that is not this authority (nobody trusts it).
    TlsServerIdentity IssueUntrusted(const std::string& name);

private:
    struct Keys;
    std::filesystem::path folder_;
    std::filesystem::path ca_file_;
    std::unique_ptr<Keys> keys_;
    int next_serial_ = 2;
};

}  // namespace tallyvane::testing
