/*
 * Reads who may use a folder and creates folders with set rights, working by path through libacl
 * and the mode bits. Reading turns the access list, or the mode bits where no list can be had,
 * into rules with the mask already applied. Creating starts from mode 0700 and opens the folder to
 * others only in later steps, so the order of the calls matters. When setting the mode or a list
 * fails, the new folder is removed before the error goes out.
 */
#include "platform/folder_access.h"

#include "platform/acl_entries.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace tallyvane::platform {

namespace {

// The error comes in as a value because cleanup calls may change errno before the throw. The
// generic category lets callers compare the code with std::errc.
[[noreturn]] void ThrowError(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

//! The rules of a list, named entries and the owning group limited by the mask.
std::vector<FolderAccessEntry> EntriesOf(acl_t acl, unsigned owner, unsigned group) {
    std::vector<FolderAccessEntry> entries;
    // The mask can come after entries it limits, so it is kept here and applied once the whole
    // list has been read.
    std::optional<unsigned> mask;
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (acl_get_tag_type(entry, &tag) != 0) continue;
        const unsigned permissions = PermissionsOf(entry);
        FolderAccessEntry rule{.permissions = permissions};
        switch (tag) {
            case ACL_USER_OBJ:
                rule.kind = FolderAccessEntry::Kind::Owner;
                rule.id = owner;
                break;
            case ACL_GROUP_OBJ:
                rule.kind = FolderAccessEntry::Kind::OwningGroup;
                rule.id = group;
                break;
            case ACL_OTHER: rule.kind = FolderAccessEntry::Kind::Everyone; break;
            case ACL_USER:
            case ACL_GROUP: {
                // libacl hands out an allocated copy, a uid_t or a gid_t depending on the tag,
                // which has to be given back with acl_free.
                void* qualifier = acl_get_qualifier(entry);
                if (qualifier == nullptr) continue;
                rule.id = tag == ACL_USER ? *static_cast<uid_t*>(qualifier) : *static_cast<gid_t*>(qualifier);
                acl_free(qualifier);
                rule.kind = tag == ACL_USER ? FolderAccessEntry::Kind::User : FolderAccessEntry::Kind::Group;
                break;
            }
            // `continue` goes on with the loop and so skips the push_back below: the mask never
            // becomes a rule of its own.
            case ACL_MASK: mask = permissions; continue;
            default: continue;
        }
        entries.push_back(rule);
    }
    if (mask) {
        for (auto& rule : entries) {
            if (rule.kind == FolderAccessEntry::Kind::User || rule.kind == FolderAccessEntry::Kind::Group ||
                rule.kind == FolderAccessEntry::Kind::OwningGroup) {
                // A named account with 7 under a mask of 5 ends up with 5. The owner and everyone
                // else are not subject to the mask.
                rule.permissions &= *mask;
            }
        }
    }
    return entries;
}

//! The set-group-id bit a folder just made took over from its parent, 0 without one: kept in the
//! mode it is given, so that the parent's group goes on to what is made inside.
unsigned InheritedSetGroupId(const std::filesystem::path& folder) {
    struct stat status {};
    // The bit comes back in place, ready to be or-ed into a mode: 0700 becomes 02700. A folder
    // that cannot be looked at counts as having none.
    return ::lstat(folder.c_str(), &status) == 0 ? status.st_mode & S_ISGID : 0;
}

// Takes the address of the list because acl_create_entry may move it to make room. Without `all`
// the entry stays with no permission, which is still a rule: it grants nothing. Errors are thrown
// without a path; CreatePrivate catches them and adds it.
void AddEntry(acl_t* acl, acl_tag_t tag, const void* qualifier, bool all) {
    acl_entry_t entry = nullptr;
    acl_permset_t set = nullptr;
    if (acl_create_entry(acl, &entry) != 0 || acl_set_tag_type(entry, tag) != 0 ||
        (qualifier != nullptr && acl_set_qualifier(entry, qualifier) != 0) || acl_get_permset(entry, &set) != 0 ||
        acl_clear_perms(set) != 0) {
        throw std::system_error(errno, std::generic_category());
    }
    if (all && (acl_add_perm(set, ACL_READ) != 0 || acl_add_perm(set, ACL_WRITE) != 0 ||
                acl_add_perm(set, ACL_EXECUTE) != 0 || acl_set_permset(entry, set) != 0)) {
        throw std::system_error(errno, std::generic_category());
    }
}

//! owner rwx, each account rwx (and the owner's own named entry for a
//! default list), no group, no one else, the mask that lets them through.
AclHandle BuildList(unsigned owner, const std::vector<unsigned>& accounts, bool with_owner_entry) {
    // The 5 covers the entries beside the accounts: owner, group, mask, others and the owner's
    // named entry. Two accounts ask for room for 7.
    AclHandle acl(acl_init(static_cast<int>(accounts.size()) + 5));
    if (acl.Get() == nullptr) throw std::system_error(errno, std::generic_category());
    AddEntry(acl.Address(), ACL_USER_OBJ, nullptr, true);
    std::vector<uid_t> named;
    if (with_owner_entry) named.push_back(static_cast<uid_t>(owner));
    for (const unsigned account : accounts) {
        // The owner must not be named twice. With owner 1000 and accounts 1000 and 1001, the
        // default list names 1000 and 1001, the access list just 1001.
        if (account != owner) named.push_back(static_cast<uid_t>(account));
    }
    for (const uid_t& account : named) AddEntry(acl.Address(), ACL_USER, &account, true);
    AddEntry(acl.Address(), ACL_GROUP_OBJ, nullptr, false);
    // A mask without rights would cancel the named entries. stat shows the mask in the group bits,
    // so the folder reads as 0770 although its group may do nothing.
    AddEntry(acl.Address(), ACL_MASK, nullptr, true);
    AddEntry(acl.Address(), ACL_OTHER, nullptr, false);
    return acl;
}

}  // namespace

std::optional<FolderAccessList> FolderAccess::Read(const std::filesystem::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        ThrowError("cannot look at the folder", folder, errno);
    }
    FolderAccessList list;
    list.owner = status.st_uid;
    list.is_link = S_ISLNK(status.st_mode);
    // acl_get_file follows links and would give the target's list, so a link is answered from its
    // own mode bits.
    if (list.is_link) {
        const unsigned mode = status.st_mode;
        // Three bits for each rule: mode 0751 gives 7 to the owner, 5 to the group and 1 to
        // everyone else.
        list.entries = {{FolderAccessEntry::Kind::Owner, status.st_uid, (mode >> 6) & 7},
                        {FolderAccessEntry::Kind::OwningGroup, status.st_gid, (mode >> 3) & 7},
                        {FolderAccessEntry::Kind::Everyone, 0, mode & 7}};
        return list;
    }
    AclHandle acl(acl_get_file(folder.c_str(), ACL_TYPE_ACCESS));
    if (acl.Get() == nullptr) {
        // Without access list support the mode bits are the whole truth, so they are returned
        // instead of an error, unlike in DescriptorAccess::Rules.
        if (errno != ENOTSUP && errno != EOPNOTSUPP) ThrowError("cannot read the folder's access list", folder, errno);
        const unsigned mode = status.st_mode;
        list.entries = {{FolderAccessEntry::Kind::Owner, status.st_uid, (mode >> 6) & 7},
                        {FolderAccessEntry::Kind::OwningGroup, status.st_gid, (mode >> 3) & 7},
                        {FolderAccessEntry::Kind::Everyone, 0, mode & 7}};
        return list;
    }
    list.entries = EntriesOf(acl.Get(), status.st_uid, status.st_gid);
    return list;
}

void FolderAccess::CreatePrivate(const std::filesystem::path& folder, const std::vector<unsigned>& accounts) {
    if (::mkdir(folder.c_str(), 0700) != 0) ThrowError("cannot create the folder", folder, errno);
    const auto undo_and_throw = [&folder](const char* what, int error) {
        ::rmdir(folder.c_str());
        if (error == EOPNOTSUPP) error = ENOTSUP;
        ThrowError(what, folder, error);
    };
    // The umask may have taken bits the folder needs; nothing else may have any.
    const unsigned kept = InheritedSetGroupId(folder);
    // The kept bit has to be passed again, since a chmod to plain 0700 would clear it.
    if (::chmod(folder.c_str(), 0700 | kept) != 0) undo_and_throw("cannot set the folder's mode", errno);
    try {
        const AclHandle access = BuildList(::geteuid(), accounts, false);
        if (acl_set_file(folder.c_str(), ACL_TYPE_ACCESS, access.Get()) != 0) {
            undo_and_throw("cannot set the folder's access list", errno);
        }
        // In a default list the owner entry stands for whoever makes the new object. When 1001
        // makes a file in a folder of 1000, it is the named entry that lets 1000 in.
        const AclHandle defaults = BuildList(::geteuid(), accounts, true);
        if (acl_set_file(folder.c_str(), ACL_TYPE_DEFAULT, defaults.Get()) != 0) {
            undo_and_throw("cannot set the folder's default access list", errno);
        }
    } catch (const std::system_error& error) {
        // A filesystem_error comes from undo_and_throw above, which has already removed the
        // folder, and passes on unchanged. What is left is a plain error of BuildList, where the
        // folder still has to go.
        if (dynamic_cast<const std::filesystem::filesystem_error*>(&error) != nullptr) throw;
        undo_and_throw("cannot build the folder's access list", error.code().value());
    }
}

void FolderAccess::CreateShared(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0) ThrowError("cannot create the folder", folder, errno);
    // The mode is set by chmod because mkdir subtracts the umask: 0771 under umask 022 would end
    // up as 0751.
    if (::chmod(folder.c_str(), 01771 | InheritedSetGroupId(folder)) != 0) {
        const int error = errno;
        ::rmdir(folder.c_str());
        ThrowError("cannot set the folder's mode", folder, error);
    }
}

}  // namespace tallyvane::platform
