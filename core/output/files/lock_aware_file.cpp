#include "core/output/files/lock_aware_file.h"

#include "platform/file_lock_probe.h"

namespace tallyvane::output {

namespace {

//! Writes the file while claiming it; a file held elsewhere is a LockedFileException.
void WriteClaimed(const std::filesystem::path& path, const LockAwareFile::WriteProcedure& write) {
    const auto hold = platform::FileLockProbe::TryHold(path);
    if (!hold) throw LockedFileException(LockAwareFile::LockedMessage(path));
    write(path);
}

}  // namespace

std::filesystem::path LockAwareFile::Write(const std::filesystem::path& path, const WriteProcedure& write) {
    try {
        WriteClaimed(path, write);
        return path;
    } catch (const LockedFileException&) {
    }
    const auto suffixed = SuffixedPath(path);
    try {
        WriteClaimed(suffixed, write);
        return suffixed;
    } catch (const LockedFileException&) {
        std::throw_with_nested(LockedFileException(LockedMessage(path)));
    }
}

std::filesystem::path LockAwareFile::SuffixedPath(const std::filesystem::path& path) {
    return path.parent_path() / (path.stem().string() + " (2)" + path.extension().string());
}

std::string LockAwareFile::LockedMessage(const std::filesystem::path& path) {
    return "Fișierul „" + path.filename().string() +
           "” este deschis în altă aplicație (de ex. vizualizatorul PDF/Excel) și nu a putut fi suprascris. "
           "Închideți-l și rulați din nou.";
}

bool LockAwareFile::IsFileLockedException(const std::exception& error) {
    return dynamic_cast<const LockedFileException*>(&error) != nullptr;
}

bool LockAwareFile::IsLocked(const std::filesystem::path& path) { return platform::FileLockProbe::IsHeld(path); }

}  // namespace tallyvane::output
