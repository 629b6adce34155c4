/*
 * Builds a firm's key, with an absent install root taken as empty.
 */
#include "core/run/run_status_firm.h"

#include "core/models/firm_info.h"

namespace tallyvane::run {

std::string RunStatusFirm::IdentityKey() const {
    return models::FirmInfo::NormalizeRoot(install_root.value_or("")) + "|" + code;
}

}  // namespace tallyvane::run
