#pragma once

#include <stop_token>
#include <string_view>

#include "core/connection/fb_connection.h"

namespace tallyvane::models {
struct FirmInfo;
}

namespace tallyvane::connection {

//! How the rest of the program gets Saga connections. Every connection
//! handed out is open and belongs to the caller.
class IConnectionProvider {
public:
    virtual ~IConnectionProvider() = default;

    //! The master database of the configured Saga folder.
    virtual FbConnection OpenMaster(std::stop_token stop) = 0;
    //! The master database of the given Saga folder or server form.
    virtual FbConnection OpenMaster(std::string_view saga_folder, std::stop_token stop) = 0;
    //! A firm's database.
    virtual FbConnection OpenFirm(const models::FirmInfo& firm, std::stop_token stop) = 0;
};

}  // namespace tallyvane::connection
