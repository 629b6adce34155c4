/*
 * Turns error codes and exceptions into short Romanian phrases that fit inside a caller's
 * sentence. SystemErrorText chooses by the exception's dynamic type, from the most specific down,
 * and takes the wording of system errors from SystemErrorReason.
 */
#include "core/common/system_error_text.h"

#include <filesystem>
#include <ios>
#include <utility>

namespace tallyvane::common {

bool IsAccessRefused(const std::error_code& code) noexcept {
    // Comparing with std::errc asks the code's category for equivalence, so a native system code
    // can match as well as a generic one.
    return code == std::errc::permission_denied || code == std::errc::operation_not_permitted;
}

std::string SystemErrorReason(const std::error_code& code) {
    static const std::pair<std::errc, const char*> kReasons[] = {
        {std::errc::permission_denied, "acces refuzat"},
        {std::errc::operation_not_permitted, "operație nepermisă"},
        {std::errc::no_such_file_or_directory, "nu există"},
        {std::errc::not_a_directory, "o parte a căii nu este un folder"},
        {std::errc::is_a_directory, "este un folder"},
        {std::errc::file_exists, "există deja"},
        {std::errc::no_space_on_device, "discul este plin"},
        {std::errc::read_only_file_system, "discul poate fi doar citit"},
        {std::errc::filename_too_long, "calea este prea lungă"},
        {std::errc::too_many_symbolic_link_levels, "prea multe legături în cale"},
        {std::errc::device_or_resource_busy, "este folosit de alt program"},
        {std::errc::operation_not_supported, "operație neacceptată de sistemul de fișiere"},
        {std::errc::io_error, "eroare de citire sau scriere pe disc"},
        {std::errc::directory_not_empty, "folderul nu este gol"},
        {std::errc::cross_device_link, "mutare între discuri diferite"},
    };
    for (const auto& [known, text] : kReasons) {
        if (code == known) return text;
    }
    return code.message();
}

std::string SystemErrorText(const std::exception& error) {
    // filesystem_error is itself a system_error, so it has to be tested first or its paths would
    // be lost.
    if (const auto* file_system = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        std::string text = SystemErrorReason(file_system->code());
        for (const auto* path : {&file_system->path1(), &file_system->path2()}) {
            // The first path follows ": "; the second finds that mark in the text and follows ",
            // ", as in "discul este plin: /s/a, /s/b". Empty paths add nothing.
            if (!path->empty()) text += (text.find(": ") == std::string::npos ? ": " : ", ") + path->string();
        }
        return text;
    }
    // A stream failure is also a system_error, but its code usually says only that a stream
    // failed, so it goes on to its own message below.
    if (const auto* system = dynamic_cast<const std::system_error*>(&error);
        system != nullptr && dynamic_cast<const std::ios_base::failure*>(&error) == nullptr) {
        return SystemErrorReason(system->code());
    }
    // A text of its own may end a sentence; the callers end theirs.
    std::string text = error.what();
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace tallyvane::common
