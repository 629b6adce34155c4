#include "app/settings/settings_file_writer.h"

#include <functional>
#include <utility>
#include <vector>

#include "core/common/json_writer.h"
#include "core/common/text.h"
#include "core/models/raport_gestiune_layouts.h"

namespace tallyvane::app {

namespace {

std::string_view ProductName(models::SagaProduct product) {
    return product == models::SagaProduct::PartidaSimpla ? "PartidaSimpla" : "ContabilitateFinanciara";
}

std::string_view BalantaLayoutName(repositories::BalantaLayout layout) {
    switch (layout) {
        case repositories::BalantaLayout::SolduriInitiale: return "SolduriInitiale";
        case repositories::BalantaLayout::SolduriInitialeAn: return "SolduriInitialeAn";
        case repositories::BalantaLayout::SolduriInitialeSumeTotale: return "SolduriInitialeSumeTotale";
        case repositories::BalantaLayout::SumePrecedente: break;
    }
    return "SumePrecedente";
}

std::string_view NirFileLayoutName(models::NirFileLayout layout) {
    switch (layout) {
        case models::NirFileLayout::Combined: return "Combined";
        case models::NirFileLayout::PerGestiune: return "PerGestiune";
        case models::NirFileLayout::Both: break;
    }
    return "Both";
}

//! Indented JSON built member by member. A section is opened lazily, so one whose members are all
//! left out never appears.
class IndentedJson {
public:
    std::string Finish() {
        out_ += "\r\n}";
        return std::move(out_);
    }

    void BeginSection(std::string_view name) {
        pending_section_ = name;
        section_open_ = false;
    }
    void EndSection() {
        if (section_open_) Close('}', 1);
        pending_section_ = {};
        section_open_ = false;
    }

    void String(std::string_view name, std::string_view value) {
        Member(name);
        common::JsonWriter::AppendQuoted(out_, value);
    }
    void Bool(std::string_view name, bool value) {
        Member(name);
        out_ += value ? "true" : "false";
    }
    void Int(std::string_view name, std::int64_t value) {
        Member(name);
        out_ += std::to_string(value);
    }
    void StringArray(std::string_view name, const std::vector<std::string>& values) {
        Member(name);
        Array(values.size(), [&](std::size_t i) { common::JsonWriter::AppendQuoted(out_, values[i]); });
    }
    //! An array of objects; `write_item` writes one object's members with ItemString and friends.
    template <typename Item>
    void ObjectArray(std::string_view name, const std::vector<Item>& items,
                     const std::function<void(const Item&)>& write_item) {
        Member(name);
        Array(items.size(), [&](std::size_t i) {
            out_ += '{';
            item_first_ = true;
            write_item(items[i]);
            Newline(depth_);
            out_ += '}';
        });
    }
    void ItemString(std::string_view name, std::string_view value) {
        ItemMember(name);
        common::JsonWriter::AppendQuoted(out_, value);
    }

private:
    void Newline(int depth) {
        out_ += "\r\n";
        out_.append(static_cast<std::size_t>(depth) * 2, ' ');
    }
    void Close(char bracket, int depth) {
        Newline(depth);
        out_ += bracket;
    }
    void Name(std::string_view name) {
        common::JsonWriter::AppendQuoted(out_, name);
        out_ += ": ";
    }
    void Member(std::string_view name) {
        if (!section_open_) {
            out_ += root_empty_ ? "" : ",";
            root_empty_ = false;
            Newline(1);
            Name(pending_section_);
            out_ += '{';
            section_open_ = true;
            section_empty_ = true;
        }
        if (!section_empty_) out_ += ',';
        section_empty_ = false;
        Newline(2);
        Name(name);
    }
    void ItemMember(std::string_view name) {
        if (!item_first_) out_ += ',';
        item_first_ = false;
        Newline(depth_ + 1);
        Name(name);
    }
    void Array(std::size_t count, const std::function<void(std::size_t)>& write_item) {
        if (count == 0) {
            out_ += "[]";
            return;
        }
        out_ += '[';
        depth_ = 3;
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) out_ += ',';
            Newline(depth_);
            write_item(i);
        }
        Close(']', 2);
    }

    std::string out_ = "{";
    std::string_view pending_section_;
    bool root_empty_ = true;
    bool section_open_ = false;
    bool section_empty_ = true;
    bool item_first_ = true;
    int depth_ = 3;
};

bool HasText(const std::optional<std::string>& value) { return value && !common::IsBlank(*value); }

void WriteSaga(IndentedJson& json, const SettingsFileContent& content) {
    json.BeginSection("Saga");
    json.String("SagaFolder", content.saga_folder);
    json.ObjectArray<connection::SagaInstall>("Installs", content.installs,
                                              [&](const connection::SagaInstall& install) {
                                                  json.ItemString("Path", install.path);
                                                  json.ItemString("Product", ProductName(install.product));
                                              });
    if (content.free_tab_folder) json.String("FreeTabFolder", *content.free_tab_folder);
    json.EndSection();
}

void WriteOutput(IndentedJson& json, const SettingsFileContent& content) {
    json.BeginSection("Output");
    if (HasText(content.default_output_folder)) json.String("DefaultFolder", *content.default_output_folder);
    if (content.file_formats && !content.file_formats->empty()) json.StringArray("FileFormats", *content.file_formats);
    if (HasText(content.file_name_template)) {
        const std::string trimmed = common::Trim(*content.file_name_template);
        if (trimmed != SettingsFileWriter::kDefaultFileNameTemplate) json.String("FileNameTemplate", trimmed);
    }
    if (!content.firm_output_folders.empty()) {
        json.ObjectArray<output::FirmOutputFolder>("FirmFolders", content.firm_output_folders,
                                                   [&](const output::FirmOutputFolder& folder) {
                                                       json.ItemString("Firm", folder.firm_key);
                                                       if (!common::IsBlank(folder.firm_name))
                                                           json.ItemString("Name", folder.firm_name);
                                                       json.ItemString("Folder", folder.folder);
                                                   });
    }
    json.EndSection();
}

void WriteSignature(IndentedJson& json, const SettingsFileContent& content) {
    if (!content.sign_pdfs && !content.visible_stamp) return;
    json.BeginSection("Signature");
    json.Bool("SignPdfs", content.sign_pdfs.value_or(false));
    json.Bool("VisibleStamp", content.visible_stamp.value_or(false));
    json.EndSection();
}

void WriteAccountingCompany(IndentedJson& json, const SettingsFileContent& content) {
    if (!content.accounting_company) return;
    const auto& office = *content.accounting_company;
    // The override flag alone does not keep the section: without a name it has nothing to override with.
    if (office.IsEmpty() && common::IsBlank(office.accountant_name) && !office.HasBranding()) return;
    json.BeginSection("AccountingCompany");
    const auto text = [&json](std::string_view name, const std::string& value) {
        if (!common::IsBlank(value)) json.String(name, common::Trim(value));
    };
    text("Name", office.name);
    text("Cif", office.cif);
    text("RegistryNumber", office.registry_number);
    text("Address", office.address);
    text("Phone", office.phone);
    text("Email", office.email);
    text("AccountantName", office.accountant_name);
    if (office.accountant_name_overrides_saga) json.Bool("AccountantNameOverridesSaga", true);
    text("LogoDataUri", office.logo_data_uri);
    text("AccentColor", office.accent_color);
    text("InkColor", office.ink_color);
    text("HighlightColor", office.highlight_color);
    json.EndSection();
}

void WriteReports(IndentedJson& json, const SettingsFileContent& content) {
    json.BeginSection("Reports");
    if (content.balanta_layout && *content.balanta_layout != repositories::BalantaLayout::SumePrecedente) {
        json.String("BalantaLayout", BalantaLayoutName(*content.balanta_layout));
    }
    if (content.nir_files && *content.nir_files != models::NirFileLayout::Both) {
        json.String("NirFiles", NirFileLayoutName(*content.nir_files));
    }
    if (content.skip_empty_registers == false) json.Bool("SkipEmptyRegisters", false);
    if (content.gestiune_layout && *content.gestiune_layout != models::RaportGestiuneLayout::Sinteza) {
        json.String("GestiuneLayout", models::RaportGestiuneLayouts::ToConfigValue(*content.gestiune_layout));
    }
    if (content.include_off_balance_sheet == false) json.Bool("IncludeOffBalanceSheet", false);
    if (content.skip_empty_payroll == false) json.Bool("SkipEmptyPayroll", false);
    if (content.op_first_number && *content.op_first_number != 1) json.Int("OpFirstNumber", *content.op_first_number);
    if (content.activity_session_gap_minutes != 30) {
        json.Int("ActivitySessionGapMinutes", content.activity_session_gap_minutes);
    }
    if (content.selected_reports && !content.selected_reports->empty()) {
        json.StringArray("Selected", *content.selected_reports);
    }
    json.EndSection();
}

}  // namespace

std::string SettingsFileWriter::Serialize(const SettingsFileContent& content) {
    IndentedJson json;
    WriteSaga(json, content);
    WriteOutput(json, content);
    WriteSignature(json, content);
    WriteAccountingCompany(json, content);
    WriteReports(json, content);
    if (content.hide_blocked_firms == false) {
        json.BeginSection("Firms");
        json.Bool("HideBlocked", false);
        json.EndSection();
    }
    if (content.firm_concurrency) {
        json.BeginSection("Run");
        json.Int("FirmConcurrency", *content.firm_concurrency);
        json.EndSection();
    }
    return json.Finish();
}

}  // namespace tallyvane::app
