#include "core/output/files/output_folder.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "core/common/system_error_text.h"

namespace tallyvane::output {

void OutputFolder::Create(const std::filesystem::path& folder) {
    try {
        std::filesystem::create_directories(folder);
    } catch (const std::filesystem::filesystem_error& error) {
        std::throw_with_nested(std::runtime_error("Folderul „" + folder.string() + "” nu a putut fi creat: " +
                                                  common::SystemErrorReason(error.code()) + "."));
    }
}

}  // namespace tallyvane::output
