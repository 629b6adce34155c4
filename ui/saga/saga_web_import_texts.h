#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace tallyvane::sagaweb {
struct DownloadCandidate;
struct DownloadFolder;
struct SagaWebImportResult;
struct SnapshotRecord;
}  // namespace tallyvane::sagaweb

namespace tallyvane::ui {

//! The Romanian texts of the Saga Web import window and of the main window's Saga Web banner: what
//! an import did, what the watched folder holds, and how a download or an imported copy is described.
//! Dates print as the "ro-RO" culture writes them.
class SagaWebImportTexts {
public:
    //! One import's result line, after the file's prefix: "importată — „name”, copie din
    //! dd.MM.yyyy, HH:mm." (with the invitation to type the name when the backup held none), "a înlocuit
    //! copia mai veche …" or "este deja importată („name”).".
    static std::string Describe(const sagaweb::SagaWebImportResult& result);
    //! An import's result line, after the file's prefix, for a failure that is not one of the
    //! importer's refusals: "importul a eșuat: discul este plin." for a system error whose reason
    //! has Romanian words, else a line that sends to the log, which holds the error's own text.
    static std::string ImportFailed(const std::exception& error);
    //! The note about the backups too old to be listed; none below 1.
    static std::optional<std::string> OlderHiddenLine(int count);
    //! The headline over the candidate list, from the folder and the candidates found there.
    static std::string DownloadsHeadline(const sagaweb::DownloadFolder& folder,
                                         const std::vector<sagaweb::DownloadCandidate>& candidates);
    //! The watched folder's path, or "Descărcări (nu a putut fi găsit)" when there is none.
    static std::string FolderText(const sagaweb::DownloadFolder& folder);

    //! A candidate that supersedes an imported copy and whose own date is known: "Copie mai nouă pentru
    //! „name” (old → new)"; none otherwise.
    static std::optional<std::string> CandidateNewer(const sagaweb::DownloadCandidate& candidate);
    //! A candidate no newer than the firm's imported copy: "Nu este mai nouă decât copia importată a
    //! firmei „name” (din dd.MM.yyyy, HH:mm)"; none otherwise.
    static std::optional<std::string> CandidateNotNewer(const sagaweb::DownloadCandidate& candidate);
    //! "copie din …" when the backup's date is known, then "descărcat dd.MM.yyyy HH:mm · 1,5 MB".
    static std::string CandidateDetail(const sagaweb::DownloadCandidate& candidate);
    //! A file's size as "512 B", "43 KB" below a mebibyte, else "1,5 MB" (ro-RO figures).
    static std::string SizeText(std::int64_t bytes);

    //! "CUI 12345678 · Saga C · copie din dd.MM.yyyy, HH:mm".
    static std::string FirmDetail(const sagaweb::SnapshotRecord& record);
    //! The user may name the firm: its name was not read from the backup itself.
    static bool CanRename(const sagaweb::SnapshotRecord& record);

    //! The main window's banner about downloads not imported yet; none when every candidate is at
    //! most as new as the firm's imported copy. `chosen`: the folder is one the user chose.
    static std::optional<std::string> BannerFor(const std::vector<sagaweb::DownloadCandidate>& candidates, bool chosen);

    //! The status line when a selection holds no .zip or .fbk file.
    static constexpr const char* kDropHint =
        "Trageți aici fișiere .zip descărcate din Saga Web (sau fișierul .FBK din ele).";
};

}  // namespace tallyvane::ui
