// The settings reader (appsettings.json as a user edits it): any bytes give
// the flat keys or the format error that names the file, never a crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/config/configuration_format_exception.h"
#include "core/config/json_configuration_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tallyvane::config;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        JsonConfigurationParser::Parse(text, "appsettings.json");
    } catch (const ConfigurationFormatException&) {
    }
    return 0;
}
