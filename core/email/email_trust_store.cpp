/*
 * Remembers, for each computer, which owner and folder of the configuration this account has
 * agreed to trust. The pins of several computers share one JSON file: ReadAll loads them into a
 * map under an upper-cased machine key, Read picks this computer's, and Write loads them again,
 * puts its own pin in and replaces the file. A file that does not read counts as holding no pin,
 * so trust is never taken from a damaged one; the next successful Write then starts it afresh.
 */
#include "core/email/email_trust_store.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "core/common/json_writer.h"
#include "core/common/system_error_text.h"
#include "platform/host_identity.h"
#include "platform/known_folders.h"
#include "platform/machine_seal.h"
#include "platform/safe_file.h"

namespace tallyvane::email {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

//! A pin file that does not read: the whole file then holds no pin.
struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Changes only the letters a to z, whatever the locale, so the bytes of UTF-8 characters in a
// machine name pass through unchanged.
std::string UpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // A text of whitespace alone gives an empty one; without this return the subtraction below
    // would work on npos.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Throws when the member is absent, but a member present with null is returned, and the caller
// decides what null means. The reference points into the element and lives no longer than it.
const Json& Required(const Json& element, const char* name) {
    const auto it = element.find(name);
    if (it == element.end()) throw Unreadable(std::string("missing member ") + name);
    return *it;
}

// Reads numbers stored as texts; a JSON number is refused. In base 16, "00000000000000FF" gives
// 255, while a "0x" prefix does not read.
template <typename Number>
Number ParseNumber(const Json& value, int base, const char* name) {
    if (!value.is_string()) throw Unreadable(std::string("member ") + name + " is not a text");
    const std::string text = Trim(value.get<std::string>());
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    // The whole text must be used and the value must fit the type, so "12x" and a number too large
    // for Number both throw and are never cut short.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw Unreadable(std::string("member ") + name + " is not a number of its size");
    }
    return number;
}

//! One pin object; none for an element without an owner.
std::optional<EmailTrustPin> ParsePin(const Json& element) {
    const Json& owner = Required(element, "owner");
    if (!owner.is_null() && !owner.is_string()) throw Unreadable("member owner is not a text");
    const Json& device = Required(element, "device");
    const Json& inode = Required(element, "inode");
    // These are read before the owner is tested for emptiness, so a malformed device or inode
    // makes the file unreadable even in a pin that would be skipped.
    EmailTrustPin pin;
    pin.folder.device = ParseNumber<std::uint64_t>(device, 16, "device");
    pin.folder.inode = ParseNumber<std::uint64_t>(inode, 16, "inode");
    // Pins written before the generation and the birth time were noted lack them: such a pin
    // matches no folder whose file system keeps them, and the question is asked once more.
    if (const auto generation = element.find("generation"); generation != element.end() && !generation->is_null()) {
        pin.folder.generation = ParseNumber<std::uint32_t>(*generation, 16, "generation");
    }
    if (const auto birth = element.find("birth"); birth != element.end() && !birth->is_null()) {
        pin.folder.birth = ParseNumber<std::int64_t>(*birth, 10, "birth");
    }
    // The time only decides which pins are kept, so a missing or unreadable one does not refuse
    // the pin. It counts as the oldest and is among the first to fall out in Write.
    pin.pinned_at = OffsetDateTime::Earliest();
    if (const auto at = element.find("pinned_at"); at != element.end() && at->is_string()) {
        if (const auto parsed = OffsetDateTime::Parse(at->get<std::string>())) pin.pinned_at = *parsed;
    }
    // A pin without an owner is skipped, while an owner that is not a number throws and costs the
    // whole file.
    if (owner.is_null() || owner.get<std::string>().empty()) return std::nullopt;
    pin.owner = ParseNumber<unsigned>(owner, 10, "owner");
    return pin;
}

}  // namespace

// Each argument left out gets a default: the file in the user data folder, a logger that discards
// everything, and the key of the computer the program runs on. A machine passed in replaces that
// key entirely.
EmailTrustStore::EmailTrustStore(std::optional<fs::path> path, common::Logger logger,
                                 std::optional<std::string> machine)
    : path_(path ? std::move(*path) : platform::KnownFolders::UserDataFolder() / std::string(kFileName)),
      logger_(logger ? std::move(logger) : common::NullLogger()),
      machine_(machine ? std::move(*machine) : CurrentMachineKey()) {}

// Name "desk-1" with id "AB12" gives "DESK-1|ab12". Either source may fail without an error: with
// no id the key is the name alone, and with no name it begins with the bar.
std::string EmailTrustStore::CurrentMachineKey() {
    std::string name;
    try {
        name = UpperAscii(platform::HostIdentity::MachineName());
    } catch (const std::exception&) {
    }
    try {
        const std::string id = LowerAscii(Trim(platform::MachineSeal::MachineId()));
        if (!id.empty()) return name + "|" + id;
    } catch (const std::exception&) {
    }
    return name;
}

// All or nothing: one malformed pin empties the result, including the pins of other computers read
// before it. Of two pins whose machines differ only in letter case, the later one wins.
std::map<std::string, EmailTrustStore::Entry> EmailTrustStore::ReadAll() const {
    std::map<std::string, Entry> entries;
    try {
        const auto bytes = platform::SafeFile::Read(path_, platform::LinkPolicy::Follow);
        // When the read gives no bytes, the result is empty and nothing is logged.
        if (!bytes) return entries;
        const Json document = Json::parse(*bytes);
        const auto version = document.is_object() ? document.find("version") : Json::const_iterator{};
        const auto pins = document.is_object() ? document.find("pins") : Json::const_iterator{};
        // The test for an object must come first: for any other document the two iterators are
        // default-made and must not be compared with end(). A version such as 1.0 is refused,
        // since it is not an integer.
        if (!document.is_object() || version == document.end() || !version->is_number_integer() ||
            version->get<std::int64_t>() != kVersion || pins == document.end() || !pins->is_array()) {
            logger_->warn("E-mail: {File} is not in a form this version reads; it holds no pin.",
                          fmt::arg("File", std::string(kFileName)));
            return entries;
        }
        for (const Json& element : *pins) {
            if (!element.is_object()) throw Unreadable("a pin is not an object");
            const Json& machine = Required(element, "machine");
            if (!machine.is_null() && !machine.is_string()) throw Unreadable("member machine is not a text");
            if (machine.is_null() || machine.get<std::string>().empty()) continue;
            const auto pin = ParsePin(element);
            if (!pin) continue;
            const std::string key = machine.get<std::string>();
            // The map key is upper-cased for comparing, while the entry keeps the machine's own
            // spelling, which Write puts back into the file.
            entries.insert_or_assign(UpperAscii(key), Entry{key, *pin});
        }
    } catch (const std::exception& error) {
        // Only the kind of failure goes to the log, not the error's text.
        const char* type = dynamic_cast<const fs::filesystem_error*>(&error) != nullptr ? "filesystem_error"
                           : dynamic_cast<const Json::exception*>(&error) != nullptr    ? "json_error"
                                                                                        : "format_error";
        logger_->warn("E-mail: the trust pins cannot be read ({Type}); the question will be asked again.",
                      fmt::arg("Type", type));
        // Drops the pins read before the failure, so that a damaged file is not used in part.
        entries.clear();
    }
    return entries;
}

// Returns what was pinned and nothing more; it does not compare the pin with a folder as it is
// now.
std::optional<EmailTrustPin> EmailTrustStore::Read() const {
    const auto entries = ReadAll();
    const auto it = entries.find(UpperAscii(machine_));
    if (it == entries.end()) return std::nullopt;
    return it->second.pin;
}

// Returns none on success and a message for the user when the file system fails. Other exceptions
// pass on to the caller.
std::optional<std::string> EmailTrustStore::Write(const EmailTrustPin& pin) const {
    try {
        auto all = ReadAll();
        const std::string own_key = UpperAscii(machine_);
        all.insert_or_assign(own_key, Entry{machine_, pin});
        std::vector<std::pair<std::string, Entry>> kept(all.begin(), all.end());
        // This computer's pin first, then the newest; the rest falls out.
        std::stable_sort(kept.begin(), kept.end(), [&](const auto& a, const auto& b) {
            const bool a_own = a.first == own_key;
            const bool b_own = b.first == own_key;
            // This computer's pin goes first whatever its time, so cutting the list cannot remove
            // the pin being written, even if the clock was set back.
            if (a_own != b_own) return a_own;
            // Instants are compared, not local times: 10:00 at +02:00 is older than 09:00 at
            // +00:00.
            return a.second.pin.pinned_at.Instant() > b.second.pin.pinned_at.Instant();
        });
        if (kept.size() > kMaxPins) kept.resize(kMaxPins);
        // Back in key order after the cut, so the order in the file does not depend on when the
        // pins were made.
        std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

        std::string text;
        common::JsonWriter writer(text, common::JsonWriter::Layout::kIndented);
        writer.BeginObject();
        writer.Name("version");
        writer.Int(kVersion);
        writer.Name("pins");
        writer.BeginArray();
        for (const auto& [key, entry] : kept) {
            writer.BeginObject();
            writer.Name("machine");
            writer.String(entry.machine);
            writer.Name("owner");
            writer.String(std::to_string(entry.pin.owner));
            writer.Name("device");
            // Sixteen upper-case hexadecimal digits with leading zeros: 255 becomes
            // "00000000000000FF". ParsePin reads it in base 16, so the two must change together.
            writer.String(fmt::format("{:016X}", entry.pin.folder.device));
            writer.Name("inode");
            writer.String(fmt::format("{:016X}", entry.pin.folder.inode));
            // An unknown generation or birth time is left out, not written as zero, because
            // ParsePin would read a zero as a known value.
            if (entry.pin.folder.generation) {
                writer.Name("generation");
                writer.String(fmt::format("{:08X}", *entry.pin.folder.generation));
            }
            if (entry.pin.folder.birth) {
                writer.Name("birth");
                writer.String(std::to_string(*entry.pin.folder.birth));
            }
            writer.Name("pinned_at");
            writer.VerbatimString(entry.pin.pinned_at.ToString());
            writer.EndObject();
        }
        writer.EndArray();
        writer.EndObject();
        // Links are followed here as in ReadAll, so both work on the same target. Mode 0600 lets
        // only the file's owner read and write it.
        platform::SafeFile::Replace(path_, text, platform::LinkPolicy::Follow, 0600);
        logger_->info(
            "E-mail: on {Machine} this account now trusts the configuration owned by {Owner} in folder {Folder}.",
            fmt::arg("Machine", machine_), fmt::arg("Owner", pin.owner), fmt::arg("Folder", pin.folder.ToString()));
        return std::nullopt;
    } catch (const fs::filesystem_error& error) {
        logger_->warn("E-mail: cannot write the trust pin.\n{Error}",
                      fmt::arg("Error", common::DescribeException(error)));
        // The message names the file and the system's reason, so it can be shown as it is.
        return "Răspunsul nu a putut fi salvat (" + path_.string() + "): " + common::SystemErrorText(error) + ".";
    }
}

}  // namespace tallyvane::email
