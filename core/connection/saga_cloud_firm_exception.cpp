#include "core/connection/saga_cloud_firm_exception.h"

#include <fmt/format.h>

namespace tallyvane::connection {

namespace {

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

SagaCloudFirmException::SagaCloudFirmException(std::string firm_code, std::string_view firm_name,
                                               std::string_view cloud_credentials,
                                               const std::optional<std::string>& imported_copy)
    : std::runtime_error(BuildMessage(firm_name, cloud_credentials, imported_copy)),
      firm_code_(std::move(firm_code)) {}

std::string SagaCloudFirmException::BuildMessage(std::string_view firm_name, std::string_view cloud_credentials,
                                                 const std::optional<std::string>& imported_copy) {
    std::string message = fmt::format(
        "Firma „{}” este o firmă Saga Cloud (Saga Web): datele ei se află pe serverul Saga, nu pe acest "
        "calculator. Există o copie locală rămasă din perioada dinainte de mutarea în cloud, dar aceasta NU mai "
        "este actualizată, iar un raport generat din ea ar conține cifre greșite — de aceea nu a fost folosită. ",
        TrimEnd(firm_name));
    if (imported_copy) {
        message += fmt::format("Pentru rapoarte bifați în lista de firme copia Saga Web importată: „{}”. ",
                               *imported_copy);
    } else {
        message +=
            "Pentru rapoarte, descărcați din Saga Web copia de siguranță a firmei și importați-o cu butonul „Saga "
            "Web…” din fereastra principală, sau generați rapoartele direct din Saga Web. ";
    }
    message += fmt::format("(Credențiale cloud: „{}”.)", cloud_credentials);
    return message;
}

}  // namespace tallyvane::connection
