#include "core/email/curl_smtp_transport.h"

#include <curl/curl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <stdexcept>

#include "core/common/ascii.h"
#include "core/common/operation_canceled.h"
#include "core/email/mime_message.h"
#include "core/email/smtp_credential.h"
#include "core/email/smtp_dialogue.h"
#include "core/email/smtp_endpoint.h"
#include "core/email/smtp_errors.h"
#include "platform/host_identity.h"
#include "platform/socket_exception.h"
#include "platform/timeout_exception.h"

namespace tallyvane::email {

namespace {

//! How long libcurl may keep an idle connection for reuse: a job's connection must not be dropped
//! by the library between two messages, however long composing the next one takes.
constexpr long kKeepIdleSeconds = 24 * 60 * 60;

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

//! The name the client greets the server with: this computer's name when it is a plain host name,
//! else "localhost".
std::string GreetingName() {
    try {
        std::string name = platform::HostIdentity::MachineName();
        const bool plain = !name.empty() && name.size() <= 63 && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
        });
        if (plain && name.front() != '-' && name.back() != '-') return name;
    } catch (const std::exception&) {
    }
    return "localhost";
}

//! A server name that can only be a host name or an address: no part of a web address, blank,
//! control character or bracket may slip into the address libcurl is given.
bool IsPlainHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 || std::isalnum(byte) || c == '-' || c == '.' || c == '_';
    });
}

bool IsTlsCode(CURLcode code) {
    return code == CURLE_SSL_CONNECT_ERROR || code == CURLE_SSL_CIPHER || code == CURLE_SSL_SHUTDOWN_FAILED ||
           code == CURLE_SSL_CACERT_BADFILE || code == CURLE_SSL_ENGINE_INITFAILED || code == CURLE_SSL_CERTPROBLEM ||
           code == CURLE_SSL_CLIENTCERT || code == CURLE_SSL_CRL_BADFILE;
}

bool IsCertificateCode(CURLcode code) {
    return code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_ISSUER_ERROR ||
           code == CURLE_SSL_PINNEDPUBKEYNOTMATCH || code == CURLE_SSL_INVALIDCERTSTATUS;
}

//! Keeps SIGPIPE away from the program while libcurl works on this thread: the TLS library writes
//! to the socket without asking the kernel to spare the signal, so a server that drops the
//! connection would otherwise end the whole program. The signal is blocked for this thread only
//! and one raised meanwhile is taken off before the old mask returns.
class SigpipeGuard {
public:
    SigpipeGuard() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~SigpipeGuard() {
        const timespec now{0, 0};
        while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

private:
    sigset_t pipe_{};
    sigset_t old_{};
};

//! One connection to the server over one libcurl handle, which keeps it open between messages.
class CurlSmtpSession final : public ISmtpSession {
public:
    CurlSmtpSession(const SmtpEndpoint& endpoint, const std::string& password, std::chrono::milliseconds timeout,
                    const std::filesystem::path& trusted_authorities);
    ~CurlSmtpSession() override;
    CurlSmtpSession(const CurlSmtpSession&) = delete;
    CurlSmtpSession& operator=(const CurlSmtpSession&) = delete;

    //! Connects, secures, logs in and asks NOOP, which leaves the connection open in the handle.
    void Open(std::stop_token stop);
    std::string Send(const MimeMessage& message, std::stop_token stop) override;

private:
    static int Debug(CURL*, curl_infotype type, char* data, size_t size, void* self);
    static curl_socket_t OpenSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int CloseSocket(void* self, curl_socket_t socket);
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }
    static size_t Upload(char* buffer, size_t size, size_t count, void* self);

    CURLcode Perform(std::stop_token stop);
    //! The error a failed transfer stands for, from libcurl's code and what the server said last.
    std::exception_ptr FailureOf(CURLcode code) const;

    CURL* curl_ = nullptr;
    CURLU* url_ = nullptr;
    std::string password_;
    char error_[CURL_ERROR_SIZE] = {};
    SmtpDialogue dialogue_;
    int open_sockets_ = 0;
    //! Whether libcurl may open a socket now: while connecting, until the server first speaks.
    //! Afterwards a new socket would be a silent reconnection in the middle of a transfer, which
    //! could hand a message over twice, so it is refused and the failure reported.
    bool opening_allowed_ = true;
    bool opening_refused_ = false;
    //! The last message was refused: libcurl closes the connection after a refusal, and the next
    //! message may open a new one (nothing of the refused message can arrive twice).
    bool reopen_after_refusal_ = false;
    std::stop_token stop_;
    const std::string* upload_ = nullptr;
    std::size_t uploaded_ = 0;
};

CurlSmtpSession::CurlSmtpSession(const SmtpEndpoint& endpoint, const std::string& password,
                                 std::chrono::milliseconds timeout, const std::filesystem::path& trusted_authorities)
    : password_(password) {
    InitialiseCurlOnce();
    curl_ = curl_easy_init();
    url_ = curl_url();
    if (curl_ == nullptr || url_ == nullptr) throw std::runtime_error("the SMTP connection could not be prepared");
    if (!IsPlainHost(endpoint.host) ||
        curl_url_set(url_, CURLUPART_SCHEME, CurlSmtpTransport::SchemeFor(endpoint.security).c_str(), 0) != CURLUE_OK ||
        curl_url_set(url_, CURLUPART_HOST, endpoint.host.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url_, CURLUPART_PORT, std::to_string(endpoint.port).c_str(), 0) != CURLUE_OK ||
        curl_url_set(url_, CURLUPART_PATH, ("/" + GreetingName()).c_str(), 0) != CURLUE_OK) {
        throw platform::SocketException(platform::CodeOf(platform::SocketError::kHostNotFound),
                                        "the SMTP server name is not a host name");
    }
    const long seconds = std::max<long>(1, static_cast<long>((timeout.count() + 999) / 1000));
    curl_easy_setopt(curl_, CURLOPT_CURLU, url_);
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl_, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl_, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!trusted_authorities.empty()) curl_easy_setopt(curl_, CURLOPT_CAINFO, trusted_authorities.c_str());
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, seconds);
    curl_easy_setopt(curl_, CURLOPT_MAXAGE_CONN, kKeepIdleSeconds);
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, error_);
    curl_easy_setopt(curl_, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl_, CURLOPT_DEBUGFUNCTION, &CurlSmtpSession::Debug);
    curl_easy_setopt(curl_, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(curl_, CURLOPT_OPENSOCKETFUNCTION, &CurlSmtpSession::OpenSocket);
    curl_easy_setopt(curl_, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(curl_, CURLOPT_CLOSESOCKETFUNCTION, &CurlSmtpSession::CloseSocket);
    curl_easy_setopt(curl_, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &CurlSmtpSession::Progress);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &CurlSmtpSession::Discard);
    curl_easy_setopt(curl_, CURLOPT_READFUNCTION, &CurlSmtpSession::Upload);
    curl_easy_setopt(curl_, CURLOPT_READDATA, this);
    if (!endpoint.user_name.empty()) {
        curl_easy_setopt(curl_, CURLOPT_USERNAME, endpoint.user_name.c_str());
        curl_easy_setopt(curl_, CURLOPT_PASSWORD, password_.c_str());
    }
}

CurlSmtpSession::~CurlSmtpSession() {
    // Closing the handle ends a live connection with QUIT; a broken one is just closed.
    if (curl_ != nullptr) {
        const SigpipeGuard guard;
        curl_easy_cleanup(curl_);
    }
    if (url_ != nullptr) curl_url_cleanup(url_);
    OPENSSL_cleanse(password_.data(), password_.size());
}

int CurlSmtpSession::Debug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
    auto& session = *static_cast<CurlSmtpSession*>(self);
    if (type == CURLINFO_HEADER_OUT) {
        session.dialogue_.ClientSent(std::string_view(data, size));
    } else if (type == CURLINFO_HEADER_IN) {
        session.dialogue_.ServerSaid(std::string_view(data, size));
        session.opening_allowed_ = false;
    }
    return 0;
}

curl_socket_t CurlSmtpSession::OpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
    auto& session = *static_cast<CurlSmtpSession*>(self);
    if (!session.opening_allowed_) {
        session.opening_refused_ = true;
        return CURL_SOCKET_BAD;
    }
    const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd < 0) return CURL_SOCKET_BAD;
    ++session.open_sockets_;
    session.dialogue_.Connected();
    return fd;
}

int CurlSmtpSession::CloseSocket(void* self, curl_socket_t socket) {
    --static_cast<CurlSmtpSession*>(self)->open_sockets_;
    return ::close(socket);
}

int CurlSmtpSession::Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero answer ends the transfer: how a stop request reaches libcurl.
    return static_cast<CurlSmtpSession*>(self)->stop_.stop_requested() ? 1 : 0;
}

size_t CurlSmtpSession::Upload(char* buffer, size_t size, size_t count, void* self) {
    auto& session = *static_cast<CurlSmtpSession*>(self);
    if (session.upload_ == nullptr) return 0;
    const std::size_t bytes = std::min(size * count, session.upload_->size() - session.uploaded_);
    std::copy_n(session.upload_->data() + session.uploaded_, bytes, buffer);
    session.uploaded_ += bytes;
    return bytes;
}

CURLcode CurlSmtpSession::Perform(std::stop_token stop) {
    stop_ = std::move(stop);
    opening_refused_ = false;
    error_[0] = '\0';
    const SigpipeGuard guard;
    return curl_easy_perform(curl_);
}

void CurlSmtpSession::Open(std::stop_token stop) {
    common::ThrowIfStopRequested(stop);
    curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, "NOOP");
    const CURLcode result = Perform(std::move(stop));
    curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, nullptr);
    opening_allowed_ = false;
    if (result != CURLE_OK) std::rethrow_exception(FailureOf(result));
}

std::string CurlSmtpSession::Send(const MimeMessage& message, std::stop_token stop) {
    // An address with letters beyond ASCII before its "@" goes only to a server that takes it; libcurl
    // then declares the message with SMTPUTF8 on MAIL FROM. Another server would read it as it
    // pleased, so the message is refused here, before the server hears of it.
    if (!dialogue_.OffersSmtpUtf8()) {
        if (!common::IsAscii(message.envelope_sender)) {
            throw SmtpUtf8AddressException(message.envelope_sender, MailAddressException::Role::Sender);
        }
        for (const std::string& address : message.envelope_recipients) {
            if (!common::IsAscii(address))
                throw SmtpUtf8AddressException(address, MailAddressException::Role::Recipient);
        }
    }
    dialogue_.StartMessage();
    if (open_sockets_ == 0) {
        if (!reopen_after_refusal_) throw SmtpNotConnectedException("the connection to the SMTP server is closed");
        opening_allowed_ = true;
    }
    reopen_after_refusal_ = false;

    curl_slist* recipients = nullptr;
    for (const std::string& address : message.envelope_recipients) {
        curl_slist* extended = curl_slist_append(recipients, ("<" + address + ">").c_str());
        if (extended == nullptr) {
            curl_slist_free_all(recipients);
            throw std::runtime_error("the recipients could not be prepared");
        }
        recipients = extended;
    }
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> owned(recipients, &curl_slist_free_all);
    const std::string sender = "<" + message.envelope_sender + ">";
    upload_ = &message.data;
    uploaded_ = 0;
    curl_easy_setopt(curl_, CURLOPT_MAIL_FROM, sender.c_str());
    curl_easy_setopt(curl_, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.data.size()));
    curl_easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
    const CURLcode result = Perform(std::move(stop));
    curl_easy_setopt(curl_, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl_, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(curl_, CURLOPT_MAIL_FROM, nullptr);
    upload_ = nullptr;
    opening_allowed_ = false;
    if (result == CURLE_OK) return dialogue_.LastReplyText();

    std::exception_ptr failure = FailureOf(result);
    try {
        std::rethrow_exception(failure);
    } catch (const SmtpCommandException&) {
        // A refusal is a definite answer: nothing was delivered, and the session stays usable.
        reopen_after_refusal_ = true;
        throw;
    } catch (...) {
        if (dialogue_.EnvelopeAccepted()) throw SmtpDeliveryUncertainException(failure);
        throw;
    }
}

std::exception_ptr CurlSmtpSession::FailureOf(CURLcode code) const {
    const std::string detail = error_[0] != '\0' ? std::string(error_) : std::string(curl_easy_strerror(code));
    const std::string& reply = dialogue_.LastReplyText();
    if (code == CURLE_ABORTED_BY_CALLBACK && stop_.stop_requested()) {
        return std::make_exception_ptr(common::OperationCanceled());
    }
    if (IsCertificateCode(code)) {
        return std::make_exception_ptr(
            SmtpCertificateException("the SMTP server's certificate could not be verified: " + detail));
    }
    if (code == CURLE_USE_SSL_FAILED) {
        return std::make_exception_ptr(
            SmtpNotSupportedException("The SMTP server does not support the STARTTLS extension."));
    }
    if (IsTlsCode(code)) {
        return std::make_exception_ptr(SmtpTlsException("the TLS handshake with the SMTP server failed: " + detail));
    }
    if (code == CURLE_LOGIN_DENIED) {
        return std::make_exception_ptr(SmtpAuthenticationException(reply.empty() ? detail : reply));
    }
    if (code == CURLE_OPERATION_TIMEDOUT) {
        return std::make_exception_ptr(platform::TimeoutException("the SMTP server did not answer in time: " + detail));
    }
    if (dialogue_.Answered() && dialogue_.LastStatus() >= 400) {
        if (dialogue_.LastCommand() == "AUTH") return std::make_exception_ptr(SmtpAuthenticationException(reply));
        return std::make_exception_ptr(
            SmtpCommandException(dialogue_.LastCommandKind(), dialogue_.LastStatus(), reply));
    }
    if (opening_refused_) {
        return std::make_exception_ptr(SmtpNotConnectedException("the connection to the SMTP server was lost"));
    }
    if (code == CURLE_COULDNT_RESOLVE_HOST) {
        return std::make_exception_ptr(platform::SocketException(platform::CodeOf(platform::SocketError::kHostNotFound),
                                                                 "the SMTP server's name is not known: " + detail));
    }
    if (code == CURLE_COULDNT_CONNECT) {
        return std::make_exception_ptr(
            platform::SocketException(platform::CodeOf(platform::SocketError::kConnectionRefused),
                                      "the SMTP server could not be reached: " + detail));
    }
    if (code == CURLE_WEIRD_SERVER_REPLY || dialogue_.Garbled()) {
        return std::make_exception_ptr(SmtpProtocolException("the SMTP server answered unexpectedly: " + detail));
    }
    if (code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING ||
        code == CURLE_PARTIAL_FILE) {
        return std::make_exception_ptr(SmtpNotConnectedException("the connection to the SMTP server broke: " + detail));
    }
    return std::make_exception_ptr(std::runtime_error("sending mail failed: " + detail));
}

}  // namespace

CurlSmtpTransport::CurlSmtpTransport(std::chrono::milliseconds timeout, std::filesystem::path trusted_authorities)
    : timeout_(timeout), trusted_authorities_(std::move(trusted_authorities)) {}

std::string CurlSmtpTransport::SchemeFor(SmtpSecurity security) {
    switch (security) {
        case SmtpSecurity::SslOnConnect: return "smtps";
        case SmtpSecurity::StartTls: return "smtp";
        default: throw SmtpSecurityNotAllowedException(security);
    }
}

std::unique_ptr<ISmtpSession> CurlSmtpTransport::Connect(const SmtpEndpoint& endpoint, const SmtpCredential& credential,
                                                         std::stop_token stop) {
    SchemeFor(endpoint.security);  // refuses an unencrypted connection before anything is opened
    if (!endpoint.user_name.empty() && !credential.IsFor(endpoint)) throw SmtpPasswordNotForServerException();
    auto session = std::make_unique<CurlSmtpSession>(
        endpoint, endpoint.user_name.empty() ? std::string() : credential.password, timeout_, trusted_authorities_);
    session->Open(std::move(stop));
    return session;
}

}  // namespace tallyvane::email
