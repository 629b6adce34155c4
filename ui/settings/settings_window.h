#pragma once

#include <QPointF>
#include <map>
#include <memory>

#include "app/dialogs/app_dialog.h"
#include "ui/settings/settings_window_view_model.h"

class QHBoxLayout;
class QMouseEvent;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace tallyvane::discovery {
class ISagaInstallScanner;
}

namespace tallyvane::ui {

class FileNameTagViewModel;

//! "Setări": every user setting on four tabs (General, Firmă contabilă, E-mail, Confidențialitate)
//! with "Salvează" and "Anulează". The view model checks and saves; the window only lays out and binds,
//! and adds what a view model cannot do: the pickers, and dragging the file-name tags into order.
class SettingsWindow final : public app::AppDialog {
public:
    //! `seams` carries what the program gives (messages, connection test, signing line, e-mail
    //! context); the window adds its own pickers and closing.
    SettingsWindow(const app::UserConfig& settings, SettingsWindowInputs inputs, SettingsWindowViewModel::Seams seams,
                   std::shared_ptr<discovery::ISagaInstallScanner> scanner, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    SettingsWindowViewModel& ViewModel() const { return *view_model_; }
    //! Opens on the e-mail tab (when the send window asked for Settings › E-mail).
    void SelectEmailTab();
    QTabWidget* Tabs() const { return tabs_; }

    //! Where a tag dragged from `dragged` goes for the pointer at `point` (in the tag area's
    //! coordinates), from the tags' places as drawn; -1 to leave it.
    int TagIndexAt(QPointF point, int dragged) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    //! The pickers and the closing the window gives the view model, and message boxes when none came.
    void AddWindowSeams(SettingsWindowViewModel::Seams& seams);
    QTabWidget* BuildTabs();
    //! "Salvează" and "Anulează".
    QHBoxLayout* BuildButtons();
    //! A tab's page: a scroll area around a column with a margin of 12 and `spacing` between its parts.
    static QWidget* Page(QVBoxLayout*& column, int spacing);
    QWidget* BuildGeneralTab();
    QWidget* BuildFileNameSection();
    QWidget* BuildOfficeTab();
    QWidget* BuildEmailTab();
    QWidget* BuildPrivacyTab();

    //! Draws the tags in their order: new chips for new tags, none for removed ones.
    void ArrangeTags();
    QWidget* MakeTagChip(FileNameTagViewModel* tag);
    //! Listens to the pointer on the tag area, so a tag can be pressed and dragged to its place.
    void HookFileNameTagDrag();
    void OnTagPointerPressed(QMouseEvent* event);
    void OnTagPointerMoved(QMouseEvent* event);
    void OnTagPointerReleased(bool release_capture);

    std::unique_ptr<app::IMessageBoxes> own_messages_;
    std::shared_ptr<discovery::ISagaInstallScanner> scanner_;
    SettingsWindowViewModel* view_model_ = nullptr;
    QTabWidget* tabs_ = nullptr;

    QWidget* tag_host_ = nullptr;
    std::map<FileNameTagViewModel*, QWidget*> tag_chips_;
    FileNameTagViewModel* dragged_tag_ = nullptr;
    QPointF press_point_;
    bool dragging_ = false;
};

}  // namespace tallyvane::ui
