// A Saga Web download as it comes from the internet: the zip reader lists,
// reads the backup's header from and extracts any bytes given as an archive,
// and the backup-header reader parses them as a bare backup. Every outcome is
// a backup, a Romanian refusal or a zip-format/input-output error, never a
// crash, a hang or an extracted file larger than the entry declares.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <stop_token>
#include <string>

#include "core/sagaweb/gbak_header.h"
#include "core/sagaweb/saga_web_archive.h"
#include "core/sagaweb/saga_web_import_exception.h"
#include "core/sagaweb/store_errors.h"

namespace {

namespace fs = std::filesystem;
using namespace tallyvane::sagaweb;

//! A folder of this process for the archive and what comes out of it.
const fs::path& Scratch() {
    static const fs::path folder = [] {
        auto made = fs::temp_directory_path() / ("tallyvane-fuzz-sagaweb-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    try {
        const GbakHeader header = GbakHeader::Parse(bytes);
        (void)header.IsRestorableByFirebird3();
    } catch (const SagaWebImportException&) {
    }

    const fs::path archive = Scratch() / "download.zip";
    const fs::path backup = Scratch() / "backup.fbk";
    std::ofstream(archive, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto listing = SagaWebArchive::TryListBackup(archive);
    try {
        SagaWebArchive::ReadHeader(archive);
    } catch (const SagaWebImportException&) {
    } catch (const ZipFormatException&) {
    } catch (const std::filesystem::filesystem_error&) {
    }
    // A real backup is gigabytes; here only what a fuzzer can make in memory.
    if (listing.entry && listing.entry->length <= (1 << 20)) {
        std::error_code ignored;
        fs::remove(backup, ignored);
        try {
            SagaWebArchive::Extract(archive, backup, {});
        } catch (const SagaWebImportException&) {
        } catch (const ZipFormatException&) {
        } catch (const StoreIoException&) {
        } catch (const std::filesystem::filesystem_error&) {
        }
        fs::remove(backup, ignored);
    }
    return 0;
}
