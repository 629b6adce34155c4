#include "core/email/email_folder_identity.h"

#include <fmt/format.h>

namespace tallyvane::email {

std::string EmailFolderIdentity::ToString() const { return fmt::format("{:016X}:{:016X}", device, inode); }

}  // namespace tallyvane::email
