#pragma once

#include <memory>
#include <stop_token>
#include <string>

#include "core/common/log.h"
#include "core/models/report_signatures.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection

namespace tallyvane::repositories {

//! The signature lines Saga prints under a report (SEMNATURI), so that a
//! generated report carries the same ones. Only decorates a report: every
//! failure gives the empty value and the caller falls back to its own names.
class SignaturesRepository {
public:
    //! The provider must outlive the repository; no logger logs as "Tallyvane.Reports.SignaturesRepository".
    SignaturesRepository(connection::IConnectionProvider& provider, common::Logger logger = nullptr);

    //! The lines of Saga's report code ("BAL", "REG", "CASA", "JCUMP", "JVANZ",
    //! "NIR", "BC", "STAT_") over the scope's connection, read once per firm run
    //! and report code, or over one opened for the call without a scope. Throws
    //! nothing the query layer raises, not even a cancellation.
    models::ReportSignatures Get(const models::FirmInfo& firm, const std::string& raport, std::stop_token stop,
                                 connection::FirmConnectionScope* scope) const;

private:
    connection::IConnectionProvider& provider_;
    common::Logger logger_;
};

}  // namespace tallyvane::repositories
