/*
 * Stores the account numbers granted on a folder as one small JSON file and takes them back only
 * after checking the file itself. Write and Read both open the folder first and reach the record
 * through that descriptor. The two treat failure differently: Write throws, while Read turns any
 * standard exception into a logged warning and an empty list.
 */
#include "core/sagaweb/store_grants.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>

#include "platform/descriptor_access.h"

namespace tallyvane::sagaweb {

namespace {

namespace fs = std::filesystem;
using platform::DescriptorAccess;

// Read and write for the owner and nothing for others, so a new record has no foreign write bit
// for Untrusted to refuse.
constexpr unsigned kOwnerOnly = 0600;

[[noreturn]] void Fail(const char* what, const fs::path& path, std::errc error) {
    throw fs::filesystem_error(what, path, std::make_error_code(error));
}

//! Why the record cannot be taken as the owner's own; none when it can.
const char* Untrusted(const platform::DescriptorFacts& facts, const std::vector<platform::AccessRule>& rules,
                      unsigned owner) {
    if (!facts.is_regular) return "it is not a regular file";
    if (facts.owner != owner) return "another account owns it";
    // Bit 2 is write: a group rule of 6 (read and write) is refused, one of 4 (read only) passes.
    // The owner's own rule is skipped.
    const bool others_write = std::any_of(rules.begin(), rules.end(), [](const platform::AccessRule& rule) {
        return rule.kind != platform::AccessRule::Kind::Owner && (rule.permissions & 2) != 0;
    });
    return others_write ? "another account may change it" : nullptr;
}

}  // namespace

void StoreGrants::Write(const fs::path& folder, const std::vector<unsigned>& accounts) {
    const auto open = DescriptorAccess::OpenFolder(folder);
    if (!open.IsOpen()) Fail("cannot open the new folder", folder, std::errc::no_such_file_or_directory);
    // Accounts 84 and 1000 give {"granted":[84,1000]} and a line feed. No accounts still give a
    // record, with an empty list.
    const std::string record = nlohmann::json{{"granted", accounts}}.dump() + "\n";
    // An existing record is never replaced here: a false result becomes file_exists, so a second
    // Write to the same folder throws.
    if (!DescriptorAccess::CreateNewIn(open.fd.Get(), kFileName, record, kOwnerOnly, folder)) {
        Fail("a record of grants is already there", folder / kFileName, std::errc::file_exists);
    }
}

std::vector<unsigned> StoreGrants::Read(const fs::path& folder, unsigned owner, const common::Logger& logger) {
    const fs::path shown = folder / kFileName;
    try {
        const auto open = DescriptorAccess::OpenFolder(folder);
        if (!open.IsOpen()) return {};
        auto file = DescriptorAccess::OpenFileIn(open.fd.Get(), kFileName, folder);
        if (file.missing) return {};
        if (file.link) {
            logger->warn("Saga Web: {File} is a link; the grants it names are not trusted.",
                         fmt::arg("File", shown.string()));
            return {};
        }
        // The facts, the rules and the bytes all come from this one descriptor, so the file
        // checked is the file read even when its name comes to mean another one meanwhile.
        const auto facts = DescriptorAccess::Facts(file.fd.Get(), shown);
        if (const char* why = Untrusted(facts, DescriptorAccess::Rules(file.fd.Get(), facts, shown), owner)) {
            logger->warn("Saga Web: {File} is not trusted ({Why}); the grants it names are not.",
                         fmt::arg("File", shown.string()), fmt::arg("Why", why));
            return {};
        }
        const auto record = nlohmann::json::parse(DescriptorAccess::ReadAll(file.fd.Get(), shown));
        // A missing key or an element that is not a number throws, and ends in the handler below
        // like text that does not parse.
        return record.at("granted").get<std::vector<unsigned>>();
    } catch (const std::exception& error) {
        logger->warn(
            "Saga Web: the grants of {Folder} cannot be read; only the server's accounts found now are "
            "trusted. {Error}",
            fmt::arg("Folder", folder.string()), fmt::arg("Error", common::DescribeException(error)));
        return {};
    }
}

}  // namespace tallyvane::sagaweb
