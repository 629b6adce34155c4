#pragma once

#include <cstdint>

namespace tallyvane::platform {

//! The Windows Sockets error numbers the program reasons about: a failed
//! socket call reports one of these on every operating system (SocketException),
//! so the failure classification and its messages read alike everywhere.
enum class SocketError : std::int32_t {
    kInterrupted = 10004,                //!< WSAEINTR
    kBadFile = 10009,                    //!< WSAEBADF
    kAccessDenied = 10013,               //!< WSAEACCES
    kFault = 10014,                      //!< WSAEFAULT
    kInvalidArgument = 10022,            //!< WSAEINVAL
    kTooManyOpenSockets = 10024,         //!< WSAEMFILE
    kWouldBlock = 10035,                 //!< WSAEWOULDBLOCK
    kInProgress = 10036,                 //!< WSAEINPROGRESS
    kAlreadyInProgress = 10037,          //!< WSAEALREADY
    kNotSocket = 10038,                  //!< WSAENOTSOCK
    kDestinationRequired = 10039,        //!< WSAEDESTADDRREQ
    kMessageTooLong = 10040,             //!< WSAEMSGSIZE
    kWrongProtocolType = 10041,          //!< WSAEPROTOTYPE
    kBadProtocolOption = 10042,          //!< WSAENOPROTOOPT
    kProtocolNotSupported = 10043,       //!< WSAEPROTONOSUPPORT
    kOperationNotSupported = 10045,      //!< WSAEOPNOTSUPP
    kAddressFamilyNotSupported = 10047,  //!< WSAEAFNOSUPPORT
    kAddressInUse = 10048,               //!< WSAEADDRINUSE: the local ports are used up
    kAddressNotAvailable = 10049,        //!< WSAEADDRNOTAVAIL
    kNetworkDown = 10050,                //!< WSAENETDOWN
    kNetworkUnreachable = 10051,         //!< WSAENETUNREACH
    kNetworkReset = 10052,               //!< WSAENETRESET
    kConnectionAborted = 10053,          //!< WSAECONNABORTED
    kConnectionReset = 10054,            //!< WSAECONNRESET
    kNoBufferSpace = 10055,              //!< WSAENOBUFS: the local buffers are used up
    kAlreadyConnected = 10056,           //!< WSAEISCONN
    kNotConnected = 10057,               //!< WSAENOTCONN
    kShutDown = 10058,                   //!< WSAESHUTDOWN
    kTimedOut = 10060,                   //!< WSAETIMEDOUT
    kConnectionRefused = 10061,          //!< WSAECONNREFUSED
    kHostDown = 10064,                   //!< WSAEHOSTDOWN
    kHostUnreachable = 10065,            //!< WSAEHOSTUNREACH
    kTypeNotFound = 10109,               //!< WSATYPE_NOT_FOUND
    kHostNotFound = 11001,               //!< WSAHOST_NOT_FOUND
    kTryAgain = 11002,                   //!< WSATRY_AGAIN
    kNoRecovery = 11003,                 //!< WSANO_RECOVERY
    kNoData = 11004,                     //!< WSANO_DATA
};

//! The number a SocketException carries for the error.
constexpr std::int32_t CodeOf(SocketError error) noexcept { return static_cast<std::int32_t>(error); }

}  // namespace tallyvane::platform
