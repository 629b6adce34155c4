/*
 * Writes a folder's identity as text and checks whether a folder seen now can be the recorded one.
 */
#include "core/email/email_folder_identity.h"

#include <fmt/format.h>

namespace tallyvane::email {

std::string EmailFolderIdentity::ToString() const {
    std::string text = fmt::format("{:016X}:{:016X}", device, inode);
    if (generation) text += fmt::format(":{:08X}", *generation);
    if (birth) text += fmt::format(":{}", *birth);
    return text;
}

bool EmailFolderIdentity::CouldBe(const EmailFolderIdentity& recorded) const {
    // A field the record lacks matches anything; one it has must be present and equal now.
    const auto agrees = [](const auto& now, const auto& then) { return !then || now == then; };
    return device == recorded.device && inode == recorded.inode && agrees(generation, recorded.generation) &&
           agrees(birth, recorded.birth);
}

}  // namespace tallyvane::email
