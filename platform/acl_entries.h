#pragma once

// libacl's handle and the permission bits of one entry, shared by the two readers of access lists.
// Included only from .cpp files of this folder: libacl stays out of the public headers.

#include <acl/libacl.h>
#include <sys/acl.h>

#include <utility>

namespace tallyvane::platform {

//! Frees what libacl handed out, at the end of its scope.
class AclHandle {
public:
    explicit AclHandle(acl_t acl = nullptr) : acl_(acl) {}
    ~AclHandle() {
        if (acl_ != nullptr) acl_free(acl_);
    }
    AclHandle(AclHandle&& other) noexcept : acl_(std::exchange(other.acl_, nullptr)) {}
    AclHandle(const AclHandle&) = delete;
    AclHandle& operator=(const AclHandle&) = delete;
    acl_t Get() const { return acl_; }
    acl_t* Address() { return &acl_; }

private:
    acl_t acl_;
};

//! The entry's read, write and execute bits as 4, 2 and 1; none when they cannot be read.
inline unsigned PermissionsOf(acl_entry_t entry) {
    acl_permset_t set = nullptr;
    if (acl_get_permset(entry, &set) != 0) return 0;
    unsigned bits = 0;
    if (acl_get_perm(set, ACL_READ) == 1) bits |= 4;
    if (acl_get_perm(set, ACL_WRITE) == 1) bits |= 2;
    if (acl_get_perm(set, ACL_EXECUTE) == 1) bits |= 1;
    return bits;
}

}  // namespace tallyvane::platform
