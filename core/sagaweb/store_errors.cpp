#include "core/sagaweb/store_errors.h"

#include <cerrno>
#include <filesystem>
#include <ios>
#include <system_error>

namespace tallyvane::sagaweb {

namespace {

bool IsAccessCode(const std::error_code& code) {
    return code == std::errc::permission_denied || code == std::errc::operation_not_permitted;
}

}  // namespace

bool StoreErrors::IsAccessDenied(const std::exception& error) noexcept {
    if (dynamic_cast<const StoreFolderRefusedException*>(&error) != nullptr) return true;
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    return system != nullptr && IsAccessCode(system->code());
}

bool StoreErrors::IsIo(const std::exception& error) noexcept {
    if (dynamic_cast<const StoreIoException*>(&error) != nullptr) return true;
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    return system != nullptr && !IsAccessCode(system->code());
}

bool StoreErrors::IsJson(const std::exception& error) noexcept {
    return dynamic_cast<const SnapshotJsonException*>(&error) != nullptr;
}

bool StoreErrors::IsNotFound(const std::exception& error) noexcept {
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    return system != nullptr &&
           (system->code() == std::errc::no_such_file_or_directory || system->code() == std::errc::not_a_directory);
}

std::string StoreErrors::Message(const std::exception& error) {
    if (const auto* file_system = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        std::string text = file_system->code().message();
        for (const auto* path : {&file_system->path1(), &file_system->path2()}) {
            if (!path->empty()) text += (text.find(": ") == std::string::npos ? ": " : ", ") + path->string();
        }
        return text;
    }
    if (const auto* system = dynamic_cast<const std::system_error*>(&error);
        system != nullptr && dynamic_cast<const std::ios_base::failure*>(&error) == nullptr) {
        return system->code().message();
    }
    return error.what();
}

}  // namespace tallyvane::sagaweb
