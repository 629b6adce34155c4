#pragma once

#include <filesystem>

namespace tallyvane::platform {

//! A folder that every account of its group may create and change files in, while only its owner
//! (and root) may change the folder itself: group-writable and set-group-id (mode 2775), so files
//! made in it belong to the folder's group whoever makes them.
class SharedFolder {
public:
    //! Creates the folder (not its parents), with the umask's access until ApplyGroupAccess sets it.
    //! True when this call created it; false when it was there already. Throws std::filesystem::filesystem_error when
    //! it can be neither created nor found, and when a link or a file stands at the path.
    static bool Create(const std::filesystem::path& folder);

    //! True when the folder's access is looser or narrower than that: writable by every account, or
    //! not writable by its group, or without the set-group-id bit. False when it cannot be looked at.
    static bool NeedsRepair(const std::filesystem::path& folder) noexcept;

    //! Sets that access: adds group write and set-group-id, removes write for other accounts, keeps
    //! the rest. Throws std::filesystem::filesystem_error (only the owner or root may do it).
    static void ApplyGroupAccess(const std::filesystem::path& folder);

    //! The group whose accounts share the folder when the program makes it, as an administrator
    //! would (`install -d -m 2775 -g users`): every ordinary account belongs to it.
    static constexpr const char* kSharingGroup = "users";
    //! Gives the folder to `group` (its owner stays). Nothing when the computer has no such group.
    //! Throws std::filesystem::filesystem_error when it cannot (only root, or an owner who belongs
    //! to the group, may).
    static void GiveToGroup(const std::filesystem::path& folder, const char* group = kSharingGroup);
};

}  // namespace tallyvane::platform
