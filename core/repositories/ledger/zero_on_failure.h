#pragma once

#include <exception>
#include <stop_token>
#include <string_view>
#include <utility>

#include "core/common/log.h"
#include "core/common/operation_canceled.h"

namespace tallyvane::models {
struct FirmInfo;
}

namespace tallyvane::repositories {

//! The frame of the reads a report can do without: a figure whose read
//! fails (the database cannot be opened, a table or column is missing, a
//! value does not convert) stands as zero instead of failing the report.
//! So that a zero standing for a failure can still be told from a real one,
//! the failure is logged as a warning naming the firm and what went wrong.
//! A cancellation is never swallowed: it propagates, and so does any failure
//! that comes while the caller is being stopped.
class ZeroOnFailure {
public:
    //! The value `read` returns, or `zero` when it throws anything but a
    //! cancellation. `what` names the figure in the warning ("Stock variation").
    template <class T, class ReadFn>
    static T Read(const common::Logger& logger, std::string_view what, const models::FirmInfo& firm,
                  const std::stop_token& stop, T zero, ReadFn&& read) {
        try {
            return std::forward<ReadFn>(read)();
        } catch (const common::OperationCanceled&) {
            throw;
        } catch (const std::exception& failure) {
            if (stop.stop_requested()) throw common::OperationCanceled();
            Warn(logger, what, firm, failure);
            return zero;
        }
    }

    //! The warning: "{What} for {Firm} ({Code}) read as zero after a failure: {Error}".
    static void Warn(const common::Logger& logger, std::string_view what, const models::FirmInfo& firm,
                     const std::exception& failure);
};

}  // namespace tallyvane::repositories
