#pragma once

#include <string_view>

#include "core/connection/saga_options.h"

namespace tallyvane::config {
class ConfigurationSection;
}

namespace tallyvane::connection {

//! Reading, rebasing and comparing lists of Saga installations. The first
//! entry of a list always stands for the primary Saga folder.
class SagaInstalls {
public:
    //! The Installs children of a Saga section (blank paths and repeated roots
    //! skipped, the first occurrence winning), rebased on its SagaFolder.
    static SagaInstallList ReadFrom(const config::ConfigurationSection& saga_section);
    //! The list with `folder` (trimmed) in the first slot: the old first entry
    //! goes, a later entry with the folder's root moves to the front with its product.
    static SagaInstallList Rebase(const SagaInstallList& list, std::string_view folder);
    //! Same roots with the same products in the same order.
    static bool SameList(const SagaInstallList& a, const SagaInstallList& b);
    //! Two roots of the same installation: equal once normalised as identity
    //! keys are (FirmInfo::NormalizeRoot), or, for two folders of this
    //! computer, one folder on disk (a link to it included).
    static bool SameRoot(std::string_view a, std::string_view b);
};

}  // namespace tallyvane::connection
