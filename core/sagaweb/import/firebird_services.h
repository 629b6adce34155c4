#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/connection/fb_connection_options.h"

namespace tallyvane::sagaweb {

//! The services interface of a Firebird server through libfbclient, over the
//! network protocol only, attached with the host, port and login of `options`
//! (never logged or shown: they hold a password). Failures of the server are
//! connection::FbException, thrown as a database attach throws them.
class FirebirdServices {
public:
    //! Pulls the backup's next bytes into the buffer; returns how many, 0 at its end.
    using ByteSource = std::function<std::size_t(std::span<unsigned char> buffer)>;

    //! Has the server restore a backup into `database`, which it creates and
    //! which must not exist (create only, never replace), writing a progress
    //! line every `verbose_interval` records restored; each line the server
    //! writes goes to `on_line`. The backup travels as the service's standard
    //! input, pulled from `backup` as the server asks for it, so the server
    //! never opens a file of ours: a backup that ends before the restore is
    //! done is answered with its end, which the server's restore takes as a
    //! read error (an FbException). A stop request sends nothing more, detaches
    //! and throws common::OperationCanceled (within about a second).
    static void Restore(const connection::FbConnectionOptions& options, const ByteSource& backup,
                        const std::string& database, int verbose_interval,
                        const std::function<void(std::string_view line)>& on_line, std::stop_token stop);
};

}  // namespace tallyvane::sagaweb
