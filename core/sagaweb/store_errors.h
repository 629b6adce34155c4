#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace tallyvane::sagaweb {

//! A failure of the store's files that carries its own text for the user:
//! the store held by another window. Counts as an input-output error.
class StoreIoException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

//! A catalogue or pending record that is not the JSON the store writes.
class SnapshotJsonException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

//! The private store folder is refused or cannot be made; the message is the
//! Romanian text for the user. Counts as an access refusal, so whoever handles
//! access refusals handles it too.
class StoreFolderRefusedException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

//! A zip archive that is not one, is cut short or is damaged.
class ZipFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

//! The kinds of failure the Saga Web store and importer tell apart.
class StoreErrors {
public:
    //! An access refusal: a system error of EACCES or EPERM, or a refused store folder.
    static bool IsAccessDenied(const std::exception& error) noexcept;
    //! Any other system error (std::system_error, std::filesystem::filesystem_error,
    //! std::ios_base::failure) and StoreIoException.
    static bool IsIo(const std::exception& error) noexcept;
    //! SnapshotJsonException.
    static bool IsJson(const std::exception& error) noexcept;
    //! A file that is not there (ENOENT, ENOTDIR).
    static bool IsNotFound(const std::exception& error) noexcept;

    //! The error's text for a user, to go inside a sentence: for a system error
    //! its reason in Romanian and the paths concerned ("acces refuzat: /x/y");
    //! otherwise its message without a closing full stop.
    static std::string Message(const std::exception& error);
};

}  // namespace tallyvane::sagaweb
