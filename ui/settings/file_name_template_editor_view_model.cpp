#include "ui/settings/file_name_template_editor_view_model.h"

#include <algorithm>

#include "app/viewmodel/command.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/reports/framework/file_name_template_editor.h"
#include "core/reports/framework/report_file_name.h"
#include "ui/settings/file_name_tag_view_model.h"

namespace tallyvane::ui {

using reports::FileNameTemplateEditor;
using reports::ReportFileName;

FileNameTemplateEditorViewModel::FileNameTemplateEditorViewModel(const std::optional<std::string>& file_template,
                                                                 std::chrono::year_month_day sample_from,
                                                                 std::chrono::year_month_day sample_to, QObject* parent)
    : QObject(parent), from_(sample_from), to_(sample_to) {
    loaded_ = (!file_template || common::IsBlank(*file_template)) ? std::string(kDefaultTemplate)
                                                                  : common::Trim(*file_template);
    for (const auto& token : ReportFileName::KnownTokens()) {
        const std::string name(token.name);
        palette_.push_back({name, FileNameTemplateEditor::Label(name),
                            FileNameTagViewModel::TokenTooltip(name, from_, to_), FileNameTagPalette::Background(name),
                            FileNameTagPalette::Foreground(name), false});
    }
    Rebuild(loaded_);
    // A stored template that cannot be used is shown as the tags make it, saved that way, and said so.
    if (auto refusal = ReportFileName::Validate(loaded_)) {
        stored_refusal_ = "Șablonul salvat „" + loaded_ + "” nu poate fi folosit. " + *refusal;
        edited_ = true;
    }
    Refresh();
}

std::string FileNameTemplateEditorViewModel::Template() const {
    if (!edited_) return loaded_;
    std::vector<reports::FileNameSegment> segments;
    segments.reserve(tags_.size());
    for (const auto* tag : tags_) segments.push_back(tag->ToSegment());
    return FileNameTemplateEditor::Compose(segments, separator_);
}

void FileNameTemplateEditorViewModel::SetExtension(std::string_view extension) {
    std::string value =
        common::IsBlank(extension) ? std::string("pdf") : common::ToLowerInvariant(common::Trim(extension));
    if (value == extension_) return;
    extension_ = std::move(value);
    Refresh();
}

void FileNameTemplateEditorViewModel::AddToken(std::string_view token) {
    for (const auto* tag : tags_) {
        if (tag->Token() && *tag->Token() == token) return;
    }
    tags_.push_back(Create(true, common::ToLowerInvariant(token)));
    OnTagsChanged();
}

void FileNameTemplateEditorViewModel::MoveTag(FileNameTagViewModel* tag, int target) {
    const auto at = std::find(tags_.begin(), tags_.end(), tag);
    if (at == tags_.end()) return;
    const int from = static_cast<int>(at - tags_.begin());
    target = std::clamp(target, 0, static_cast<int>(tags_.size()) - 1);
    if (target == from) return;
    tags_.erase(at);
    tags_.insert(tags_.begin() + target, tag);
    OnTagsChanged();
}

void FileNameTemplateEditorViewModel::RemoveTag(FileNameTagViewModel* tag) {
    const auto at = std::find(tags_.begin(), tags_.end(), tag);
    if (at == tags_.end()) return;
    tags_.erase(at);
    tag->deleteLater();
    OnTagsChanged();
}

void FileNameTemplateEditorViewModel::Reset() {
    Rebuild(std::string(kDefaultTemplate));
    edited_ = true;
    Refresh();
}

app::Command* FileNameTemplateEditorViewModel::ResetCommand() {
    if (!reset_command_) reset_command_ = new app::Command([this] { Reset(); }, {}, false, this);
    return reset_command_;
}

void FileNameTemplateEditorViewModel::Rebuild(const std::string& file_template) {
    rebuilding_ = true;
    for (auto* tag : tags_) tag->deleteLater();
    tags_.clear();
    const auto parsed = FileNameTemplateEditor::Parse(file_template);
    SetSeparator(parsed.separator);
    for (const auto& segment : parsed.segments) {
        // Text a file name cannot hold at all (a lone "/") would make a tag with nothing on it.
        if (!segment.is_token && FileNameTagViewModel::Sanitize(segment.value).empty()) continue;
        tags_.push_back(Create(segment.is_token, segment.value));
    }
    rebuilding_ = false;
    emit TagsChanged();
}

FileNameTagViewModel* FileNameTemplateEditorViewModel::Create(bool is_token, const std::string& value) {
    auto* tag =
        is_token ? FileNameTagViewModel::ForToken(value, from_, to_, this) : FileNameTagViewModel::ForText(value, this);
    tag->SetRemove([this, tag] { RemoveTag(tag); });
    return tag;
}

void FileNameTemplateEditorViewModel::OnTagsChanged() {
    emit TagsChanged();
    if (rebuilding_) return;
    edited_ = true;
    Refresh();
}

void FileNameTemplateEditorViewModel::Choose(bool value, std::string_view separator) {
    if (!value || separator_ == separator) return;
    SetSeparator(std::string(separator));
    edited_ = true;
    Refresh();
}

void FileNameTemplateEditorViewModel::SetSeparator(std::string separator) {
    if (separator_ == separator) return;
    separator_ = std::move(separator);
    for (const char* name :
         {"Separator", "SeparatorIsUnderscore", "SeparatorIsHyphen", "SeparatorIsSpace", "SeparatorIsDot"}) {
        emit PropertyChanged(QString::fromLatin1(name));
    }
}

void FileNameTemplateEditorViewModel::Refresh() {
    bool palette_changed = false;
    for (auto& option : palette_) {
        const bool used = std::any_of(tags_.begin(), tags_.end(),
                                      [&](const auto* tag) { return tag->Token() && *tag->Token() == option.token; });
        palette_changed = palette_changed || used != option.is_used;
        option.is_used = used;
    }
    if (palette_changed) emit PropertyChanged(QStringLiteral("Palette"));
    if (is_empty_ != tags_.empty()) {
        is_empty_ = tags_.empty();
        emit PropertyChanged(QStringLiteral("IsEmpty"));
    }
    std::string example = FileNameTemplateEditor::Preview(Template(), from_, to_, extension_);
    if (example != example_) {
        example_ = std::move(example);
        emit PropertyChanged(QStringLiteral("Example"));
    }
    emit PropertyChanged(QStringLiteral("Template"));
}

}  // namespace tallyvane::ui
