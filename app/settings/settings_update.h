#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/saved_install.h"
#include "core/models/accounting_company_info.h"
#include "core/output/files/firm_output_folder.h"
#include "core/reports/framework/report_options.h"

namespace tallyvane::app {

//! The values a rewrite of the settings file is given, in the order the settings window edits them.
//! A value left empty is either left out of the file (so it reads as its default afterwards) or
//! re-read from the file and written back: UserConfig::WriteSettings says which.
struct SettingsUpdate {
    std::string saga_folder;                               //!< required; blank keeps the installations' order
    std::optional<std::string> default_output_folder;      //!< the account's own; left out when empty
    std::optional<std::vector<std::string>> file_formats;  //!< left out when empty
    std::optional<bool> sign_pdfs;                         //!< with visible_stamp: the Signature section
    std::optional<bool> visible_stamp;
    std::optional<models::AccountingCompanyInfo> accounting_company;           //!< section left out when empty
    std::optional<std::string> file_name_template;                             //!< left out when empty
    std::optional<std::vector<SavedInstall>> installs;                         //!< re-read when empty
    std::optional<std::vector<output::FirmOutputFolder>> firm_output_folders;  //!< re-read when empty
    std::optional<std::vector<std::string>> selected_reports;                  //!< re-read when empty
    std::optional<std::int32_t> firm_concurrency;                              //!< re-read when empty or outside 1-8
    std::optional<bool> hide_blocked_firms;                                    //!< left out when empty
    //! The reports' options, the "Reports" section but its "Selected" list; re-read when empty.
    std::optional<reports::ReportOptions> report_options;
};

}  // namespace tallyvane::app
