#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/email/recipient_resolution.h"

namespace tallyvane::email {

struct EmailSettings;

//! Decides to which addresses a client firm's reports go: the addresses the
//! user confirmed for the firm (while its tax id is the one they were
//! confirmed for), else the firm's address in Saga as a suggestion to
//! confirm. It parses and checks address lists, and warns when an address
//! looks like the accounting office's own rather than the client's.
class RecipientResolver {
public:
    //! An address equal to the sender's, the login's or the office's own.
    static constexpr std::string_view kOfficeAddressWarning =
        "Probabil adresa cabinetului: este aceeași cu adresa de expediere sau cu adresa din Firmă contabilă.";
    //! An address that Saga holds for other firms too.
    static constexpr std::string_view kSharedAddressWarning =
        "Probabil adresa cabinetului: aceeași adresă apare în Saga la mai multe firme.";

    //! The firm's recipients from the stored confirmation and the current tax
    //! id, with the Saga address (may be absent) as the suggestion.
    static RecipientResolution Resolve(std::string_view identity_key, std::string_view current_cif,
                                       const std::optional<std::string>& saga_address, const EmailSettings& settings,
                                       const std::optional<std::string>& office_address);

    //! The result of reading an address list.
    struct ParsedAddresses {
        std::vector<std::string> addresses;  //!< in order, repeats (letter case ignored) left out
        std::optional<std::string> error;    //!< the first address refused, quoted; none when all are valid
        bool Ok() const noexcept { return !error.has_value(); }
    };
    //! Splits a list at ";", ",", blanks, tabs and line breaks and checks every
    //! piece (IsValidAddress, then DomainProblem); a blank text is an empty
    //! list. On the first invalid piece the list is empty and the error quotes
    //! the piece.
    static ParsedAddresses TryParseAddresses(std::string_view text);

    //! A bare address (local part, "@", a domain with an inner dot) and
    //! nothing else: no display name, angle brackets, comments, blanks around
    //! it or second address. The local part is a dot-atom or a quoted string,
    //! the domain a dot-atom or a bracketed literal; letters beyond ASCII are
    //! allowed in atoms, as international addresses have them.
    static bool IsValidAddress(std::string_view text);

    //! Why a valid address cannot travel: its domain has letters beyond ASCII
    //! and no ASCII form (IDNA refuses it), so no message could name it on
    //! the envelope. The text names the address, the sender's when `sender`;
    //! none when the domain can be written.
    static std::optional<std::string> DomainProblem(std::string_view address, bool sender);

    //! The tax id without white space, upper-cased, without a leading "RO".
    static std::string NormalizeCif(std::string_view text);
    //! The stored tax id, normalised, is not empty and equals the current one normalised.
    static bool SameCif(std::string_view stored, std::string_view current);

    //! The warning an address earns for the firm; none when it looks like the client's own.
    static std::optional<std::string> OfficeWarningFor(std::string_view address, std::string_view identity_key,
                                                       const EmailSettings& settings,
                                                       const std::optional<std::string>& office_address);
};

}  // namespace tallyvane::email
