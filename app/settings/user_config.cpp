#include "app/settings/user_config.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/settings/machine_store.h"
#include "app/settings/settings_file_refused_exception.h"
#include "app/settings/settings_file_writer.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/config/configuration_builder.h"
#include "core/config/machine_settings_file.h"
#include "core/connection/saga_installs.h"
#include "core/models/saga_products.h"
#include "core/output/files/firm_output_folders.h"
#include "platform/known_folders.h"
#include "platform/safe_file.h"

namespace tallyvane::app {

namespace fs = std::filesystem;
//! Ordered: the report options keep the order the file gives them.
using Json = nlohmann::ordered_json;

namespace {

constexpr int kMaxDepth = 64;
constexpr std::int32_t kMaxFirmConcurrency = 8;

//! The document of a settings file read strictly: no comments, no trailing commas, at most 64
//! levels, valid UTF-8. None for any failure. A root that is not an object counts as a failure.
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

//! A member of a section of the root, both names matched exactly; null when the section or the
//! member is missing or the section is not an object.
const Json* Member(const Json& root, std::string_view section, std::string_view key) {
    const auto found_section = root.find(section);
    if (found_section == root.end() || !found_section->is_object()) return nullptr;
    const auto found = found_section->find(key);
    return found == found_section->end() ? nullptr : &*found;
}

std::optional<std::int32_t> WholeNumber(const Json* value) {
    if (value == nullptr) return std::nullopt;
    if (value->is_number_integer() && !value->is_number_unsigned()) {
        const auto number = value->get<std::int64_t>();
        if (number >= INT32_MIN && number <= INT32_MAX) return static_cast<std::int32_t>(number);
    } else if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(INT32_MAX)) return static_cast<std::int32_t>(number);
    }
    return std::nullopt;
}

std::optional<bool> Flag(const Json* value) {
    if (value == nullptr || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::optional<std::string> Text(const Json* value) {
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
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

}  // namespace

UserConfig::Paths UserConfig::DefaultPaths() {
    return Paths{MachineStore::Folder() / "appsettings.json",
                 platform::KnownFolders::UserDataFolder() / "appsettings.json"};
}

UserConfig& UserConfig::Default() {
    static UserConfig config(DefaultPaths(), common::GetLogger("Tallyvane.App.UserConfig"));
    return config;
}

UserConfig::UserConfig(Paths paths, common::Logger logger, MachineFirstStore::EnsureFolder ensure_folder)
    : store_(std::move(paths.machine_file), std::move(paths.user_file), logger, true, std::move(ensure_folder),
             SettingsFileWriter::SharedPart),
      logger_(logger ? std::move(logger) : common::NullLogger()) {}

std::vector<fs::path> UserConfig::LayeredReadPaths() const {
    std::vector<fs::path> paths;
    if (store_.MachinePath()) paths.push_back(*store_.MachinePath());
    paths.push_back(store_.UserPath());
    return paths;
}

namespace {

//! Both copies layered with the settings' own rules; the machine-wide one kept to the keys a user
//! may set for everyone. Throws for an unusable file.
config::ConfigurationSection LayeredSettings(const std::optional<fs::path>& machine_file, const fs::path& user_file) {
    config::ConfigurationBuilder builder;
    if (machine_file) builder.AddData(config::MachineSettingsFile::Read(*machine_file).data);
    builder.AddJsonFile(user_file);
    return builder.Build();
}

//! The two copies as the per-key readers and the writer see them, each read strictly; none for a
//! copy that is missing or cannot be read so. The machine-wide copy only while the store uses it.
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

//! The settings the per-key readers read: the user's own copy over the machine-wide one, as the
//! layered settings apply them, member by member inside each section (a list is one member: the
//! user's replaces the office's whole). None when neither copy is usable.
std::optional<Json> ReadDocument(MachineFirstStore& store) {
    Copies copies = ReadCopies(store);
    if (!copies.machine) return std::move(copies.own);
    Json merged = std::move(*copies.machine);
    if (!copies.own) return merged;
    for (auto& [name, value] : copies.own->items()) {
        const auto found = merged.find(name);
        if (found != merged.end() && found->is_object() && value.is_object()) {
            for (auto& [member, member_value] : value.items()) (*found)[member] = std::move(member_value);
        } else {
            merged[name] = std::move(value);
        }
    }
    return merged;
}

//! Each member of each section of a document by "section:member" in lower case (the writer and the
//! layered settings match names so), with its value; of a name given twice the last counts.
std::map<std::string, Json> MembersOf(const std::optional<Json>& document) {
    std::map<std::string, Json> members;
    if (!document) return members;
    for (const auto& [section, value] : document->items()) {
        if (!value.is_object()) continue;
        for (const auto& [member, member_value] : value.items()) {
            members[common::ToLowerInvariant(section) + ":" + common::ToLowerInvariant(member)] = member_value;
        }
    }
    return members;
}

//! Where each copy of a rewrite takes its members from, so that a member the user put in his own
//! copy stays there, and stays his. Such a member holding the value the machine-wide copy holds too
//! (as a mirror or the lift wrote it) follows the office's: a change goes to both copies. One he
//! holds with a value of his own is his alone: the change goes to his copy only, and the
//! machine-wide copy keeps its own value. What his copy does not hold goes to the machine-wide copy
//! only; his copy never gains it. A machine-wide copy that this write makes starts as the lift would
//! have made it, with everything of his copy that may be shared.
class CopySources {
public:
    explicit CopySources(const Copies& copies)
        : own_(MembersOf(copies.own)), shared_(MembersOf(copies.machine)), machine_exists_(copies.machine) {}

    SettingsFileWriter::MemberSources For(MachineFirstStore::Copy copy) const {
        using Source = SettingsFileWriter::MemberSource;
        switch (copy) {
            case MachineFirstStore::Copy::kMachine:
                return [this](std::string_view section, std::string_view member) {
                    return IsUsersAlone(section, member) ? Source::kReplaced : Source::kContent;
                };
            case MachineFirstStore::Copy::kMirror:
                return [this](std::string_view section, std::string_view member) {
                    return own_.contains(Key(section, member)) ? Source::kContentAlways : Source::kReplaced;
                };
            case MachineFirstStore::Copy::kUserOnly: break;
        }
        // The only copy written holds everything, and keeps what the user put in it.
        return [this](std::string_view section, std::string_view member) {
            return own_.contains(Key(section, member)) ? Source::kContentAlways : Source::kContent;
        };
    }

private:
    static std::string Key(std::string_view section, std::string_view member) {
        return common::ToLowerInvariant(section) + ":" + common::ToLowerInvariant(member);
    }
    bool IsUsersAlone(std::string_view section, std::string_view member) const {
        if (!machine_exists_) return false;
        const std::string key = Key(section, member);
        const auto own = own_.find(key);
        if (own == own_.end()) return false;
        const auto shared = shared_.find(key);
        return shared == shared_.end() || shared->second != own->second;
    }

    std::map<std::string, Json> own_;
    std::map<std::string, Json> shared_;
    bool machine_exists_;
};

}  // namespace

std::vector<connection::SagaInstall> UserConfig::ReadInstalls() const {
    try {
        return connection::SagaInstalls::ReadFrom(
            LayeredSettings(store_.MachinePath(), store_.UserPath()).GetSection("Saga"));
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<SavedInstall> UserConfig::ReadSavedInstalls() const {
    try {
        const auto saga = LayeredSettings(store_.MachinePath(), store_.UserPath()).GetSection("Saga");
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
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<output::FirmOutputFolder> UserConfig::ReadFirmOutputFolders() const {
    try {
        return output::FirmOutputFolders::ReadFrom(
            LayeredSettings(store_.MachinePath(), store_.UserPath()).GetSection("Output"));
    } catch (const std::exception&) {
        return {};
    }
}

std::optional<std::string> UserConfig::ReadFreeTabFolder() const {
    const auto root = ReadDocument(store_);
    if (!root) return std::nullopt;
    auto text = Text(Member(*root, "Saga", "FreeTabFolder"));
    if (!text || common::IsBlank(*text)) return std::nullopt;
    return text;
}

std::optional<std::string> UserConfig::ReadOutputFolder() const {
    const auto root = ReadDocument(store_);
    return root ? Text(Member(*root, "Output", "DefaultFolder")) : std::nullopt;
}

std::optional<std::vector<std::string>> UserConfig::ReadFileFormats() const {
    const auto root = ReadDocument(store_);
    return root ? TextList(Member(*root, "Output", "FileFormats"), false) : std::nullopt;
}

std::optional<std::string> UserConfig::ReadFileNameTemplate() const {
    const auto root = ReadDocument(store_);
    if (!root) return std::nullopt;
    const auto text = Text(Member(*root, "Output", "FileNameTemplate"));
    if (!text || common::IsBlank(*text)) return std::nullopt;
    return common::Trim(*text);
}

bool UserConfig::ReadSignatureBool(std::string_view key) const {
    const auto root = ReadDocument(store_);
    return root ? Flag(Member(*root, "Signature", key)).value_or(false) : false;
}

models::AccountingCompanyInfo UserConfig::ReadAccountingCompany() const {
    models::AccountingCompanyInfo office;
    const auto root = ReadDocument(store_);
    if (!root) return office;
    const auto text = [&root](std::string_view key) {
        return Text(Member(*root, "AccountingCompany", key)).value_or("");
    };
    office.name = text("Name");
    office.cif = text("Cif");
    office.registry_number = text("RegistryNumber");
    office.address = text("Address");
    office.phone = text("Phone");
    office.email = text("Email");
    office.accountant_name = text("AccountantName");
    office.accountant_name_overrides_saga =
        Flag(Member(*root, "AccountingCompany", "AccountantNameOverridesSaga")).value_or(false);
    office.logo_data_uri = text("LogoDataUri");
    office.accent_color = text("AccentColor");
    office.ink_color = text("InkColor");
    office.highlight_color = text("HighlightColor");
    return office;
}

namespace {

bool ReadFlag(MachineFirstStore& store, std::string_view section, std::string_view key, bool default_value) {
    const auto root = ReadDocument(store);
    return root ? Flag(Member(*root, section, key)).value_or(default_value) : default_value;
}

std::optional<std::int32_t> ReadNumberWithin(MachineFirstStore& store, std::string_view section, std::string_view key,
                                             std::int32_t low, std::int32_t high) {
    const auto root = ReadDocument(store);
    const auto number = root ? WholeNumber(Member(*root, section, key)) : std::nullopt;
    if (!number || *number < low || *number > high) return std::nullopt;
    return number;
}

}  // namespace

bool UserConfig::ReadHideBlockedFirms() const { return ReadFlag(store_, "Firms", "HideBlocked", true); }

reports::ReportOptions UserConfig::ReadReportOptions() const {
    reports::ReportOptions options;
    const auto root = ReadDocument(store_);
    if (!root) return options;
    const auto section = root->find("Reports");
    if (section == root->end() || !section->is_object()) return options;
    for (const auto& [name, value] : section->items()) {
        if (name == "Selected") continue;  // the report list's choice, not an option of a report
        if (value.is_boolean()) {
            options.Set(name, value.get<bool>());
        } else if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(INT64_MAX)) options.Set(name, static_cast<std::int64_t>(number));
        } else if (value.is_number_integer()) {
            options.Set(name, value.get<std::int64_t>());
        } else if (value.is_string()) {
            options.Set(name, value.get<std::string>());
        }
    }
    return options;
}

std::optional<std::vector<std::string>> UserConfig::ReadSelectedReports() const {
    const auto root = ReadDocument(store_);
    return root ? TextList(Member(*root, "Reports", "Selected"), true) : std::nullopt;
}

std::optional<std::int32_t> UserConfig::ReadFirmConcurrency() const {
    return ReadNumberWithin(store_, "Run", "FirmConcurrency", 1, kMaxFirmConcurrency);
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
    RefuseUnreadableCopies();
    SettingsFileContent content;
    content.installs = update.installs ? *update.installs : ReadSavedInstalls();
    content.firm_output_folders = update.firm_output_folders ? *update.firm_output_folders : ReadFirmOutputFolders();
    content.selected_reports = update.selected_reports ? update.selected_reports : ReadSelectedReports();
    const auto concurrency = update.firm_concurrency;
    content.firm_concurrency =
        concurrency && *concurrency >= 1 && *concurrency <= kMaxFirmConcurrency ? concurrency : ReadFirmConcurrency();
    content.report_options = update.report_options ? *update.report_options : ReadReportOptions();
    content.free_tab_folder = ReadFreeTabFolder();

    content.saga_folder = update.saga_folder;
    content.installs = Rebase(content.installs, update.saga_folder, std::nullopt);
    content.default_output_folder = update.default_output_folder;
    content.file_formats = update.file_formats;
    content.file_name_template = update.file_name_template;
    content.sign_pdfs = update.sign_pdfs;
    content.visible_stamp = update.visible_stamp;
    content.accounting_company = update.accounting_company;
    content.hide_blocked_firms = update.hide_blocked_firms;
    const CopySources sources(ReadCopies(store_));
    store_.Write([&content, &sources](MachineFirstStore::Copy copy, const fs::path& path,
                                      const std::optional<std::string>& current) {
        const std::string_view replaced = current ? std::string_view(*current) : std::string_view();
        // A copy that changed since it was checked is refused the same way.
        if (!IsBlankText(replaced) && !ParseStrict(replaced)) throw SettingsFileRefusedException(path);
        return SettingsFileWriter::Serialize(content, replaced, sources.For(copy));
    });
}

void UserConfig::WriteMinimal(std::string_view saga_folder) const {
    WriteSettings(SettingsUpdate{.saga_folder = std::string(saga_folder)});
}

SettingsUpdate UserConfig::ReadKeptValues(std::string saga_folder) const {
    SettingsUpdate update{.saga_folder = std::move(saga_folder)};
    update.default_output_folder = ReadOutputFolder();
    update.file_formats = ReadFileFormats();
    update.sign_pdfs = ReadSignatureBool("SignPdfs");
    update.visible_stamp = ReadSignatureBool("VisibleStamp");
    update.accounting_company = ReadAccountingCompany();
    update.file_name_template = ReadFileNameTemplate();
    update.hide_blocked_firms = ReadHideBlockedFirms();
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
