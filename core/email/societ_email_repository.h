#pragma once

#include <optional>
#include <stop_token>
#include <string>

#include "core/common/log.h"
#include "core/email/i_societ_email_reader.h"

namespace tallyvane::connection {
class IConnectionProvider;
}

namespace tallyvane::email {

//! The address in a firm's company record (SOCIET.EMAIL), offered in the send
//! window as the suggestion to confirm. One query on a connection of its own,
//! the first non-blank value; anything that goes wrong means no suggestion
//! (with one debug line), never an error the user sees. Keeps no state, so
//! one repository serves every firm from any thread.
class SocietEmailRepository : public ISocietEmailReader {
public:
    static constexpr std::string_view kQuery = "SELECT email FROM societ";

    //! The provider must outlive the repository; no logger means one that writes nothing.
    explicit SocietEmailRepository(connection::IConnectionProvider& provider, common::Logger logger = nullptr);

    std::optional<std::string> Get(const models::FirmInfo& firm, std::stop_token stop) const override;

private:
    connection::IConnectionProvider& provider_;
    common::Logger logger_;
};

}  // namespace tallyvane::email
