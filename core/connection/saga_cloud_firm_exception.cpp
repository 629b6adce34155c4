/*
 * Composes the Romanian text that refuses a report for a firm moved to the cloud. The message is
 * an explanation, then advice that depends on whether an imported copy is named, then the stored
 * cloud credentials value. DescribeImportedCopy produces the optional name that selects the
 * advice.
 */
#include "core/connection/saga_cloud_firm_exception.h"

#include <fmt/format.h>

#include "core/common/text.h"
#include "core/models/firm_info.h"
#include "core/sagaweb/snapshot_freshness.h"

namespace tallyvane::connection {

// The base class is initialised before firm_code_, so the message must come from a static function
// that needs no member. The code is not part of the text; callers read it through FirmCode().
SagaCloudFirmException::SagaCloudFirmException(std::string firm_code, std::string_view firm_name,
                                               std::string_view cloud_credentials,
                                               const std::optional<std::string>& imported_copy)
    : std::runtime_error(BuildMessage(firm_name, cloud_credentials, imported_copy)), firm_code_(std::move(firm_code)) {}

std::string SagaCloudFirmException::BuildMessage(std::string_view firm_name, std::string_view cloud_credentials,
                                                 const std::optional<std::string>& imported_copy) {
    std::string message = fmt::format(
        "Firma „{}” este o firmă Saga Cloud (Saga Web): datele ei se află pe serverul Saga, nu pe acest "
        "calculator. Există o copie locală rămasă din perioada dinainte de mutarea în cloud, dar aceasta NU mai "
        "este actualizată, iar un raport generat din ea ar conține cifre greșite — de aceea nu a fost folosită. ",
        common::TrimEnd(firm_name));
    // With a copy the user is told to tick it in the firm list; without one, to download a backup
    // and import it.
    if (imported_copy) {
        message +=
            fmt::format("Pentru rapoarte bifați în lista de firme copia Saga Web importată: „{}”. ", *imported_copy);
    } else {
        message +=
            "Pentru rapoarte, descărcați din Saga Web copia de siguranță a firmei și importați-o cu butonul „Saga "
            "Web…” din fereastra principală, sau generați rapoartele direct din Saga Web. ";
    }
    // The pieces before this one end in a space, so the closing bracket joins on without a
    // separator.
    message += fmt::format("(Credențiale cloud: „{}”.)", cloud_credentials);
    return message;
}

std::optional<std::string> SagaCloudFirmException::DescribeImportedCopy(const models::FirmInfo* copy) {
    // None here leads BuildMessage to its download-and-import advice.
    if (copy == nullptr) return std::nullopt;
    return common::TrimEnd(copy->name) + " " + sagaweb::SnapshotFreshness::DisplaySuffix(*copy).value_or("");
}

}  // namespace tallyvane::connection
