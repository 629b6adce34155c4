#include "core/config/configuration_format_exception.h"

#include <fmt/format.h>

namespace tallyvane::config {

namespace {

std::string FaultAt(const std::string& fault, const std::optional<ConfigurationFormatException::Place>& place) {
    if (!place) return fault;
    return fmt::format("{} la linia {}, coloana {}", fault, place->line, place->column);
}

}  // namespace

ConfigurationFormatException::ConfigurationFormatException(std::string file, std::string fault,
                                                           std::optional<Place> place, std::string detail)
    : std::runtime_error(fmt::format("Fișierul de setări {} {}; corectați-l într-un editor de text sau mutați-l în "
                                     "altă parte, apoi porniți din nou programul.",
                                     file, FaultAt(fault, place))),
      file_(std::move(file)),
      fault_(FaultAt(fault, place)),
      place_(place),
      detail_(std::move(detail)) {}

}  // namespace tallyvane::config
