#include "app/settings/settings_file_writer.h"

#include <functional>
#include <utility>
#include <variant>
#include <vector>

#include "core/common/json_writer.h"
#include "core/common/text.h"

namespace tallyvane::app {

namespace {

std::string_view ProductName(models::SagaProduct product) {
    return product == models::SagaProduct::PartidaSimpla ? "PartidaSimpla" : "ContabilitateFinanciara";
}

//! One section of the file: its members in order, each with what writes its value. A section
//! whose members are all left out is not written.
class Section {
public:
    explicit Section(std::string_view name) : name_(name) {}

    void Add(std::string_view name, std::function<void(common::JsonWriter&)> value) {
        members_.emplace_back(name, std::move(value));
    }
    void AddString(std::string_view name, std::string value) {
        Add(name, [value = std::move(value)](common::JsonWriter& json) { json.String(value); });
    }
    void AddBool(std::string_view name, bool value) {
        Add(name, [value](common::JsonWriter& json) { json.Bool(value); });
    }
    void AddInt(std::string_view name, std::int64_t value) {
        Add(name, [value](common::JsonWriter& json) { json.Int(value); });
    }
    void AddStrings(std::string_view name, std::vector<std::string> values) {
        Add(name, [values = std::move(values)](common::JsonWriter& json) {
            json.BeginArray();
            for (const auto& value : values) json.String(value);
            json.EndArray();
        });
    }

    void WriteTo(common::JsonWriter& json) const {
        if (members_.empty()) return;
        json.Name(name_);
        json.BeginObject();
        for (const auto& [name, value] : members_) {
            json.Name(name);
            value(json);
        }
        json.EndObject();
    }

private:
    std::string_view name_;
    std::vector<std::pair<std::string_view, std::function<void(common::JsonWriter&)>>> members_;
};

//! The member of "Reports" that holds the ticked reports, beside the reports' options.
constexpr std::string_view kSelectedReports = "Selected";

bool HasText(const std::optional<std::string>& value) { return value && !common::IsBlank(*value); }

Section Saga(const SettingsFileContent& content) {
    Section saga("Saga");
    saga.AddString("SagaFolder", content.saga_folder);
    saga.Add("Installs", [&content](common::JsonWriter& json) {
        json.BeginArray();
        for (const auto& install : content.installs) {
            json.BeginObject();
            json.Name("Path");
            json.String(install.path);
            json.Name("Product");
            json.String(ProductName(install.product));
            json.EndObject();
        }
        json.EndArray();
    });
    if (content.free_tab_folder) saga.AddString("FreeTabFolder", *content.free_tab_folder);
    return saga;
}

Section Output(const SettingsFileContent& content) {
    Section output("Output");
    if (HasText(content.default_output_folder)) output.AddString("DefaultFolder", *content.default_output_folder);
    if (content.file_formats && !content.file_formats->empty()) output.AddStrings("FileFormats", *content.file_formats);
    if (HasText(content.file_name_template)) {
        std::string trimmed = common::Trim(*content.file_name_template);
        if (trimmed != SettingsFileWriter::kDefaultFileNameTemplate) output.AddString("FileNameTemplate", trimmed);
    }
    if (!content.firm_output_folders.empty()) {
        output.Add("FirmFolders", [&content](common::JsonWriter& json) {
            json.BeginArray();
            for (const auto& folder : content.firm_output_folders) {
                json.BeginObject();
                json.Name("Firm");
                json.String(folder.firm_key);
                if (!common::IsBlank(folder.firm_name)) {
                    json.Name("Name");
                    json.String(folder.firm_name);
                }
                json.Name("Folder");
                json.String(folder.folder);
                json.EndObject();
            }
            json.EndArray();
        });
    }
    return output;
}

Section Signature(const SettingsFileContent& content) {
    Section signature("Signature");
    if (!content.sign_pdfs && !content.visible_stamp) return signature;
    signature.AddBool("SignPdfs", content.sign_pdfs.value_or(false));
    signature.AddBool("VisibleStamp", content.visible_stamp.value_or(false));
    return signature;
}

Section AccountingCompany(const SettingsFileContent& content) {
    Section section("AccountingCompany");
    if (!content.accounting_company) return section;
    const auto& office = *content.accounting_company;
    // The override flag alone does not keep the section: without a name it has nothing to override with.
    if (office.IsEmpty() && common::IsBlank(office.accountant_name) && !office.HasBranding()) return section;
    const auto text = [&section](std::string_view name, const std::string& value) {
        if (!common::IsBlank(value)) section.AddString(name, common::Trim(value));
    };
    text("Name", office.name);
    text("Cif", office.cif);
    text("RegistryNumber", office.registry_number);
    text("Address", office.address);
    text("Phone", office.phone);
    text("Email", office.email);
    text("AccountantName", office.accountant_name);
    if (office.accountant_name_overrides_saga) section.AddBool("AccountantNameOverridesSaga", true);
    text("LogoDataUri", office.logo_data_uri);
    text("AccentColor", office.accent_color);
    text("InkColor", office.ink_color);
    text("HighlightColor", office.highlight_color);
    return section;
}

Section Reports(const SettingsFileContent& content) {
    Section reports("Reports");
    for (const auto& [name, value] : content.report_options.Entries()) {
        if (name == kSelectedReports) continue;  // the report list's own member, written below
        if (const bool* flag = std::get_if<bool>(&value)) reports.AddBool(name, *flag);
        if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) reports.AddInt(name, *number);
        if (const std::string* text = std::get_if<std::string>(&value)) reports.AddString(name, *text);
    }
    if (content.selected_reports && !content.selected_reports->empty()) {
        reports.AddStrings(kSelectedReports, *content.selected_reports);
    }
    return reports;
}

}  // namespace

std::string SettingsFileWriter::Serialize(const SettingsFileContent& content) {
    Section firms("Firms");
    if (content.hide_blocked_firms == false) firms.AddBool("HideBlocked", false);
    Section run("Run");
    if (content.firm_concurrency) run.AddInt("FirmConcurrency", *content.firm_concurrency);

    std::string text;
    common::JsonWriter json(text, common::JsonWriter::Layout::kIndented);
    json.BeginObject();
    for (const Section& section : {Saga(content), Output(content), Signature(content), AccountingCompany(content),
                                   Reports(content), firms, run}) {
        section.WriteTo(json);
    }
    json.EndObject();
    return text;
}

}  // namespace tallyvane::app
