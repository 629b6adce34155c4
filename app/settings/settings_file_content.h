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

//! Everything one settings file holds, resolved: what SettingsFileWriter turns into the file's bytes.
//! Values that equal their defaults are held here as given; the writer decides what it leaves out.
struct SettingsFileContent {
    std::string saga_folder;
    std::vector<SavedInstall> installs;  //!< an installation without a product is written without one
    std::optional<std::string> free_tab_folder;
    std::optional<std::string> default_output_folder;
    std::optional<std::vector<std::string>> file_formats;
    std::optional<std::string> file_name_template;
    std::vector<output::FirmOutputFolder> firm_output_folders;
    std::optional<bool> sign_pdfs;
    std::optional<bool> visible_stamp;
    std::optional<models::AccountingCompanyInfo> accounting_company;
    //! Written as they are, in their order: each family left out the values at its defaults.
    reports::ReportOptions report_options;
    std::optional<std::vector<std::string>> selected_reports;
    std::optional<bool> hide_blocked_firms;
    std::optional<std::int32_t> firm_concurrency;
};

}  // namespace tallyvane::app
