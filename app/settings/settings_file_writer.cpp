#include "app/settings/settings_file_writer.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

#include "app/settings/raw_json_members.h"
#include "core/common/json_writer.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/config/configuration_data.h"
#include "core/config/machine_settings_filter.h"
#include "core/output/files/output_options.h"

namespace tallyvane::app {

namespace {

std::string_view ProductName(models::SagaProduct product) {
    return product == models::SagaProduct::PartidaSimpla ? "PartidaSimpla" : "ContabilitateFinanciara";
}

using MemberSource = SettingsFileWriter::MemberSource;

//! One object of the file (a section, or the root): its members in order, each with what writes
//! its value. A section whose members are all left out is not written.
class Section {
public:
    //! Whether the writer owns a member of the replaced file by the kind of its value.
    using ManagedValue = bool (*)(std::string_view raw);

    //! `managed`: the members this writer owns in the section, whether it writes them this time or
    //! leaves them out, named or (`managed_value`) by their value; the replaced file's other members
    //! are kept. `sources` (may be null) says where each owned member comes from.
    explicit Section(std::string_view name, std::initializer_list<std::string_view> managed = {},
                     ManagedValue managed_value = nullptr, const SettingsFileWriter::MemberSources* sources = nullptr)
        : name_(name), managed_(managed), managed_value_(managed_value), sources_(sources) {}

    const std::string& Name() const { return name_; }
    bool Empty() const { return members_.empty(); }

    //! A member from the content, unless it is to come from the replaced file.
    void Add(std::string_view name, std::function<void(common::JsonWriter&)> value) {
        const MemberSource source = Source(name);
        if (source == MemberSource::kContent || source == MemberSource::kContentAlways) Push(name, std::move(value));
    }
    //! A member the content holds at its default, which is written only where the file is to keep
    //! the member whatever its value.
    void AddDefault(std::string_view name, std::function<void(common::JsonWriter&)> value) {
        if (Source(name) == MemberSource::kContentAlways) Push(name, std::move(value));
    }
    static std::function<void(common::JsonWriter&)> StringValue(std::string value) {
        return [value = std::move(value)](common::JsonWriter& json) { json.String(value); };
    }
    static std::function<void(common::JsonWriter&)> BoolValue(bool value) {
        return [value](common::JsonWriter& json) { json.Bool(value); };
    }
    static std::function<void(common::JsonWriter&)> StringsValue(std::vector<std::string> values) {
        return [values = std::move(values)](common::JsonWriter& json) {
            json.BeginArray();
            for (const auto& value : values) json.String(value);
            json.EndArray();
        };
    }
    void AddString(std::string_view name, std::string value) { Add(name, StringValue(std::move(value))); }
    void AddBool(std::string_view name, bool value) { Add(name, BoolValue(value)); }
    void AddInt(std::string_view name, std::int64_t value) {
        Add(name, [value](common::JsonWriter& json) { json.Int(value); });
    }
    void AddStrings(std::string_view name, std::vector<std::string> values) {
        Add(name, StringsValue(std::move(values)));
    }
    void AddSection(Section section) {
        const std::string name = section.Name();
        Keep(name, [section = std::move(section)](common::JsonWriter& json) { section.WriteValue(json); });
    }
    //! A member of the replaced file, its value written back as the file had it. Replaces a member
    //! of the same name kept before (the last of a name counts, as for every reader).
    void AddKept(std::string_view name, std::string_view raw) {
        // RawNumber writes its text as it is, which is what a value taken over unread needs.
        Keep(name, [raw = std::string(raw)](common::JsonWriter& json) { json.RawNumber(raw); });
    }
    //! Takes over the members of the replaced file's section that this writer does not manage, and
    //! those it is to take from that file.
    void KeepUnmanaged(const std::vector<RawJsonMember>& members) {
        for (const auto& member : members) {
            if (!Manages(member)) AddKept(member.name, member.value);
        }
    }

    void WriteTo(common::JsonWriter& json) const {
        if (members_.empty()) return;
        json.Name(name_);
        WriteValue(json);
    }
    void WriteValue(common::JsonWriter& json) const {
        json.BeginObject();
        for (const auto& [name, value] : members_) {
            json.Name(name);
            value(json);
        }
        json.EndObject();
    }

private:
    MemberSource Source(std::string_view member) const {
        return sources_ != nullptr && *sources_ ? (*sources_)(name_, member) : MemberSource::kContent;
    }
    bool Manages(const RawJsonMember& member) const {
        if (Source(member.name) == MemberSource::kReplaced) return false;
        if (managed_value_ && managed_value_(member.value)) return true;
        return std::any_of(managed_.begin(), managed_.end(), [&member](std::string_view managed) {
            return common::EqualsOrdinalIgnoreCase(managed, member.name);
        });
    }
    void Push(std::string_view name, std::function<void(common::JsonWriter&)> value) {
        members_.emplace_back(std::string(name), std::move(value));
    }
    void Keep(std::string_view name, std::function<void(common::JsonWriter&)> value) {
        std::erase_if(members_,
                      [name](const auto& member) { return common::EqualsOrdinalIgnoreCase(member.first, name); });
        Push(name, std::move(value));
    }

    std::string name_;
    std::vector<std::string_view> managed_;
    ManagedValue managed_value_;
    const SettingsFileWriter::MemberSources* sources_;
    std::vector<std::pair<std::string, std::function<void(common::JsonWriter&)>>> members_;
};

//! The member of "Reports" that holds the ticked reports, beside the reports' options.
constexpr std::string_view kSelectedReports = "Selected";

//! Whether the settings read a member of "Reports" with this value into the reports' options: a
//! flag, a whole number or a text. The options bag then says all there is of it.
bool ReadsAsReportOption(std::string_view raw) {
    if (raw == "true" || raw == "false" || raw.starts_with('"')) return true;
    const std::string_view digits = raw.starts_with('-') ? raw.substr(1) : raw;
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool HasText(const std::optional<std::string>& value) { return value && !common::IsBlank(*value); }

using Sources = const SettingsFileWriter::MemberSources*;

Section Saga(const SettingsFileContent& content, Sources sources) {
    Section saga("Saga", {"SagaFolder", "Installs", "FreeTabFolder"}, nullptr, sources);
    saga.AddString("SagaFolder", content.saga_folder);
    saga.Add("Installs", [&content](common::JsonWriter& json) {
        json.BeginArray();
        for (const auto& install : content.installs) {
            json.BeginObject();
            json.Name("Path");
            json.String(install.path);
            // Without a product the installation is asked for it at the next start.
            if (install.product) {
                json.Name("Product");
                json.String(ProductName(*install.product));
            }
            json.EndObject();
        }
        json.EndArray();
    });
    if (content.free_tab_folder) {
        saga.AddString("FreeTabFolder", *content.free_tab_folder);
    } else {
        saga.AddDefault("FreeTabFolder", Section::StringValue(""));
    }
    return saga;
}

Section Output(const SettingsFileContent& content, Sources sources) {
    Section output("Output", {"DefaultFolder", "FileFormats", "FileNameTemplate", "FirmFolders"}, nullptr, sources);
    if (HasText(content.default_output_folder)) {
        output.AddString("DefaultFolder", *content.default_output_folder);
    } else {
        output.AddDefault("DefaultFolder", Section::StringValue(""));
    }
    if (content.file_formats && !content.file_formats->empty()) {
        output.AddStrings("FileFormats", *content.file_formats);
    } else {
        output.AddDefault("FileFormats", Section::StringsValue(output::OutputOptions{}.file_formats));
    }
    std::string file_name_template =
        HasText(content.file_name_template) ? common::Trim(*content.file_name_template) : std::string();
    if (!file_name_template.empty() && file_name_template != SettingsFileWriter::kDefaultFileNameTemplate) {
        output.AddString("FileNameTemplate", std::move(file_name_template));
    } else {
        output.AddDefault("FileNameTemplate",
                          Section::StringValue(std::string(SettingsFileWriter::kDefaultFileNameTemplate)));
    }
    const auto firm_folders = [&content](common::JsonWriter& json) {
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
    };
    if (!content.firm_output_folders.empty()) {
        output.Add("FirmFolders", firm_folders);
    } else {
        output.AddDefault("FirmFolders", firm_folders);
    }
    return output;
}

Section Signature(const SettingsFileContent& content, Sources sources) {
    Section signature("Signature", {"SignPdfs", "VisibleStamp"}, nullptr, sources);
    if (!content.sign_pdfs && !content.visible_stamp) {
        signature.AddDefault("SignPdfs", Section::BoolValue(false));
        signature.AddDefault("VisibleStamp", Section::BoolValue(false));
        return signature;
    }
    signature.AddBool("SignPdfs", content.sign_pdfs.value_or(false));
    signature.AddBool("VisibleStamp", content.visible_stamp.value_or(false));
    return signature;
}

Section AccountingCompany(const SettingsFileContent& content, Sources sources) {
    Section section("AccountingCompany",
                    {"Name", "Cif", "RegistryNumber", "Address", "Phone", "Email", "AccountantName",
                     "AccountantNameOverridesSaga", "LogoDataUri", "AccentColor", "InkColor", "HighlightColor"},
                    nullptr, sources);
    const models::AccountingCompanyInfo office = content.accounting_company.value_or(models::AccountingCompanyInfo{});
    // The override flag alone does not keep the section: without a name it has nothing to override with.
    const bool written = content.accounting_company &&
                         (!office.IsEmpty() || !common::IsBlank(office.accountant_name) || office.HasBranding());
    const auto text = [&section, written](std::string_view name, const std::string& value) {
        if (written && !common::IsBlank(value)) {
            section.AddString(name, common::Trim(value));
        } else {
            section.AddDefault(name, Section::StringValue(""));
        }
    };
    text("Name", office.name);
    text("Cif", office.cif);
    text("RegistryNumber", office.registry_number);
    text("Address", office.address);
    text("Phone", office.phone);
    text("Email", office.email);
    text("AccountantName", office.accountant_name);
    if (written && office.accountant_name_overrides_saga) {
        section.AddBool("AccountantNameOverridesSaga", true);
    } else {
        section.AddDefault("AccountantNameOverridesSaga", Section::BoolValue(false));
    }
    text("LogoDataUri", office.logo_data_uri);
    text("AccentColor", office.accent_color);
    text("InkColor", office.ink_color);
    text("HighlightColor", office.highlight_color);
    return section;
}

Section Reports(const SettingsFileContent& content, Sources sources) {
    // The options bag holds every member of the section that reads as an option; the others (and
    // the report list, written below) are kept as the file has them. An option at its default is
    // not in the bag, and its default is its family's to know: it has no form here.
    Section reports("Reports", {kSelectedReports}, ReadsAsReportOption, sources);
    for (const auto& [name, value] : content.report_options.Entries()) {
        if (name == kSelectedReports) continue;  // the report list's own member, written below
        if (const bool* flag = std::get_if<bool>(&value)) reports.AddBool(name, *flag);
        if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) reports.AddInt(name, *number);
        if (const std::string* text = std::get_if<std::string>(&value)) reports.AddString(name, *text);
    }
    if (content.selected_reports && !content.selected_reports->empty()) {
        reports.AddStrings(kSelectedReports, *content.selected_reports);
    } else {
        // An empty list reads as none: the reports ticked by default.
        reports.AddDefault(kSelectedReports, Section::StringsValue({}));
    }
    return reports;
}

std::vector<Section> Sections(const SettingsFileContent& content, Sources sources) {
    Section firms("Firms", {"HideBlocked"}, nullptr, sources);
    if (content.hide_blocked_firms == false) {
        firms.AddBool("HideBlocked", false);
    } else {
        firms.AddDefault("HideBlocked", Section::BoolValue(true));
    }
    Section run("Run", {"FirmConcurrency"}, nullptr, sources);
    if (content.firm_concurrency) run.AddInt("FirmConcurrency", *content.firm_concurrency);
    std::vector<Section> sections;
    sections.push_back(Saga(content, sources));
    sections.push_back(Output(content, sources));
    sections.push_back(Signature(content, sources));
    sections.push_back(AccountingCompany(content, sources));
    sections.push_back(Reports(content, sources));
    sections.push_back(std::move(firms));
    sections.push_back(std::move(run));
    return sections;
}

std::string Write(const Section& root) {
    std::string text;
    common::JsonWriter json(text, common::JsonWriter::Layout::kIndented);
    root.WriteValue(json);
    return text;
}

//! The members of `members` under `path` that a user may set for everyone, added to `into`.
void AddShared(Section& into, const std::string& path, const std::vector<RawJsonMember>& members) {
    for (const auto& member : members) {
        const std::string key = path.empty() ? member.name : path + config::kKeyDelimiter + member.name;
        if (config::MachineSettingsFilter::IsUserSettable(key)) {
            into.AddKept(member.name, member.value);
        } else if (member.IsObject()) {
            Section inner(member.name);
            AddShared(inner, key, RawJsonMembers::Split(member.value).value_or(std::vector<RawJsonMember>{}));
            if (!inner.Empty()) into.AddSection(std::move(inner));
        }
    }
}

}  // namespace

std::string SettingsFileWriter::Serialize(const SettingsFileContent& content) { return Serialize(content, {}); }

std::string SettingsFileWriter::Serialize(const SettingsFileContent& content, std::string_view replaced,
                                          const MemberSources& sources) {
    std::vector<Section> sections = Sections(content, &sources);
    std::vector<RawJsonMember> others;
    if (!common::IsBlank(replaced)) {
        const auto members = RawJsonMembers::Split(replaced);
        if (!members) throw std::invalid_argument("The settings file to replace is not one JSON object.");
        for (const auto& member : *members) {
            const auto known = std::find_if(sections.begin(), sections.end(), [&member](const Section& section) {
                return common::EqualsOrdinalIgnoreCase(section.Name(), member.name);
            });
            if (known == sections.end()) {
                others.push_back(member);
            } else if (member.IsObject()) {
                // A known section of another kind than an object holds nothing a reader takes: it goes.
                known->KeepUnmanaged(RawJsonMembers::Split(member.value).value_or(std::vector<RawJsonMember>{}));
            }
        }
    }
    Section root("");
    for (Section& section : sections) {
        if (!section.Empty()) root.AddSection(std::move(section));
    }
    // Sections no window edits come after the known ones, in the order the file had them.
    for (const auto& member : others) root.AddKept(member.name, member.value);
    return Write(root);
}

std::optional<std::string> SettingsFileWriter::SharedPart(std::string_view text) {
    const auto members = RawJsonMembers::Split(text);
    if (!members) return std::nullopt;
    Section root("");
    AddShared(root, "", *members);
    if (root.Empty()) return std::nullopt;
    return Write(root);
}

}  // namespace tallyvane::app
