/*
 * Puts a finished report under its own name, or under a second name when the first is held open.
 * Write fills a temporary file first and Place then picks the name, so a failure while writing
 * leaves both names untouched.
 */
#include "core/output/files/lock_aware_file.h"

#include "core/output/files/replaceable_file.h"
#include "platform/file_lock_probe.h"

namespace tallyvane::output {

std::filesystem::path LockAwareFile::Write(const std::filesystem::path& path, const WriteProcedure& write) {
    return Place(ReplaceableFile::WriteTemporary(path, write), path);
}

std::filesystem::path LockAwareFile::Place(const std::filesystem::path& temporary, const std::filesystem::path& path) {
    // The name is chosen once the content is complete, so a viewer that opens
    // the old file while the new one is made still sends it to " (2)".
    for (const auto& name : {path, SuffixedPath(path)}) {
        if (platform::FileLockProbe::IsHeld(name)) continue;
        ReplaceableFile::Commit(temporary, name);
        return name;
    }
    // Reached only when both names are held; the temporary goes before the throw, so nothing is
    // left behind.
    ReplaceableFile::TryDelete(temporary);
    throw LockedFileException(LockedMessage(path));
}

std::filesystem::path LockAwareFile::SuffixedPath(const std::filesystem::path& path) {
    // Only the last extension is split off: "A.B_2024.xlsx" gives "A.B_2024 (2).xlsx".
    return path.parent_path() / (path.stem().string() + " (2)" + path.extension().string());
}

std::string LockAwareFile::LockedMessage(const std::filesystem::path& path) {
    return "Fișierul „" + path.filename().string() +
           "” este deschis în altă aplicație (de ex. vizualizatorul PDF/Excel) și nu a putut fi suprascris. "
           "Închideți-l și rulați din nou.";
}

bool LockAwareFile::IsFileLockedException(const std::exception& error) {
    // The pointer form of the cast yields null for other errors instead of throwing.
    return dynamic_cast<const LockedFileException*>(&error) != nullptr;
}

bool LockAwareFile::IsLocked(const std::filesystem::path& path) { return platform::FileLockProbe::IsHeld(path); }

}  // namespace tallyvane::output
