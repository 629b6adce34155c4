#pragma once

#include <exception>
#include <string>
#include <vector>

#include "core/models/firm_info.h"

namespace tallyvane::repositories {

//! The firms of every configured Saga installation and of the imported Saga
//! Web copies, with the failure of the installations when none could be read.
struct FirmListing {
    std::vector<models::FirmInfoPtr> firms;  //!< in listing order
    //! The failure of the first installation whose firms could not be listed,
    //! kept so that it can be raised again unchanged; present only when no
    //! installation yielded any firm.
    std::exception_ptr install_failure;

    //! An installation whose firms could not be listed, and why.
    struct FailedInstall {
        std::string install_root;
        std::exception_ptr failure;
    };
    //! Every such installation in the order of the settings, also when others
    //! were read: a run whose firm filter names only firms of one of them can
    //! then fail with that installation's error instead of ending empty.
    std::vector<FailedInstall> failed_installs;
};

}  // namespace tallyvane::repositories
