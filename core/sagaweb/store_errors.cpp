/*
 * Sorts caught exceptions by their dynamic type and, for system errors, by their code.
 * IsAccessDenied and IsIo split the system errors between them through one shared test, so a
 * system error counts as exactly one of the two.
 */
#include "core/sagaweb/store_errors.h"

#include <system_error>

#include "core/common/system_error_text.h"

namespace tallyvane::sagaweb {

bool StoreErrors::IsAccessDenied(const std::exception& error) noexcept {
    if (dynamic_cast<const StoreFolderRefusedException*>(&error) != nullptr) return true;
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    return system != nullptr && common::IsAccessRefused(system->code());
}

bool StoreErrors::IsIo(const std::exception& error) noexcept {
    if (dynamic_cast<const StoreIoException*>(&error) != nullptr) return true;
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    return system != nullptr && !common::IsAccessRefused(system->code());
}

bool StoreErrors::IsJson(const std::exception& error) noexcept {
    return dynamic_cast<const SnapshotJsonException*>(&error) != nullptr;
}

// Overlaps with IsIo, which also accepts a missing file, so a caller that treats the two
// differently has to ask this first.
bool StoreErrors::IsNotFound(const std::exception& error) noexcept {
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    return system != nullptr &&
           (system->code() == std::errc::no_such_file_or_directory || system->code() == std::errc::not_a_directory);
}

std::string StoreErrors::Message(const std::exception& error) { return common::SystemErrorText(error); }

}  // namespace tallyvane::sagaweb
