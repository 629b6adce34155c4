#include "platform/socket_exception.h"

#include <netdb.h>
#include <cerrno>

namespace tallyvane::platform {

namespace {

struct CodePair {
    int native;
    std::int32_t windows;
};

// The one table from this system's socket and resolver errors to the Windows
// Sockets numbers that the rest of the program reasons about.
constexpr CodePair kErrnoTable[] = {
    {EINTR, 10004},        {EBADF, 10009},        {EACCES, 10013},          {EFAULT, 10014},
    {EINVAL, 10022},       {EMFILE, 10024},       {EWOULDBLOCK, 10035},     {EINPROGRESS, 10036},
    {EALREADY, 10037},     {ENOTSOCK, 10038},     {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},   {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043}, {EOPNOTSUPP, 10045},
    {EAFNOSUPPORT, 10047}, {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049},   {ENETDOWN, 10050},
    {ENETUNREACH, 10051},  {ENETRESET, 10052},    {ECONNABORTED, 10053},    {ECONNRESET, 10054},
    {ENOBUFS, 10055},      {EISCONN, 10056},      {ENOTCONN, 10057},        {ESHUTDOWN, 10058},
    {ETIMEDOUT, 10060},    {ECONNREFUSED, 10061}, {EHOSTDOWN, 10064},       {EHOSTUNREACH, 10065},
};

constexpr CodePair kResolverTable[] = {
    {EAI_NONAME, 11001},   // WSAHOST_NOT_FOUND
    {EAI_AGAIN, 11002},    // WSATRY_AGAIN
    {EAI_FAIL, 11003},     // WSANO_RECOVERY
    {EAI_NODATA, 11004},   // WSANO_DATA
    {EAI_MEMORY, 10055},   // WSAENOBUFS
    {EAI_FAMILY, 10047},   // WSAEAFNOSUPPORT
    {EAI_SERVICE, 10109},  // WSATYPE_NOT_FOUND
};

template <std::size_t N>
std::optional<std::int32_t> Lookup(const CodePair (&table)[N], int native) noexcept {
    for (const auto& pair : table) {
        if (pair.native == native) return pair.windows;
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
