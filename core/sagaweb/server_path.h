#pragma once

#include <filesystem>
#include <string_view>

namespace tallyvane::sagaweb {

//! Whether a folder's path can be handed to Saga's Firebird server, which does
//! not take a path with letters outside ASCII.
class ServerPath {
public:
    //! Where users write about a store path the server refuses.
    static constexpr std::string_view kSupportEmail = "suport@tallyvane.ro";

    //! Fails with a SagaWebImportException naming the folder's absolute path
    //! when that path is not ASCII.
    static void EnsureUsable(const std::filesystem::path& folder);
};

}  // namespace tallyvane::sagaweb
