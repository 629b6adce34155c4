#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/log.h"
#include "core/models/accounting_company_info.h"
#include "core/run/expected_run.h"

namespace tallyvane::app {
class IAnalyticsService;
}
namespace tallyvane::email {
class EmailConfigStore;
class ISmtpTransport;
class ISocietEmailReader;
}  // namespace tallyvane::email
namespace tallyvane::reports {
class IReportGenerator;
}
namespace tallyvane::run {
class KeptResults;
}

namespace tallyvane::ui {

//! What the send window works with: the e-mail configuration, the way to the SMTP server and to the
//! firms' Saga records, and the run whose files it sends.
struct EmailSendContext {
    std::shared_ptr<email::EmailConfigStore> store;
    std::shared_ptr<email::ISmtpTransport> transport;
    //! Reads a firm's own address in Saga, offered as the suggestion; none offers none.
    std::shared_ptr<const email::ISocietEmailReader> saga_emails;
    //! The run's results as the last run keeps them, in the order the run made them; none: none.
    std::shared_ptr<const run::KeptResults> results;
    std::string output_root;                                          //!< the run root: the send log lives there
    std::vector<std::shared_ptr<reports::IReportGenerator>> reports;  //!< the report catalogue
    models::AccountingCompanyInfo accounting;           //!< its name fills {cabinet}; its e-mail is an office address
    std::shared_ptr<app::IAnalyticsService> analytics;  //!< none sends no usage event
    //! Asks the user a yes/no question ("Trimite pe e-mail"); none answers no.
    std::function<bool(const std::string& question)> confirm;
    common::Logger logger;                     //!< none: nothing is logged
    std::optional<run::ExpectedRun> expected;  //!< what the run was asked to make, when known
    std::optional<std::chrono::sys_time<std::chrono::nanoseconds>> run_ended_utc;
};

}  // namespace tallyvane::ui
