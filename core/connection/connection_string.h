#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/connection/fb_connection_options.h"
#include "core/connection/read_mode.h"

namespace tallyvane::connection {

//! Everything one open is made with: the attach itself and, for the pooled
//! Fast read mode, the pool's limits. Holds a password: no text form, never
//! logged or shown.
struct ConnectionString {
    FbConnectionOptions attach;
    bool pooling = false;   //!< Fast: attachments are kept for reuse; Safe: every open attaches anew
    int max_pool_size = 0;  //!< pooled only: the most attachments kept for these settings
    std::optional<int> connection_lifetime_seconds;  //!< pooled only: an attachment older than this is not reused
};

struct SagaOptions;

//! The settings of one open of `database` on `server`:`port` with `password`,
//! read in `mode` (the settings' read mode when none is given) with the
//! client's connect time-out when one is given. Fast pools (MaxPoolSize, the
//! connection lifetime when above 0); Safe attaches anew with the database
//! triggers off. Throws InvalidOperationException for Auto, which must be
//! resolved before any open.
ConnectionString BuildConnectionString(const SagaOptions& options, std::string_view database, std::string_view server,
                                       int port, std::string_view password, std::optional<ReadMode> mode = {},
                                       std::optional<int> connect_timeout_seconds = {});

}  // namespace tallyvane::connection
