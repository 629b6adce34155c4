/*
 * Builds OutputOptions from a configuration section, starting from the struct's own defaults and
 * replacing the format list only when the array reader returns one.
 */
#include "core/output/files/output_options.h"

#include "core/config/configuration_section.h"
#include "core/config/setting_values.h"

namespace tallyvane::output {

OutputOptions OutputOptions::Read(const config::ConfigurationSection& output_section) {
    OutputOptions options;
    options.default_folder = config::SettingValues::NonBlank(output_section["DefaultFolder"]);
    if (auto formats = config::SettingValues::ReadStringArray(output_section.GetSection("FileFormats"))) {
        options.file_formats = std::move(*formats);
    }
    return options;
}

}  // namespace tallyvane::output
