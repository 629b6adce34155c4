#pragma once

#include <string>
#include <string_view>

namespace tallyvane::connection {

//! Where the master database (config.fdb) of a Saga folder or server form is.
struct MasterEndpoint {
    std::string master_path;  //!< the folder's path joined with "config.fdb"
    std::string server;       //!< the host of a server form, else the settings' server
    bool is_local = false;    //!< the folder names no host: the file is on this computer
};

//! The master endpoint of `saga_folder` ("host:path" or a local folder);
//! `default_server` serves a local folder.
MasterEndpoint ResolveMasterEndpoint(std::string_view saga_folder, std::string_view default_server);

}  // namespace tallyvane::connection
