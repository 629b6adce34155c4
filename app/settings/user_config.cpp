#include "app/settings/user_config.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "app/settings/machine_store.h"
#include "app/settings/settings_file_refused_exception.h"
#include "app/settings/settings_file_writer.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/config/app_configuration.h"
#include "core/config/configuration_builder.h"
#include "core/config/machine_settings_file.h"
#include "core/connection/saga_installs.h"
#include "core/models/saga_products.h"
#include "core/output/files/firm_output_folders.h"
#include "core/run/run_options.h"
#include "platform/known_folders.h"
#include "platform/safe_file.h"

namespace tallyvane::app {

namespace fs = std::filesystem;
//! Ordered: the report options keep the order the file gives them.
using Json = nlohmann::ordered_json;

namespace {

constexpr int kMaxDepth = 64;

//! The document of a copy as a rewrite keeps it, by its JSON kinds: no comments, no trailing commas,
//! at most 64 levels, valid UTF-8. None for any failure. A root that is not an object counts as a
//! failure. Only the writer reads so; every reader reads a file as the program's settings do.
std::optional<Json> ParseStrict(std::string_view text) {
    try {
        const Json::parser_callback_t depth_check = [](int depth, Json::parse_event_t event, Json&) {
            if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
                depth >= kMaxDepth) {
                throw std::runtime_error("nesting too deep");
            }
            return true;
        };
        Json root = Json::parse(text, depth_check, true, false);
        if (!root.is_object()) return std::nullopt;
        return root;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

//! The non-blank strings of an array, trimmed when asked; none when no item qualifies.
std::optional<std::vector<std::string>> TextList(const Json* value, bool trim) {
    if (value == nullptr || !value->is_array()) return std::nullopt;
    std::vector<std::string> items;
    for (const auto& item : *value) {
        if (!item.is_string()) continue;
        const auto& text = item.get_ref<const std::string&>();
        if (common::IsBlank(text)) continue;
        items.push_back(trim ? common::Trim(text) : text);
    }
    if (items.empty()) return std::nullopt;
    return items;
}

bool IsBlankText(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

//! Whether two strictly written documents hold the same values, whatever their layout and order.
bool SameDocument(std::string_view a, std::string_view b) {
    try {
        return nlohmann::json::parse(a) == nlohmann::json::parse(b);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

UserConfig::Paths UserConfig::DefaultPaths() {
    return PathsFor({platform::KnownFolders::ProgramFolder(), MachineStore::Folder(),
                     platform::KnownFolders::UserDataFolder() / "appsettings.json"});
}

UserConfig::Paths UserConfig::PathsFor(const config::AppConfigurationPaths& paths) {
    return Paths{
        .machine_file = paths.machine_folder / "appsettings.json",
        .user_file = paths.user_settings_file,
        .fixed_files = {paths.install_folder / "appsettings.json", paths.install_folder / "appsettings.Local.json"},
        .environment = true};
}

UserConfig& UserConfig::Default() {
    static UserConfig config(DefaultPaths(), common::GetLogger("Tallyvane.App.UserConfig"));
    return config;
}

UserConfig::UserConfig(Paths paths, common::Logger logger, MachineFirstStore::EnsureFolder ensure_folder)
    : store_(
          std::move(paths.machine_file), std::move(paths.user_file), logger, true, std::move(ensure_folder),
          // A machine-wide copy left with nothing to share holds nothing: the change that emptied
          // it is the office's, not this account's alone.
          [](std::string_view text) { return SettingsFileWriter::SharedPart(text).value_or("{}"); },
          MachineFirstStore::Lift::kNever),
      fixed_files_(std::move(paths.fixed_files)),
      environment_(paths.environment),
      logger_(logger ? std::move(logger) : common::NullLogger()) {}

std::vector<fs::path> UserConfig::LayeredReadPaths() const {
    std::vector<fs::path> paths;
    if (store_.MachinePath()) paths.push_back(*store_.MachinePath());
    paths.push_back(store_.UserPath());
    return paths;
}

namespace {

//! Which layers a read takes: the files no window writes, the two copies, the TALLYVANE_ variables.
enum Scope : unsigned { kFixed = 1, kCopies = 2, kEnvironment = 4, kAll = kFixed | kCopies | kEnvironment };

//! What a store reads beside its copies.
struct Layers {
    MachineFirstStore& store;
    const std::vector<fs::path>& fixed_files;
    bool environment;
};

//! The files no window writes, layered with the settings' own rules; empty for none or for a file
//! that cannot be used (the program then does not start, and says why).
config::ConfigurationSection FixedSettings(const Layers& layers) {
    try {
        config::ConfigurationBuilder builder;
        for (const auto& file : layers.fixed_files) builder.AddJsonFile(file);
        return builder.Build();
    } catch (const std::exception&) {
        return {};
    }
}

config::ConfigurationSection EnvironmentSettings(const Layers& layers) {
    if (!layers.environment) return {};
    config::ConfigurationBuilder builder;
    builder.AddEnvironmentVariables(config::AppConfiguration::kEnvironmentPrefix);
    return builder.Build();
}

//! The machine-wide copy as the program's settings take it: kept to the keys a user may set for
//! everyone, and left out when it does not parse. Throws for one that cannot be read.
void AddMachineCopy(config::ConfigurationBuilder& builder, const Layers& layers) {
    if (layers.store.MachinePath()) {
        builder.AddData(config::MachineSettingsFile::Read(*layers.store.MachinePath()).data);
    }
}

//! The user's own copy as the program's settings take it. Throws for one that cannot be used.
void AddOwnCopy(config::ConfigurationBuilder& builder, const Layers& layers) {
    builder.AddJsonFile(layers.store.UserPath());
}

using CopyReader = void (*)(config::ConfigurationBuilder&, const Layers&);

//! One copy as a layer, read as the program's settings read it (the one parse of every settings
//! file: comments, trailing commas, names in any letter case); empty for a copy that is missing or
//! cannot be used (the program's start says why).
config::ConfigurationSection CopySettings(const Layers& layers, CopyReader add) {
    try {
        config::ConfigurationBuilder builder;
        add(builder, layers);
        return builder.Build();
    } catch (const std::exception&) {
        return {};
    }
}

//! The layers of `scope` with the settings' own rules; the machine-wide copy kept to the keys a user
//! may set for everyone. Throws for an unusable copy.
config::ConfigurationSection LayeredSettings(const Layers& layers, unsigned scope) {
    config::ConfigurationBuilder builder;
    if ((scope & kFixed) != 0) {
        for (const auto& file : layers.fixed_files) {
            try {
                builder.AddJsonFile(file);
            } catch (const std::exception&) {
                // Left out as the document of the per-key readers leaves it out.
            }
        }
    }
    if ((scope & kCopies) != 0) {
        AddMachineCopy(builder, layers);
        AddOwnCopy(builder, layers);
    }
    if ((scope & kEnvironment) != 0 && layers.environment) {
        builder.AddEnvironmentVariables(config::AppConfiguration::kEnvironmentPrefix);
    }
    return builder.Build();
}

//! The two copies as a rewrite replaces them, each read strictly, as JSON kinds: none for a copy
//! that is missing or cannot be read so. The machine-wide copy only while the store uses it.
struct Copies {
    std::optional<Json> machine;
    std::optional<Json> own;
};

Copies ReadCopies(MachineFirstStore& store) {
    Copies copies;
    try {
        if (store.ReadPath() != store.UserPath()) {
            if (const auto text = store.ReadText()) copies.machine = ParseStrict(*text);
        }
    } catch (const std::exception&) {
        // A machine-wide copy that cannot be read is left out as the layered settings leave it out.
    }
    try {
        if (const auto text = platform::SafeFile::Read(store.UserPath(), platform::LinkPolicy::Follow)) {
            copies.own = ParseStrict(*text);
        }
    } catch (const std::exception&) {
    }
    return copies;
}

//! The known sections as the readers spell them: a file may spell them otherwise.
constexpr std::string_view kSections[] = {"Saga",    "Output", "Signature", "AccountingCompany",
                                          "Reports", "Firms",  "Run"};

std::string MemberKey(std::string_view section, std::string_view member) {
    return common::ToLowerInvariant(section) + ":" + common::ToLowerInvariant(member);
}

//! A layer as a document: sections and members as objects, a list (children keyed 0, 1, 2 ...) as
//! an array, every value as its text.
Json AsDocument(const config::ConfigurationSection& section) {
    const auto children = section.GetChildren();
    if (children.empty()) return section.Value() ? Json(*section.Value()) : Json::object();
    bool listed = true;
    for (std::size_t i = 0; i < children.size() && listed; ++i) listed = children[i].Key() == std::to_string(i);
    Json document = listed ? Json::array() : Json::object();
    for (const auto& child : children) {
        if (listed) {
            document.push_back(AsDocument(child));
        } else {
            document[child.Key()] = AsDocument(child);
        }
    }
    return document;
}

template <typename Object>
auto FindIgnoringCase(Object& object, std::string_view name) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (common::EqualsOrdinalIgnoreCase(it.key(), name)) return it;
    }
    return object.end();
}

//! The settings the per-key readers read: every layer of a scope over the ones below it, member by
//! member inside each section (a list is one member: a higher layer's replaces a lower one's whole).
//! Every layer is read as the program's settings read it, so its values are texts and its names
//! match in any letter case.
struct Document {
    Json root = Json::object();

    //! `layer` over what is there, a section's members one by one.
    void Add(const config::ConfigurationSection& layer) {
        const Json document = AsDocument(layer);
        if (!document.is_object()) return;
        for (const auto& [name, value] : document.items()) {
            if (!value.is_object()) continue;  // no reader takes a value outside a section
            auto section = FindIgnoringCase(root, name);
            if (section == root.end() || !section->is_object()) {
                std::string spelled = name;
                for (const auto known : kSections) {
                    if (common::EqualsOrdinalIgnoreCase(known, name)) spelled = known;
                }
                root[spelled] = Json::object();
                section = root.find(spelled);
            }
            for (const auto& [member, member_value] : value.items()) {
                const auto found = FindIgnoringCase(*section, member);
                (*section)[found == section->end() ? member : found.key()] = member_value;
            }
        }
    }
};

Document ReadDocument(const Layers& layers, unsigned scope) {
    Document document;
    if ((scope & kFixed) != 0) document.Add(FixedSettings(layers));
    if ((scope & kCopies) != 0) {
        for (const auto add : {AddMachineCopy, AddOwnCopy}) document.Add(CopySettings(layers, add));
    }
    if ((scope & kEnvironment) != 0) document.Add(EnvironmentSettings(layers));
    return document;
}

//! A member of a section of the root, names matched without regard to letter case; null when the
//! section or the member is missing or the section is not an object.
const Json* Lookup(const Document& document, std::string_view section, std::string_view key) {
    const auto found_section = FindIgnoringCase(document.root, section);
    if (found_section == document.root.end() || !found_section->is_object()) return nullptr;
    const auto found = FindIgnoringCase(*found_section, key);
    return found == found_section->end() ? nullptr : &*found;
}

std::optional<std::string> Text(const Json* value) {
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

//! A flag: "true" or "false" in any letter case, as the settings write JSON true and false.
std::optional<bool> FlagText(const std::string& text) {
    const std::string lower = common::ToLowerInvariant(common::Trim(text));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

std::optional<bool> Flag(const Json* value) {
    const auto text = Text(value);
    return text ? FlagText(*text) : std::nullopt;
}

//! A whole number written as one, none when the text is not one.
std::optional<std::int64_t> NumberText(const std::string& value) {
    const std::string text = common::Trim(value);
    if (text.empty()) return std::nullopt;
    std::int64_t number = 0;
    const char* begin = text.data() + (text.front() == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::optional<std::int32_t> WholeNumber(const Json* value) {
    const auto text = Text(value);
    const auto number = text ? NumberText(*text) : std::nullopt;
    if (!number || *number < INT32_MIN || *number > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

//! The saved installations of a Saga section, each with its product only when the section states it
//! for that root.
std::vector<SavedInstall> SavedInstallsOf(const config::ConfigurationSection& saga) {
    // The roots whose product an entry of the list states, first entry first.
    std::vector<connection::SagaInstall> stated;
    for (const auto& child : saga.GetSection("Installs").GetChildren()) {
        const std::string path = common::Trim(child["Path"].value_or(""));
        const auto product = child["Product"];
        if (path.empty() || !product || common::IsBlank(*product)) continue;
        stated.push_back({path, models::SagaProducts::Parse(*product)});
    }
    std::vector<SavedInstall> saved;
    for (const auto& install : connection::SagaInstalls::ReadFrom(saga)) {
        const auto found = std::find_if(stated.begin(), stated.end(), [&install](const auto& entry) {
            return connection::SagaInstalls::SameRoot(entry.path, install.path);
        });
        saved.push_back({install.path, found == stated.end() ? std::nullopt : std::optional(found->product)});
    }
    return saved;
}

//! Each member of each section of a document by MemberKey, with its value; of a name given twice
//! the last counts.
std::map<std::string, Json> MembersOf(const std::optional<Json>& document) {
    std::map<std::string, Json> members;
    if (!document) return members;
    for (const auto& [section, value] : document->items()) {
        if (!value.is_object()) continue;
        for (const auto& [member, member_value] : value.items()) {
            members[MemberKey(section, member)] = member_value;
        }
    }
    return members;
}

//! What the writer would write of `content` alone, member by member.
std::map<std::string, Json> WrittenMembers(const SettingsFileContent& content) {
    return MembersOf(ParseStrict(SettingsFileWriter::Serialize(content)));
}

//! The members a layer read as text sets: MemberKey of each.
std::set<std::string> SetMembers(const config::ConfigurationSection& layer) {
    std::set<std::string> members;
    for (const auto& section : layer.GetChildren()) {
        for (const auto& member : section.GetChildren()) members.insert(MemberKey(section.Key(), member.Key()));
    }
    return members;
}

//! What a layer that no window writes gives one rewrite: the members it sets, as the writer would
//! write the values it gives them.
struct Inherited {
    std::set<std::string> set;
    std::map<std::string, Json> written;
};

//! The output folder is each account's: a save puts it in the account's own copy alone, and the
//! machine-wide copy keeps the office's, which only its administrator writes there.
bool IsAccountsOwn(const std::string& key) { return key == MemberKey("Output", "DefaultFolder"); }

//! The members whose written value (or absence) differs between two contents: what a save changes.
std::set<std::string> ChangedMembers(const std::map<std::string, Json>& before,
                                     const std::map<std::string, Json>& after) {
    std::set<std::string> changed;
    for (const auto& [key, value] : before) {
        const auto found = after.find(key);
        if (found == after.end() || found->second != value) changed.insert(key);
    }
    for (const auto& [key, value] : after) {
        if (!before.contains(key)) changed.insert(key);
    }
    return changed;
}

//! Where each copy of a rewrite takes its members from. Only what the rewrite changes is written: a
//! member it leaves as the layers give it stays in each copy as that copy has it (or stays out).
//!
//! A changed member the user put in his own copy stays there, and stays his. Such a member holding
//! the value the machine-wide copy holds too (as a mirror wrote it) follows the office's: the change
//! goes to both copies. One he holds with a value of his own, or with no machine-wide copy yet, is
//! his alone: the change goes to his copy only, and the machine-wide copy keeps its own value. What
//! his copy does not hold goes to the machine-wide copy only; his copy never gains it. The output
//! folder is the exception: it goes to his copy alone, made for it when he has none.
//!
//! A member changed to the value the files no window writes give (the administrator's) leaves the
//! copies, so that the administrator's value shows through and a later change of it applies.
class CopySources {
public:
    //! `office_folder`: the output folder the layers below the user's own copy give.
    CopySources(const Copies& copies, std::map<std::string, Json> content, std::set<std::string> changed,
                Inherited fixed, std::optional<std::string> office_folder)
        : own_(MembersOf(copies.own)),
          shared_(MembersOf(copies.machine)),
          machine_exists_(copies.machine),
          content_(std::move(content)),
          changed_(std::move(changed)),
          fixed_(std::move(fixed)),
          office_folder_(std::move(office_folder)) {}

    SettingsFileWriter::MemberSources For(MachineFirstStore::Copy copy) const {
        using Source = SettingsFileWriter::MemberSource;
        return [this, copy](std::string_view section, std::string_view member) {
            const std::string key = MemberKey(section, member);
            if (!changed_.contains(key)) return Source::kReplaced;
            if (IsAccountsOwn(key)) return copy == MachineFirstStore::Copy::kMachine ? Source::kReplaced : OwnFolder();
            switch (copy) {
                case MachineFirstStore::Copy::kMachine:
                    if (IsUsersAlone(key)) return Source::kReplaced;
                    if (FixedGives(key)) return Source::kLeftOut;
                    // Over another value of the administrator's, a default is written too, or it would not apply.
                    return fixed_.set.contains(key) ? Source::kContentAlways : Source::kContent;
                case MachineFirstStore::Copy::kMirror:
                    if (!own_.contains(key)) return Source::kReplaced;
                    return FixedGives(key) ? Source::kLeftOut : Source::kContentAlways;
                case MachineFirstStore::Copy::kUserOnly: break;
            }
            // The only copy written holds everything, and keeps what the user put in it.
            if (FixedGives(key)) return Source::kLeftOut;
            return own_.contains(key) || fixed_.set.contains(key) ? Source::kContentAlways : Source::kContent;
        };
    }

private:
    bool IsUsersAlone(const std::string& key) const {
        const auto own = own_.find(key);
        if (own == own_.end()) return false;
        if (!machine_exists_) return true;
        const auto shared = shared_.find(key);
        return shared == shared_.end() || shared->second != own->second;
    }
    //! Whether the rewrite gives `key` the value the files no window writes give it.
    bool FixedGives(const std::string& key) const {
        if (!fixed_.set.contains(key)) return false;
        const auto content = content_.find(key);
        const auto inherited = fixed_.written.find(key);
        if (content == content_.end() || inherited == fixed_.written.end()) return false;
        return content->second == inherited->second;
    }
    //! The account's own output folder: left out when there is none or it is the office's.
    SettingsFileWriter::MemberSource OwnFolder() const {
        using Source = SettingsFileWriter::MemberSource;
        const auto content = content_.find(MemberKey("Output", "DefaultFolder"));
        if (content == content_.end()) return Source::kLeftOut;
        if (office_folder_ && content->second == Json(*office_folder_)) return Source::kLeftOut;
        return Source::kContent;
    }

    std::map<std::string, Json> own_;
    std::map<std::string, Json> shared_;
    bool machine_exists_;
    std::map<std::string, Json> content_;
    std::set<std::string> changed_;
    Inherited fixed_;
    std::optional<std::string> office_folder_;
};

}  // namespace

std::string UserConfig::ReadSagaFolder() const {
    try {
        return LayeredSettings(Layers{store_, fixed_files_, environment_}, kAll)["Saga:SagaFolder"].value_or("");
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<connection::SagaInstall> UserConfig::ReadInstalls() const {
    try {
        return connection::SagaInstalls::ReadFrom(
            LayeredSettings(Layers{store_, fixed_files_, environment_}, kAll).GetSection("Saga"));
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<SavedInstall> UserConfig::ReadSavedInstalls() const {
    try {
        return SavedInstallsOf(LayeredSettings(Layers{store_, fixed_files_, environment_}, kAll).GetSection("Saga"));
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<SavedInstall> UserConfig::ReadSavedInstallsInCopies() const {
    try {
        return SavedInstallsOf(LayeredSettings(Layers{store_, fixed_files_, environment_}, kCopies).GetSection("Saga"));
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<output::FirmOutputFolder> UserConfig::ReadFirmOutputFolders() const {
    try {
        return output::FirmOutputFolders::ReadFrom(
            LayeredSettings(Layers{store_, fixed_files_, environment_}, kAll).GetSection("Output"));
    } catch (const std::exception&) {
        return {};
    }
}

namespace {

std::optional<std::string> FreeTabFolderOf(const Document& document) {
    auto text = Text(Lookup(document, "Saga", "FreeTabFolder"));
    if (!text || common::IsBlank(*text)) return std::nullopt;
    return text;
}

std::optional<std::string> OutputFolderOf(const Document& document) {
    return Text(Lookup(document, "Output", "DefaultFolder"));
}

std::optional<std::vector<std::string>> FileFormatsOf(const Document& document) {
    return TextList(Lookup(document, "Output", "FileFormats"), false);
}

std::optional<std::string> FileNameTemplateOf(const Document& document) {
    const auto text = Text(Lookup(document, "Output", "FileNameTemplate"));
    if (!text || common::IsBlank(*text)) return std::nullopt;
    return common::Trim(*text);
}

bool SignatureBoolOf(const Document& document, std::string_view key) {
    return Flag(Lookup(document, "Signature", key)).value_or(false);
}

models::AccountingCompanyInfo AccountingCompanyOf(const Document& document) {
    models::AccountingCompanyInfo office;
    const auto text = [&document](std::string_view key) {
        return Text(Lookup(document, "AccountingCompany", key)).value_or("");
    };
    office.name = text("Name");
    office.cif = text("Cif");
    office.registry_number = text("RegistryNumber");
    office.address = text("Address");
    office.phone = text("Phone");
    office.email = text("Email");
    office.accountant_name = text("AccountantName");
    office.accountant_name_overrides_saga =
        Flag(Lookup(document, "AccountingCompany", "AccountantNameOverridesSaga")).value_or(false);
    office.logo_data_uri = text("LogoDataUri");
    office.accent_color = text("AccentColor");
    office.ink_color = text("InkColor");
    office.highlight_color = text("HighlightColor");
    return office;
}

bool HideBlockedFirmsOf(const Document& document) {
    return Flag(Lookup(document, "Firms", "HideBlocked")).value_or(true);
}

//! One option as the settings write it: a flag, a whole number, else a text.
reports::ReportOptions::Value OptionFromText(const std::string& text) {
    if (const auto flag = FlagText(text)) return *flag;
    if (const auto number = NumberText(text)) return *number;
    return text;
}

reports::ReportOptions ReportOptionsOf(const Document& document) {
    reports::ReportOptions options;
    const auto section = FindIgnoringCase(document.root, "Reports");
    if (section == document.root.end() || !section->is_object()) return options;
    for (const auto& [name, value] : section->items()) {
        if (common::EqualsOrdinalIgnoreCase(name, "Selected")) continue;  // the report list's choice
        if (value.is_string()) options.Set(name, OptionFromText(value.get<std::string>()));
    }
    return options;
}

std::optional<std::vector<std::string>> SelectedReportsOf(const Document& document) {
    return TextList(Lookup(document, "Reports", "Selected"), true);
}

std::optional<std::int32_t> FirmConcurrencyOf(const Document& document) {
    const auto number = WholeNumber(Lookup(document, "Run", "FirmConcurrency"));
    if (!number || *number < run::RunOptions::kMinFirmConcurrency || *number > run::RunOptions::kMaxFirmConcurrency)
        return std::nullopt;
    return number;
}

//! Everything the layers of `scope` give the settings file, as a rewrite would hold it.
SettingsFileContent ContentOf(const Layers& layers, unsigned scope) {
    const Document document = ReadDocument(layers, scope);
    SettingsFileContent content;
    try {
        const auto settings = LayeredSettings(layers, scope);
        content.saga_folder = settings["Saga:SagaFolder"].value_or("");
        content.installs = SavedInstallsOf(settings.GetSection("Saga"));
        content.firm_output_folders = output::FirmOutputFolders::ReadFrom(settings.GetSection("Output"));
    } catch (const std::exception&) {
    }
    content.free_tab_folder = FreeTabFolderOf(document);
    content.default_output_folder = OutputFolderOf(document);
    content.file_formats = FileFormatsOf(document);
    content.file_name_template = FileNameTemplateOf(document);
    content.sign_pdfs = SignatureBoolOf(document, "SignPdfs");
    content.visible_stamp = SignatureBoolOf(document, "VisibleStamp");
    content.accounting_company = AccountingCompanyOf(document);
    content.report_options = ReportOptionsOf(document);
    content.selected_reports = SelectedReportsOf(document);
    content.hide_blocked_firms = HideBlockedFirmsOf(document);
    content.firm_concurrency = FirmConcurrencyOf(document);
    return content;
}

//! The output folder the layers below the user's own copy give: the files no window writes, then
//! the machine-wide copy.
std::optional<std::string> OfficeFolderOf(const Layers& layers, const Copies& copies) {
    Document below;
    below.Add(FixedSettings(layers));
    if (copies.machine) below.Add(CopySettings(layers, AddMachineCopy));
    return OutputFolderOf(below);
}

//! What the files no window writes give a rewrite.
Inherited FixedInheritance(const Layers& layers) {
    Inherited inherited{.set = SetMembers(FixedSettings(layers)), .written = WrittenMembers(ContentOf(layers, kFixed))};
    // The installations start with the Saga folder: a layer that sets the folder gives the list too.
    if (inherited.set.contains(MemberKey("Saga", "SagaFolder"))) inherited.set.insert(MemberKey("Saga", "Installs"));
    return inherited;
}

}  // namespace

std::optional<std::string> UserConfig::ReadFreeTabFolder() const {
    return FreeTabFolderOf(ReadDocument(Layers{store_, fixed_files_, environment_}, kAll));
}

std::optional<std::string> UserConfig::ReadOutputFolder() const {
    return OutputFolderOf(ReadDocument(Layers{store_, fixed_files_, environment_}, kAll));
}

std::optional<std::vector<std::string>> UserConfig::ReadFileFormats() const {
    return FileFormatsOf(ReadDocument(Layers{store_, fixed_files_, environment_}, kAll));
}

std::optional<std::string> UserConfig::ReadFileNameTemplate() const {
    return FileNameTemplateOf(ReadDocument(Layers{store_, fixed_files_, environment_}, kAll));
}

bool UserConfig::ReadSignatureBool(std::string_view key) const {
    return SignatureBoolOf(ReadDocument(Layers{store_, fixed_files_, environment_}, kAll), key);
}

models::AccountingCompanyInfo UserConfig::ReadAccountingCompany() const {
    return AccountingCompanyOf(ReadDocument(Layers{store_, fixed_files_, environment_}, kAll));
}

bool UserConfig::ReadHideBlockedFirms() const {
    return HideBlockedFirmsOf(ReadDocument(Layers{store_, fixed_files_, environment_}, kAll));
}

reports::ReportOptions UserConfig::ReadReportOptions() const {
    return ReportOptionsOf(ReadDocument(Layers{store_, fixed_files_, environment_}, kAll));
}

std::optional<std::vector<std::string>> UserConfig::ReadSelectedReports() const {
    return SelectedReportsOf(ReadDocument(Layers{store_, fixed_files_, environment_}, kAll));
}

std::optional<std::int32_t> UserConfig::ReadFirmConcurrency() const {
    return FirmConcurrencyOf(ReadDocument(Layers{store_, fixed_files_, environment_}, kAll));
}

UserConfig::Layer UserConfig::LayerOf(std::string_view section, std::string_view key) const {
    const Layers layers{store_, fixed_files_, environment_};
    const auto sets = [section, key](const Document& document) { return Lookup(document, section, key) != nullptr; };
    const auto copy = [&layers](CopyReader add) {
        Document document;
        document.Add(CopySettings(layers, add));
        return document;
    };
    if (sets(ReadDocument(layers, kEnvironment))) return Layer::kEnvironment;
    if (sets(copy(AddOwnCopy))) return Layer::kOwn;
    if (sets(copy(AddMachineCopy))) return Layer::kMachine;
    if (sets(ReadDocument(layers, kFixed))) return Layer::kFixed;
    return Layer::kNone;
}

void UserConfig::RefuseUnreadableCopies() const {
    for (const auto& path : store_.ExistingCopiesToReplace()) {
        std::optional<std::string> text;
        try {
            text = platform::SafeFile::Read(
                path, path == store_.MachinePath() ? platform::LinkPolicy::Refuse : platform::LinkPolicy::Follow);
        } catch (const fs::filesystem_error&) {
            // A copy that cannot be opened cannot be judged; the write itself reports what it meets.
            continue;
        }
        // An empty file holds nothing to lose.
        if (!text || IsBlankText(*text) || ParseStrict(*text)) continue;
        logger_->warn(
            "UserConfig: {Path} cannot be read strictly (a comment, a trailing comma or damaged content); the settings "
            "update was refused so that the values in it are not lost.",
            fmt::arg("Path", path.string()));
        throw SettingsFileRefusedException(path);
    }
}

namespace {

//! `folder` first with `product`, or else the product saved for its root; the previous first entry
//! and every other entry of that root leave the list. A blank folder leaves the list as it is.
std::vector<SavedInstall> Rebase(const std::vector<SavedInstall>& installs, std::string_view folder,
                                 std::optional<models::SagaProduct> product) {
    const std::string trimmed = common::Trim(folder);
    if (trimmed.empty()) return installs;
    std::vector<SavedInstall> result{{trimmed, product}};
    for (std::size_t i = 0; i < installs.size(); ++i) {
        if (connection::SagaInstalls::SameRoot(installs[i].path, trimmed)) {
            if (!result.front().product) result.front().product = installs[i].product;
        } else if (i > 0) {
            result.push_back(installs[i]);
        }
    }
    return result;
}

}  // namespace

void UserConfig::WriteSettings(const SettingsUpdate& update) const {
    const Layers layers{store_, fixed_files_, environment_};
    // What the layers give now, read once: the values the update leaves alone are taken from it.
    const SettingsFileContent current = ContentOf(layers, kAll);
    SettingsFileContent content;
    content.installs = update.installs ? *update.installs : current.installs;
    content.firm_output_folders =
        update.firm_output_folders ? *update.firm_output_folders : current.firm_output_folders;
    content.selected_reports = update.selected_reports ? update.selected_reports : current.selected_reports;
    const auto concurrency = update.firm_concurrency;
    content.firm_concurrency = concurrency && *concurrency >= run::RunOptions::kMinFirmConcurrency &&
                                       *concurrency <= run::RunOptions::kMaxFirmConcurrency
                                   ? concurrency
                                   : current.firm_concurrency;
    content.report_options = update.report_options ? *update.report_options : current.report_options;
    content.free_tab_folder = current.free_tab_folder;

    content.saga_folder = update.saga_folder;
    content.installs = Rebase(content.installs, update.saga_folder, std::nullopt);
    content.default_output_folder = update.default_output_folder;
    content.file_formats = update.file_formats;
    content.file_name_template = update.file_name_template;
    content.sign_pdfs = update.sign_pdfs;
    content.visible_stamp = update.visible_stamp;
    content.accounting_company = update.accounting_company;
    content.hide_blocked_firms = update.hide_blocked_firms;

    std::map<std::string, Json> written = WrittenMembers(content);
    std::set<std::string> changed = ChangedMembers(WrittenMembers(current), written);
    // A save that changes nothing writes nothing: the files stay as they are, whoever wrote them.
    if (changed.empty()) return;
    RefuseUnreadableCopies();
    const Copies copies = ReadCopies(store_);
    const CopySources sources(copies, std::move(written), std::move(changed), FixedInheritance(layers),
                              OfficeFolderOf(layers, copies));
    store_.Write([&content, &sources](MachineFirstStore::Copy copy, const fs::path& path,
                                      const std::optional<std::string>& current) -> std::optional<std::string> {
        const std::string_view replaced = current ? std::string_view(*current) : std::string_view();
        // A copy that changed since it was checked is refused the same way.
        if (!IsBlankText(replaced) && !ParseStrict(replaced)) throw SettingsFileRefusedException(path);
        std::string text = SettingsFileWriter::Serialize(content, replaced, sources.For(copy));
        // A copy the change does not reach stays as it is, and a per-user copy is made only for what
        // is the user's own.
        if (SameDocument(IsBlankText(replaced) ? std::string_view("{}") : replaced, text)) return std::nullopt;
        return text;
    });
}

void UserConfig::WriteMinimal(std::string_view saga_folder) const {
    WriteSettings(SettingsUpdate{.saga_folder = std::string(saga_folder)});
}

SettingsUpdate UserConfig::ReadKeptValues(std::string saga_folder) const {
    const SettingsFileContent current = ContentOf(Layers{store_, fixed_files_, environment_}, kAll);
    SettingsUpdate update{.saga_folder = std::move(saga_folder)};
    update.default_output_folder = current.default_output_folder;
    update.file_formats = current.file_formats;
    update.sign_pdfs = current.sign_pdfs;
    update.visible_stamp = current.visible_stamp;
    update.accounting_company = current.accounting_company;
    update.file_name_template = current.file_name_template;
    update.hide_blocked_firms = current.hide_blocked_firms;
    return update;
}

void UserConfig::UpdateSagaFolder(std::string_view saga_folder, std::optional<models::SagaProduct> product) const {
    SettingsUpdate update = platform::SafeFile::KindOf(ReadPath()) == platform::PathKind::Missing
                                ? SettingsUpdate{.saga_folder = std::string(saga_folder)}
                                : ReadKeptValues(std::string(saga_folder));
    update.installs = Rebase(ReadSavedInstalls(), saga_folder, product);
    WriteSettings(update);
}

void UserConfig::UpdateInstalls(const std::vector<SavedInstall>& installs) const {
    SettingsUpdate update = ReadKeptValues(installs.empty() ? std::string() : installs.front().path);
    update.installs = installs;
    WriteSettings(update);
}

void UserConfig::UpdateRunPreferences(const std::vector<std::string>& report_keys,
                                      std::int32_t firm_concurrency) const noexcept {
    try {
        if (platform::SafeFile::KindOf(ReadPath()) == platform::PathKind::Missing) return;
        const auto installs = ReadInstalls();
        if (installs.empty()) return;
        SettingsUpdate update = ReadKeptValues(installs.front().path);
        if (!report_keys.empty()) update.selected_reports = report_keys;
        update.firm_concurrency = firm_concurrency;
        WriteSettings(update);
    } catch (const std::exception& error) {
        // The run goes on with the values it was given; only the log hears of it.
        logger_->debug("UserConfig: the run preferences were not stored: {Error}",
                       fmt::arg("Error", common::DescribeException(error)));
    } catch (...) {
    }
}

}  // namespace tallyvane::app
