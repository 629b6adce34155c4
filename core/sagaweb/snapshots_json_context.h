#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/sagaweb/snapshot_record.h"

namespace tallyvane::sagaweb {

//! The one JSON form of the catalogue (snapshots.json) and of a slot's pending
//! record: indented by two spaces, CR LF line ends, no line end after the last
//! brace; members in their fixed order, absent values left out, unknown
//! members after the known ones; everything outside printable ASCII (and
//! < > & ' + `) as \u escapes; times as ISO 8601 ("2024-03-05T09:07:00", a
//! fraction only when there is one, the local offset for the import and file
//! times). Reading matches names exactly and accepts no comments, no trailing
//! commas, no number written as a string and no other time form: anything
//! else throws SnapshotJsonException.
class SnapshotsJsonContext {
public:
    static std::string WriteCatalog(const SnapshotCatalog& catalog);
    //! The JSON literal null reads as an empty catalogue without unknown members.
    static SnapshotCatalog ReadCatalog(std::string_view text);

    static std::string WriteRecord(const SnapshotRecord& record);
    //! None for the JSON literal null.
    static std::optional<SnapshotRecord> ReadRecord(std::string_view text);

    //! The ISO 8601 text of a time; with an offset, that offset after it.
    static std::string FormatTime(LocalClock::Time time, std::optional<std::chrono::minutes> offset = std::nullopt);
    //! A time in one of the forms FormatTime writes (or with "Z"); an offset
    //! or Z turns it into this computer's local time. None for another form.
    static std::optional<LocalClock::Time> ParseTime(std::string_view text);
};

}  // namespace tallyvane::sagaweb
