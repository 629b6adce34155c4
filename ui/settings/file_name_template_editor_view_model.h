#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::app {
class Command;
}

namespace tallyvane::ui {

class FileNameTagViewModel;

//! One button of the palette of tokens that can be added to the template.
struct FileNameTokenOption {
    std::string token;
    std::string label;
    std::string tooltip;
    std::string background;
    std::string foreground;
    bool is_used = false;
    bool CanAdd() const { return !is_used; }
};

//! The file-name template edited as a row of tags: tokens and fixed text carried over from a template
//! saved earlier, a palette to add tokens, four separators, a reset and a live example name. The
//! template's rules stay with FileNameTemplateEditor and ReportFileName; this only keeps the tags.
//!
//! A usable stored template is handed back exactly as stored until the user changes something, so
//! a separator or text the tags cannot express is not lost by opening the settings.
class FileNameTemplateEditorViewModel final : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view kDefaultTemplate = "{firma}_{raport}_{perioada}";

    FileNameTemplateEditorViewModel(const std::optional<std::string>& file_template,
                                    std::chrono::year_month_day sample_from, std::chrono::year_month_day sample_to,
                                    QObject* parent = nullptr);

    const std::vector<FileNameTagViewModel*>& Tags() const { return tags_; }
    const std::vector<FileNameTokenOption>& Palette() const { return palette_; }
    const std::string& Separator() const { return separator_; }
    bool SeparatorIsUnderscore() const { return separator_ == "_"; }
    bool SeparatorIsHyphen() const { return separator_ == "-"; }
    bool SeparatorIsSpace() const { return separator_ == " "; }
    bool SeparatorIsDot() const { return separator_ == "."; }
    //! Choosing another separator recomposes the template; false, or the current one, does nothing.
    void SetSeparatorIsUnderscore(bool value) { Choose(value, "_"); }
    void SetSeparatorIsHyphen(bool value) { Choose(value, "-"); }
    void SetSeparatorIsSpace(bool value) { Choose(value, " "); }
    void SetSeparatorIsDot(bool value) { Choose(value, "."); }
    const std::string& Example() const { return example_; }
    bool IsEmpty() const { return tags_.empty(); }

    //! The template to save: as stored until edited, then composed from the tags.
    std::string Template() const;
    //! Why the stored template cannot be used (its refusal, as saving would give it), or empty: the
    //! tags then show what of it can be kept, and saving replaces it.
    const std::string& StoredRefusal() const { return stored_refusal_; }
    //! The example's extension; blank gives "pdf".
    void SetExtension(std::string_view extension);
    //! Appends a token tag unless the token is there already.
    void AddToken(std::string_view token);
    //! Moves the tag to `target`, clamped to the list.
    void MoveTag(FileNameTagViewModel* tag, int target);
    void RemoveTag(FileNameTagViewModel* tag);
    //! Back to "{firma}_{raport}_{perioada}".
    void Reset();
    app::Command* ResetCommand();

signals:
    void PropertyChanged(const QString& name);
    //! A tag was added, removed or moved, or the tags were rebuilt.
    void TagsChanged();

private:
    void Rebuild(const std::string& file_template);
    FileNameTagViewModel* Create(bool is_token, const std::string& value);
    void OnTagsChanged();
    void Choose(bool value, std::string_view separator);
    void SetSeparator(std::string separator);
    void Refresh();

    std::string loaded_;
    std::string stored_refusal_;
    std::chrono::year_month_day from_;
    std::chrono::year_month_day to_;
    std::vector<FileNameTagViewModel*> tags_;
    std::vector<FileNameTokenOption> palette_;
    std::string separator_ = "_";
    std::string example_;
    bool is_empty_ = false;
    std::string extension_ = "pdf";
    bool edited_ = false;
    bool rebuilding_ = false;
    app::Command* reset_command_ = nullptr;
};

}  // namespace tallyvane::ui
