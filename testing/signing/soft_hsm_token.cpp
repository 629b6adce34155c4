/*
 * Sets up a SoftHSM token by running the command line tools softhsm2-util and pkcs11-tool as child
 * processes. The constructor writes the configuration, exports its path and creates the token; the
 * later calls find that token by its label and log in with the PIN kept here. Because the
 * configuration is named in the process environment, a second token object redirects the tools for
 * the first one too.
 */
#include "testing/signing/soft_hsm_token.h"

#include "testing/signing/child_process.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace tallyvane::testing {
namespace {

// Turns a non-zero exit code into an exception that carries the tool's own output.
void Run(const std::vector<std::string>& arguments) {
    std::string output;
    if (RunProgram(arguments, &output) != 0) {
        throw std::runtime_error(arguments.front() + " failed: " + output);
    }
}

}  // namespace

std::string SoftHsmToken::ModulePath() {
    for (const char* candidate :
         {"/usr/lib/softhsm/libsofthsm2.so", "/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so"}) {
        if (std::filesystem::exists(candidate)) return candidate;
    }
    return {};
}

bool SoftHsmToken::Available() {
    std::string output;
    // For pkcs11-tool only 127, the shell convention for a command not found, counts as missing;
    // its help call may end with another non-zero code.
    return !ModulePath().empty() && RunProgram({"softhsm2-util", "--version"}, &output) == 0 &&
           RunProgram({"pkcs11-tool", "--help"}, &output) != 127;
}

SoftHsmToken::SoftHsmToken(std::filesystem::path folder, std::string label)
    : folder_(std::move(folder)), label_(std::move(label)), pin_(TestPki::RandomSecret()) {
    std::filesystem::create_directories(folder_ / "tokens");
    const auto config = folder_ / "softhsm2.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // tool reads it.
    std::ofstream(config) << "directories.tokendir = " << (folder_ / "tokens").string() << "\n"
                          << "objectstore.backend = file\nlog.level = ERROR\nslots.removable = false\n";
    // This has to precede the first Run, since child processes inherit the environment as it is
    // when they start.
    setenv("SOFTHSM2_CONF", config.c_str(), 1);
    Run({"softhsm2-util", "--init-token", "--free", "--label", label_, "--pin", pin_, "--so-pin",
         TestPki::RandomSecret()});
}

void SoftHsmToken::ImportIdentity(const TestIdentity& identity, const std::string& id_hex) {
    // The key and its certificate get the same id, by which PKCS#11 programs pair them. The
    // identity must have a key file; one from TestPki::IssueFor has an empty key path.
    Run({"softhsm2-util", "--import", identity.key_pem.string(), "--token", label_, "--label",
         identity.key_pem.stem().string(), "--id", id_hex, "--pin", pin_});
    ImportCertificate(identity, id_hex);
}

// The private key stays on the token. The exported public key can go to TestPki::IssueFor, and the
// resulting certificate to ImportCertificate under the same id, which completes the identity.
std::filesystem::path SoftHsmToken::GenerateKeyPair(const std::string& id_hex, bool always_authenticate) {
    std::vector<std::string> arguments{"pkcs11-tool", "--module", ModulePath(), "--token-label", label_,
                                       "--login",     "--pin",    pin_,         "--keypairgen",  "--key-type",
                                       "rsa:2048",    "--id",     id_hex,       "--label",       "generated-" + id_hex,
                                       "--usage-sign"};
    if (always_authenticate) arguments.push_back("--always-auth");
    Run(arguments);
    const auto public_key = folder_ / ("generated-" + id_hex + ".der");
    Run({"pkcs11-tool", "--module", ModulePath(), "--token-label", label_, "--read-object", "--type", "pubkey", "--id",
         id_hex, "--output-file", public_key.string()});
    return public_key;
}

void SoftHsmToken::ImportCertificate(const TestIdentity& identity, const std::string& id_hex) {
    Run({"pkcs11-tool", "--module", ModulePath(), "--token-label", label_, "--login", "--pin", pin_, "--write-object",
         identity.certificate_der.string(), "--type", "cert", "--id", id_hex, "--label",
         identity.certificate_der.stem().string()});
}

}  // namespace tallyvane::testing
