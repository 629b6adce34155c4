#include "ui/settings/firm_output_list_view_model.h"

#include <algorithm>
#include <set>

#include "app/viewmodel/command.h"
#include "core/common/romanian_numerals.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/models/firm_info.h"
#include "core/output/files/output_destination.h"
#include "core/reports/framework/output_folder_collision.h"
#include "ui/settings/firm_output_row_view_model.h"

namespace tallyvane::ui {
namespace {

using KeySet = std::set<std::string, common::OrdinalIgnoreCaseLess>;

std::string FullLabel(const FirmOutputRowViewModel& row) {
    return "\u201E" + row.DisplayName() + " (" +
           reports::OutputFolderCollision::CodeText(FirmOutputListViewModel::CodeOf(row)) + ")\u201D";
}

//! The name alone, unless another row of the destination has the same one.
std::string ShortLabel(const FirmOutputRowViewModel& row, const std::vector<FirmOutputRowViewModel*>& rows) {
    const std::string name = row.DisplayName();
    const bool shared = std::any_of(rows.begin(), rows.end(), [&](const auto* other) {
        return other != &row && common::EqualsOrdinalIgnoreCase(other->DisplayName(), name);
    });
    return shared ? FullLabel(row) : "\u201E" + name + "\u201D";
}

std::string JoinFull(const std::vector<FirmOutputRowViewModel*>& rows) {
    std::vector<std::string> labels;
    for (const auto* row : rows) labels.push_back(FullLabel(*row));
    return reports::OutputFolderCollision::JoinRomanian(labels);
}

}  // namespace

FirmOutputListViewModel::FirmOutputListViewModel(const std::vector<output::FirmOutputFolder>& entries,
                                                 std::vector<models::FirmInfoPtr> firms, QObject* parent)
    : QObject(parent), firms_(std::move(firms)) {
    KeySet known;
    for (const auto& firm : firms_) known.insert(firm->IdentityKey());
    for (const auto& entry : entries) {
        rows_.push_back(
            new FirmOutputRowViewModel(entry.firm_key, entry.firm_name, entry.folder,
                                       known.contains(models::FirmInfo::NormalizeIdentityKey(entry.firm_key)), this));
    }
    selected_ = rows_.empty() ? nullptr : rows_.front();
    RefreshAvailable();
}

void FirmOutputListViewModel::SetSelectedRow(FirmOutputRowViewModel* row) {
    if (selected_ == row) return;
    selected_ = row;
    emit PropertyChanged(QStringLiteral("SelectedRow"));
    emit PropertyChanged(QStringLiteral("HasSelection"));
    if (remove_command_) remove_command_->RaiseCanExecuteChanged();
}

void FirmOutputListViewModel::SetFirmToAdd(models::FirmInfoPtr firm) {
    if (firm_to_add_ == firm) return;
    firm_to_add_ = std::move(firm);
    emit PropertyChanged(QStringLiteral("FirmToAdd"));
    if (add_command_) add_command_->RaiseCanExecuteChanged();
}

app::Command* FirmOutputListViewModel::AddCommand() {
    if (!add_command_)
        add_command_ = new app::Command([this] { Add(); }, [this] { return firm_to_add_ != nullptr; }, false, this);
    return add_command_;
}

app::Command* FirmOutputListViewModel::RemoveCommand() {
    if (!remove_command_) {
        remove_command_ = new app::Command([this] { Remove(); }, [this] { return selected_ != nullptr; }, false, this);
    }
    return remove_command_;
}

void FirmOutputListViewModel::Add() {
    if (!firm_to_add_) return;
    auto* row = new FirmOutputRowViewModel(firm_to_add_->IdentityKey(), firm_to_add_->name, {}, true, this);
    rows_.push_back(row);
    emit RowsChanged();
    SetSelectedRow(row);
    SetFirmToAdd(nullptr);
    RefreshAvailable();
}

void FirmOutputListViewModel::Remove() {
    if (!selected_) return;
    const auto at = std::find(rows_.begin(), rows_.end(), selected_);
    if (at == rows_.end()) return;
    const auto index = static_cast<std::size_t>(at - rows_.begin());
    (*at)->deleteLater();
    rows_.erase(at);
    emit RowsChanged();
    SetSelectedRow(rows_.empty() ? nullptr : rows_[std::min(index, rows_.size() - 1)]);
    RefreshAvailable();
}

void FirmOutputListViewModel::RefreshAvailable() {
    KeySet used;
    for (const auto* row : rows_) used.insert(row->FirmKey());
    available_.clear();
    for (const auto& firm : firms_) {
        if (!used.contains(firm->IdentityKey())) available_.push_back(firm);
    }
    emit PropertyChanged(QStringLiteral("AvailableFirms"));
}

std::optional<std::pair<FirmOutputRowViewModel*, std::string>> FirmOutputListViewModel::FirstInvalidRow() const {
    for (auto* row : rows_) {
        if (common::IsBlank(row->Folder())) continue;
        if (auto message = output::OutputDestination::Validate(row->Folder())) return std::pair{row, *message};
    }
    return std::nullopt;
}

std::vector<FirmOutputListViewModel::DuplicateDestination> FirmOutputListViewModel::DuplicateDestinations(
    const std::optional<std::string>& file_template) const {
    struct Group {
        std::string folder;
        std::vector<FirmOutputRowViewModel*> rows;
        std::vector<models::FirmInfoPtr> firms;
    };
    std::vector<Group> groups;
    for (auto* row : rows_) {
        if (common::IsBlank(row->Folder())) continue;
        auto firm = FirmOf(*row);
        std::string folder =
            reports::OutputFolderCollision::NormalizeFolder(output::OutputDestination::Resolve(row->Folder(), *firm));
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& g) { return common::EqualsOrdinalIgnoreCase(g.folder, folder); });
        if (group == groups.end()) {
            groups.push_back({std::move(folder), {row}, {firm}});
        } else {
            group->rows.push_back(row);
            group->firms.push_back(firm);
        }
    }
    std::vector<DuplicateDestination> result;
    for (auto& group : groups) {
        if (group.rows.size() < 2) continue;
        const auto outcome = reports::OutputFolderCollision::Classify(group.firms, file_template);
        KeySet colliding;
        for (const auto& firm : outcome.colliding) colliding.insert(firm->IdentityKey());
        DuplicateDestination destination{group.folder, group.rows, outcome.files_overwrite, outcome.cause, {}};
        for (std::size_t i = 0; i < group.rows.size(); ++i) {
            if (colliding.contains(group.firms[i]->IdentityKey())) destination.colliding_rows.push_back(group.rows[i]);
        }
        result.push_back(std::move(destination));
    }
    return result;
}

std::vector<FirmOutputListViewModel::DuplicateDestination> FirmOutputListViewModel::OverwritingDestinations(
    const std::optional<std::string>& file_template) const {
    auto all = DuplicateDestinations(file_template);
    std::erase_if(all, [](const auto& destination) { return !destination.files_overwrite; });
    return all;
}

std::string FirmOutputListViewModel::DuplicateDestination::Describe() const {
    const std::string reason =
        cause == reports::OutputFolderCollisionCause::SameName
            ? "Firmele au același nume, deci fișierele lor ies cu aceeași denumire și rapoartele se vor suprascrie "
              "unele pe altele."
            : "Fișierele lor ies cu același nume și rapoartele se vor suprascrie unele pe altele.";
    return "Firmele " + JoinFull(colliding_rows) + " au aceeași destinație: " + folder + ". " + reason + " " +
           "Doriți să salvați setările așa?";
}

std::string FirmOutputListViewModel::DuplicateDestination::DescribeLine() const {
    std::string line = "\u26A0 " + JoinFull(colliding_rows) + " \u2192 " + folder +
                       " — fișierele lor ies cu același nume și rapoartele se vor suprascrie unele pe altele.";
    std::vector<std::string> others;
    for (const auto* row : rows) {
        if (std::find(colliding_rows.begin(), colliding_rows.end(), row) == colliding_rows.end()) {
            others.push_back(ShortLabel(*row, rows));
        }
    }
    if (!others.empty()) {
        line += " Folderul e împărțit și cu " + reports::OutputFolderCollision::JoinRomanian(others) +
                " — acolo nu se suprascrie nimic.";
    }
    return line;
}

std::string FirmOutputListViewModel::DescribeAll(const std::vector<DuplicateDestination>& list) {
    std::vector<const DuplicateDestination*> overwriting;
    for (const auto& destination : list) {
        if (destination.files_overwrite) overwriting.push_back(&destination);
    }
    if (overwriting.empty()) return {};
    if (overwriting.size() == 1) return overwriting.front()->Describe();
    std::string text =
        "Mai multe firme împart aceeași destinație, iar rapoartele lor se vor suprascrie unele pe altele:\r\n\r\n";
    for (std::size_t i = 0; i < overwriting.size() && i < 6; ++i)
        text += "  " + overwriting[i]->DescribeLine() + "\r\n";
    if (overwriting.size() == 7) {
        text += "  … și încă o destinație în aceeași situație.\r\n";
    } else if (overwriting.size() > 7) {
        text += "  … și încă " +
                common::RomanianNumerals::WithNoun(static_cast<std::int64_t>(overwriting.size() - 6),
                                                   "destinații în aceeași situație") +
                ".\r\n";
    }
    return text + "\r\nDoriți să salvați setările așa?";
}

std::vector<output::FirmOutputFolder> FirmOutputListViewModel::ToEntries() const {
    std::vector<output::FirmOutputFolder> entries;
    for (const auto* row : rows_) {
        if (!common::IsBlank(row->Folder()))
            entries.push_back({row->FirmKey(), row->FirmName(), common::Trim(row->Folder())});
    }
    return entries;
}

std::string FirmOutputListViewModel::CodeOf(const FirmOutputRowViewModel& row) {
    const auto bar = row.FirmKey().rfind('|');
    return bar == std::string::npos ? row.FirmKey() : row.FirmKey().substr(bar + 1);
}

std::string FirmOutputListViewModel::RootOf(const std::string& firm_key) {
    const auto bar = firm_key.rfind('|');
    return bar == std::string::npos || bar == 0 ? std::string("/") : firm_key.substr(0, bar);
}

models::FirmInfoPtr FirmOutputListViewModel::FirmOf(const FirmOutputRowViewModel& row) const {
    for (const auto& firm : firms_) {
        if (common::EqualsOrdinalIgnoreCase(firm->IdentityKey(), row.FirmKey())) return firm;
    }
    return std::make_shared<const models::FirmInfo>(
        models::FirmInfo{.code = CodeOf(row), .install_root = RootOf(row.FirmKey()), .name = row.DisplayName()});
}

}  // namespace tallyvane::ui
