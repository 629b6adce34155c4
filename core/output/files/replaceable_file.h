#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tallyvane::output {

//! Replace-through-a-temporary-file for the run-level files of the run root
//! (the status matrix, the dashboards, the e-mail send log): the new content
//! is written beside the target and moved over it only when complete, so a
//! failed write never destroys the previous run's file.
class ReplaceableFile {
public:
    //! Writes the whole file at the path it is given.
    using WriteProcedure = std::function<void(const std::filesystem::path&)>;

    //! What became of one write.
    struct Outcome {
        //! Where the new content went: the target or the fallback; none when it was not written.
        std::optional<std::filesystem::path> written;
        //! For content that was not written, the failure's message.
        std::optional<std::string> error;
        //! For content that was not written, whether a file is at the target.
        bool target_exists = false;
    };

    //! Writes the file through a temporary one and says what became of it.
    //! A target held open by another program stays as it is, and this run's
    //! content goes to FallbackPath. Never throws for a failed write.
    static Outcome Write(const std::filesystem::path& target, const WriteProcedure& write);

    //! Creates an empty "<name>.tmp-<random><ext>" beside the target, failing
    //! rather than opening a file or link that is already there.
    static std::filesystem::path CreateTemporary(const std::filesystem::path& target);

    //! "<folder>/<name>-HHmmss<ext>" with the local time of day.
    static std::filesystem::path FallbackPath(const std::filesystem::path& path);

    //! Removes the file if it is there; every failure is ignored.
    static void TryDelete(const std::filesystem::path& path) noexcept;
};

}  // namespace tallyvane::output
