#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/reports/framework/file_name_segment.h"

namespace tallyvane::ui {

//! The colours of the file-name tags: one pair per token (letter case ignored), a neutral pair for
//! other tokens and for fixed text. Colours are "#rrggbb".
class FileNameTagPalette {
public:
    static std::string Background(std::string_view token);
    static std::string Foreground(std::string_view token);
};

//! One piece of the file-name template as a tag: a token filled in per report, or fixed text carried
//! over from a template saved earlier (which can be removed but not edited).
class FileNameTagViewModel final : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view kTextTooltip =
        "Text fix, dintr-un șablon salvat anterior. Poate fi eliminat, dar nu modificat aici.";

    static FileNameTagViewModel* ForToken(std::string_view token, std::chrono::year_month_day from,
                                          std::chrono::year_month_day to, QObject* parent = nullptr);
    static FileNameTagViewModel* ForText(std::string_view text, QObject* parent = nullptr);

    //! The token in lower case; none for fixed text.
    const std::optional<std::string>& Token() const { return token_; }
    bool IsToken() const { return token_.has_value(); }
    bool IsText() const { return !token_.has_value(); }
    const std::string& Label() const { return label_; }
    const std::string& Tooltip() const { return tooltip_; }
    const std::string& Background() const { return background_; }
    const std::string& Foreground() const { return foreground_; }
    const std::string& Text() const { return text_; }
    double Opacity() const { return opacity_; }
    //! 0.55 while the tag is dragged, 1 otherwise.
    void SetOpacity(double opacity);
    //! Takes the tag out of its editor.
    void Remove() const {
        if (remove_) remove_();
    }
    void SetRemove(std::function<void()> remove) { remove_ = std::move(remove); }

    reports::FileNameSegment ToSegment() const;
    //! The text without what a file name cannot hold (\ / : * ? " < > |, control characters) and braces.
    static std::string Sanitize(std::string_view text);
    //! The token's description, " — ex: " and what it gives on the sample period.
    static std::string TokenTooltip(std::string_view token, std::chrono::year_month_day from,
                                    std::chrono::year_month_day to);

signals:
    void PropertyChanged(const QString& name);

private:
    explicit FileNameTagViewModel(QObject* parent) : QObject(parent) {}

    std::optional<std::string> token_;
    std::string label_;
    std::string tooltip_;
    std::string background_;
    std::string foreground_;
    std::string text_;
    double opacity_ = 1.0;
    std::function<void()> remove_;
};

}  // namespace tallyvane::ui
