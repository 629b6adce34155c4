#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::ui {

//! The offer to switch the program to the Saga server when the configured Saga folder turns out to
//! be the local client folder of a client-server installation: the endpoint its configcs.txt names
//! and the texts of the questions.
class ClientServerOffer {
public:
    static constexpr std::size_t kMaxHostLength = 253;
    static constexpr std::size_t kMaxPathLength = 260;

    //! The server endpoint ("host:path") named by configcs.txt in `saga_folder`, when the folder is a
    //! local one and the endpoint passes IsAcceptableEndpoint; none otherwise (a blank folder, one
    //! already written as an endpoint, no file, a first line that is no server form or not acceptable).
    static std::optional<std::string> ReadEndpoint(std::string_view saga_folder);
    //! A server form whose host is a host name or an IP literal and whose path is at most
    //! kMaxPathLength bytes of printable UTF-8: the file comes from outside, and what passes is shown
    //! to the user and may be stored as the Saga folder.
    static bool IsAcceptableEndpoint(std::string_view endpoint);
    //! The host part of the endpoint; the whole endpoint when it has none.
    static std::string ServerOf(std::string_view endpoint);

    //! The one-shot flag set when the user asks never to be offered this endpoint again.
    static std::string DismissalKey(std::string_view endpoint);
    static std::string MismatchQuestion(std::string_view server, std::string_view endpoint);
    static std::string FailedLoadQuestion(std::string_view server, std::string_view endpoint);
};

}  // namespace tallyvane::ui
