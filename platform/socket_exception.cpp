#include "platform/socket_exception.h"

#include <netdb.h>
#include <cerrno>

namespace tallyvane::platform {

namespace {

using E = SocketError;

struct CodePair {
    int native;
    SocketError windows;
};

// The one table from this system's socket and resolver errors to the Windows
// Sockets numbers that the rest of the program reasons about.
constexpr CodePair kErrnoTable[] = {
    {EINTR, E::kInterrupted},
    {EBADF, E::kBadFile},
    {EACCES, E::kAccessDenied},
    {EFAULT, E::kFault},
    {EINVAL, E::kInvalidArgument},
    {EMFILE, E::kTooManyOpenSockets},
    {EWOULDBLOCK, E::kWouldBlock},
    {EINPROGRESS, E::kInProgress},
    {EALREADY, E::kAlreadyInProgress},
    {ENOTSOCK, E::kNotSocket},
    {EDESTADDRREQ, E::kDestinationRequired},
    {EMSGSIZE, E::kMessageTooLong},
    {EPROTOTYPE, E::kWrongProtocolType},
    {ENOPROTOOPT, E::kBadProtocolOption},
    {EPROTONOSUPPORT, E::kProtocolNotSupported},
    {EOPNOTSUPP, E::kOperationNotSupported},
    {EAFNOSUPPORT, E::kAddressFamilyNotSupported},
    {EADDRINUSE, E::kAddressInUse},
    {EADDRNOTAVAIL, E::kAddressNotAvailable},
    {ENETDOWN, E::kNetworkDown},
    {ENETUNREACH, E::kNetworkUnreachable},
    {ENETRESET, E::kNetworkReset},
    {ECONNABORTED, E::kConnectionAborted},
    {ECONNRESET, E::kConnectionReset},
    {ENOBUFS, E::kNoBufferSpace},
    {EISCONN, E::kAlreadyConnected},
    {ENOTCONN, E::kNotConnected},
    {ESHUTDOWN, E::kShutDown},
    {ETIMEDOUT, E::kTimedOut},
    {ECONNREFUSED, E::kConnectionRefused},
    {EHOSTDOWN, E::kHostDown},
    {EHOSTUNREACH, E::kHostUnreachable},
};

constexpr CodePair kResolverTable[] = {
    {EAI_NONAME, E::kHostNotFound},  {EAI_AGAIN, E::kTryAgain},       {EAI_FAIL, E::kNoRecovery},
    {EAI_NODATA, E::kNoData},        {EAI_MEMORY, E::kNoBufferSpace}, {EAI_FAMILY, E::kAddressFamilyNotSupported},
    {EAI_SERVICE, E::kTypeNotFound},
};

template <std::size_t N>
std::optional<std::int32_t> Lookup(const CodePair (&table)[N], int native) noexcept {
    for (const auto& pair : table) {
        if (pair.native == native) return CodeOf(pair.windows);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> WindowsSocketErrorFromErrno(int posix_errno) noexcept {
    return Lookup(kErrnoTable, posix_errno);
}

std::optional<std::int32_t> WindowsSocketErrorFromResolver(int eai_code) noexcept {
    if (eai_code == EAI_SYSTEM) return WindowsSocketErrorFromErrno(errno);
    return Lookup(kResolverTable, eai_code);
}

}  // namespace tallyvane::platform
