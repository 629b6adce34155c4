#include "core/output/files/output_folder.h"

#include <exception>
#include <random>
#include <stdexcept>
#include <string>

#include "core/common/system_error_text.h"

namespace tallyvane::output {

namespace {

[[noreturn]] void ThrowNotWritable(const std::filesystem::path& folder,
                                   const std::filesystem::filesystem_error& error) {
    std::throw_with_nested(
        std::runtime_error("Contul cu care rulează Tallyvane nu are voie să scrie în folderul „" + folder.string() +
                           "” (" + common::SystemErrorReason(error.code()) +
                           "). Alegeți alt folder pentru rapoarte sau cereți drept de scriere în acesta."));
}

[[noreturn]] void ThrowNotMade(const std::filesystem::path& folder, const std::filesystem::filesystem_error& error) {
    std::throw_with_nested(std::runtime_error(
        "Folderul „" + folder.string() + "” nu a putut fi creat: " + common::SystemErrorReason(error.code()) + "."));
}

//! A name no other run or program uses: the probe must never meet an entry that is there.
std::string ProbeName() {
    std::random_device random;
    std::string name = ".tallyvane-scriere-";
    for (int i = 0; i < 16; ++i) name += "0123456789abcdef"[random() % 16];
    return name;
}

}  // namespace

void OutputFolder::Create(const std::filesystem::path& folder) {
    try {
        std::filesystem::create_directories(folder);
    } catch (const std::filesystem::filesystem_error& error) {
        ThrowNotMade(folder, error);
    }
}

void OutputFolder::CreateWritable(const std::filesystem::path& folder) {
    try {
        std::filesystem::create_directories(folder);
    } catch (const std::filesystem::filesystem_error& error) {
        if (common::IsAccessRefused(error.code())) ThrowNotWritable(folder, error);
        ThrowNotMade(folder, error);
    }
    // An existing folder says nothing of who may write in it: an entry made
    // and taken away again does, whatever decides it (rights, access lists,
    // a file system mounted read-only).
    const std::filesystem::path probe = folder / ProbeName();
    try {
        std::filesystem::create_directory(probe);
    } catch (const std::filesystem::filesystem_error& error) {
        if (common::IsAccessRefused(error.code())) ThrowNotWritable(folder, error);
        std::throw_with_nested(std::runtime_error(
            "Folderul „" + folder.string() + "” nu poate fi scris: " + common::SystemErrorReason(error.code()) + "."));
    }
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
}

}  // namespace tallyvane::output
