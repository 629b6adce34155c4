/*
 * Lends out one firm connection that is opened on demand and kept until it is found closed or the
 * scope ends. Asking again reuses it, while the notes can be shared with other scopes and so carry
 * their own lock.
 */
#include "core/connection/firm_connection_scope.h"

#include "core/connection/i_connection_provider.h"

namespace tallyvane::connection {

bool FirmRunNotes::FirstTime(std::string_view note) {
    const std::scoped_lock lock(mutex_);
    // The insert itself answers the question, so two threads giving the same note cannot both get
    // true.
    return told_.emplace(note).second;
}

FirmConnectionScope::FirmConnectionScope(IConnectionProvider& provider, std::shared_ptr<const models::FirmInfo> firm,
                                         std::shared_ptr<FirmRunNotes> notes)
    : provider_(provider),
      firm_(std::move(firm)),
      notes_(notes ? std::move(notes) : std::make_shared<FirmRunNotes>()) {}

FirmConnectionScope::~FirmConnectionScope() { Dispose(); }

FbConnection& FirmConnectionScope::GetConnection(std::stop_token stop) {
    if (connection_ && !connection_->IsOpen()) connection_.reset();
    if (!connection_) connection_.emplace(provider_.OpenFirm(*firm_, stop));
    return *connection_;
}

void FirmConnectionScope::Dispose() noexcept { connection_.reset(); }

}  // namespace tallyvane::connection
