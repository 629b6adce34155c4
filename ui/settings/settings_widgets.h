#pragma once

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QString>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/viewmodel/command.h"
#include "core/models/firm_info.h"

class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLayout;
class QVBoxLayout;

namespace tallyvane::ui {

//! The pieces the settings window's tabs are made of, and the bindings that keep a widget and a view
//! model value equal. A binding follows the view model's `PropertyChanged(name)` signal.
class SettingsWidgets {
public:
    static QString Q(const std::string& text) { return QString::fromStdString(text); }
    static QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }
    static QString Q(const char* text) { return QString::fromUtf8(text); }

    //! The theme's colour of a brush key, `fallback` when the theme has none, as "#rrggbb".
    static QString Colour(std::string_view key, QColor fallback);
    //! Secondary text: hints, list columns.
    static QString Medium() { return Colour("SystemControlForegroundBaseMediumBrush", QColor(0x5F, 0x63, 0x68)); }
    static QString Subtle() { return Colour("NeutralSubtleFgBrush", QColor(0x80, 0x80, 0x80)); }
    static QString Border() { return Colour("NeutralBorderBrush", QColor(0xE5, 0xE7, 0xEA)); }
    static QString Warning() { return Colour("WarningFgBrush", QColor(0xB8, 0x86, 0x0B)); }

    //! A plain text in the default style, or in `pixels`, `weight`, `colour` (none: the default) when given.
    static QLabel* Text(const QString& text, int pixels = 0, int weight = 0, const QString& colour = {},
                        bool wrap = false, bool italic = false);
    //! A wrapping text of 12 px in the secondary colour.
    static QLabel* Hint(const QString& text) { return Text(text, 12, 0, Medium(), true); }
    //! A wrapping text of 12 px in the warning colour.
    static QLabel* WarningText(const QString& text) { return Text(text, 12, 0, Warning(), true); }
    //! A heading of 15 px, weight 600 unless given.
    static QLabel* Heading(const QString& text, int weight = 600) { return Text(text, 15, weight); }
    //! A one-line text that ends in an ellipsis when too long (its whole text as tooltip).
    static QLabel* Elided(const QString& text, int pixels = 0, const QString& colour = {});

    //! Shows or hides the widget; one not placed yet is only hidden (showing it would open it as a
    //! window of its own), and shows with the window it is placed in.
    static void Show(QWidget* widget, bool visible) {
        if (widget->parentWidget() != nullptr || !visible) widget->setVisible(visible);
    }
    static QPushButton* Button(const QString& text, int min_width = 0, int height = 0);
    //! A button that runs the command (see BindCommand).
    static QPushButton* CommandButton(const QString& text, app::Command* command, int min_width = 0, int height = 0);
    //! A text box 38 high (unless given) with an optional watermark.
    static QLineEdit* TextBox(const QString& placeholder = {}, int height = 38);

    //! A vertical column with the given spacing and no margins.
    static QVBoxLayout* Column(int spacing);
    //! The section of a tab: a column with spacing 6 holding the label and the widgets.
    static QVBoxLayout* Section(const QString& label, std::initializer_list<QWidget*> widgets);
    //! A widget that holds a layout (to place it where a widget goes).
    static QWidget* Holder(QLayout* layout);
    //! A horizontal row: cells of widgets with a width each (0: its own size, -1: the rest of the row,
    //! more: that many pixels), `gap` pixels apart.
    struct Cell {
        QWidget* widget;
        int width = 0;
    };
    static QHBoxLayout* Row(int gap, std::initializer_list<Cell> cells);
    //! A block of a tab: a line at its top, 14 above its content, the content a column with `spacing`
    //! that starts with the heading and the hint when they are given.
    static QFrame* Block(QVBoxLayout*& content, int spacing, const QString& heading = {}, const QString& hint = {});
    //! A box in the soft accent colour with rounded corners (an example, a preview), its content a column.
    static QFrame* SoftBox(QVBoxLayout*& content, int spacing, QMargins padding);
    //! A list box with a thin rounded border in `border`, transparent, `height` high.
    static QListWidget* ListBox(int height, const QString& border);

    //! The button runs the command; it is enabled while the command can run and `enabled` (when
    //! given) says yes; `refresh_on` tells when to ask `enabled` again.
    template <typename Vm>
    static void BindCommand(QAbstractButton* button, app::Command* command, Vm* vm = nullptr,
                            std::vector<const char*> refresh_on = {}, std::function<bool()> enabled = {});
    static void BindCommand(QAbstractButton* button, app::Command* command);

    //! The text box and a text of the view model kept equal both ways.
    template <typename Vm>
    static QLineEdit* BindText(QLineEdit* edit, Vm* vm, const char* property, std::function<std::string()> get,
                               std::function<void(std::string)> set);
    //! The same, through the view model's own getter and setter.
    template <typename Vm>
    static QLineEdit* BindText(QLineEdit* edit, Vm* vm, const char* property, const std::string& (Vm::*get)() const,
                               void (Vm::*set)(std::string)) {
        return BindText(
            edit, vm, property, [vm, get] { return (vm->*get)(); },
            [vm, set](std::string value) { (vm->*set)(std::move(value)); });
    }
    template <typename Vm>
    static QCheckBox* BindCheck(QCheckBox* box, Vm* vm, const char* property, std::function<bool()> get,
                                std::function<void(bool)> set);
    //! A check box with the text, kept equal to a yes or no of the view model.
    template <typename Vm>
    static QCheckBox* Check(Vm* vm, const char* text, const char* property, bool (Vm::*get)() const,
                            void (Vm::*set)(bool)) {
        return BindCheck(
            new QCheckBox(QString::fromUtf8(text)), vm, property, [vm, get] { return (vm->*get)(); },
            [vm, set](bool on) { (vm->*set)(on); });
    }
    //! A label showing a text of the view model (and only while it is not empty, when `hide_empty`).
    template <typename Vm>
    static QLabel* BindLabel(QLabel* label, Vm* vm, std::vector<const char*> properties,
                             std::function<std::string()> get, bool hide_empty = false);
    //! The widget shown while `visible` says yes.
    template <typename Vm>
    static void BindVisible(QWidget* widget, Vm* vm, std::vector<const char*> properties,
                            std::function<bool()> visible);
    //! The widget enabled while `enabled` says yes.
    template <typename Vm>
    static void BindEnabled(QWidget* widget, Vm* vm, std::vector<const char*> properties,
                            std::function<bool()> enabled);

    //! A list box of the rows, each drawn by `draw`, its selection handed to `select`. The caller
    //! connects `fill` (redraws the rows) to the rows' changes and `sync` (marks the selected row) to
    //! the selection's.
    struct RowBinding {
        std::function<void()> fill;
        std::function<void()> sync;
    };
    template <typename Item>
    static RowBinding BindRows(QListWidget* list, std::function<const std::vector<Item*>&()> rows,
                               std::function<Item*()> selected, std::function<void(Item*)> select,
                               std::function<QWidget*(Item*)> draw);
    //! A drop-down of firms by name with a placeholder; choosing one hands it to `choose`. `fill`
    //! redraws it from `firms` with `chosen` as its choice.
    static std::function<void()> BindFirms(QComboBox* box, std::function<std::vector<models::FirmInfoPtr>()> firms,
                                           std::function<models::FirmInfoPtr()> chosen,
                                           std::function<void(models::FirmInfoPtr)> choose);
    //! The row that adds a firm to a list and removes the selected one: the drop-down of `BindFirms`,
    //! redrawn when `vm` says "AvailableFirms" or "FirmToAdd", and the two buttons with their commands.
    struct FirmAdder {
        std::function<std::vector<models::FirmInfoPtr>()> firms;
        std::function<models::FirmInfoPtr()> chosen;
        std::function<void(models::FirmInfoPtr)> choose;
        app::Command* add;
        app::Command* remove;
        const char* remove_text;
    };
    template <typename Vm>
    static QHBoxLayout* FirmAdderRow(Vm* vm, const FirmAdder& adder);
    //! Keeps the list's row `item` as tall as its drawing `row` needs at the list's width, when the
    //! drawing's texts change (a refusal that wraps under an address) and when the list is resized.
    static void FollowRowHeight(QListWidget* list, QListWidgetItem* item, QWidget* row);

private:
    static bool Names(const QString& name, const std::vector<const char*>& properties) {
        return std::any_of(properties.begin(), properties.end(),
                           [&name](const char* p) { return name == QLatin1String(p); });
    }
};

template <typename Vm>
void SettingsWidgets::BindCommand(QAbstractButton* button, app::Command* command, Vm* vm,
                                  std::vector<const char*> refresh_on, std::function<bool()> enabled) {
    BindCommand(button, command);
    if (!enabled || vm == nullptr) return;
    const auto refresh = [button, command, enabled] { button->setEnabled(command->CanExecute() && enabled()); };
    QObject::connect(command, &app::Command::CanExecuteChanged, button, refresh);
    QObject::connect(vm, &Vm::PropertyChanged, button, [refresh, refresh_on](const QString& name) {
        if (Names(name, refresh_on)) refresh();
    });
    refresh();
}

template <typename Vm>
QLineEdit* SettingsWidgets::BindText(QLineEdit* edit, Vm* vm, const char* property, std::function<std::string()> get,
                                     std::function<void(std::string)> set) {
    edit->setText(Q(get()));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [set](const QString& text) { set(text.toStdString()); });
    QObject::connect(vm, &Vm::PropertyChanged, edit, [edit, property, get](const QString& name) {
        if (name == QLatin1String(property) && edit->text() != Q(get())) edit->setText(Q(get()));
    });
    return edit;
}

template <typename Vm>
QCheckBox* SettingsWidgets::BindCheck(QCheckBox* box, Vm* vm, const char* property, std::function<bool()> get,
                                      std::function<void(bool)> set) {
    box->setChecked(get());
    QObject::connect(box, &QCheckBox::toggled, box, [set](bool on) { set(on); });
    QObject::connect(vm, &Vm::PropertyChanged, box, [box, property, get](const QString& name) {
        if (name == QLatin1String(property) && box->isChecked() != get()) box->setChecked(get());
    });
    return box;
}

template <typename Vm>
QLabel* SettingsWidgets::BindLabel(QLabel* label, Vm* vm, std::vector<const char*> properties,
                                   std::function<std::string()> get, bool hide_empty) {
    const auto refresh = [label, get, hide_empty] {
        const std::string text = get();
        label->setText(Q(text));
        if (hide_empty) Show(label, !text.empty());
    };
    refresh();
    QObject::connect(vm, &Vm::PropertyChanged, label, [refresh, properties](const QString& name) {
        if (Names(name, properties)) refresh();
    });
    return label;
}

template <typename Vm>
void SettingsWidgets::BindVisible(QWidget* widget, Vm* vm, std::vector<const char*> properties,
                                  std::function<bool()> visible) {
    Show(widget, visible());
    QObject::connect(vm, &Vm::PropertyChanged, widget, [widget, visible, properties](const QString& name) {
        if (Names(name, properties)) Show(widget, visible());
    });
}

template <typename Vm>
void SettingsWidgets::BindEnabled(QWidget* widget, Vm* vm, std::vector<const char*> properties,
                                  std::function<bool()> enabled) {
    widget->setEnabled(enabled());
    QObject::connect(vm, &Vm::PropertyChanged, widget, [widget, enabled, properties](const QString& name) {
        if (Names(name, properties)) widget->setEnabled(enabled());
    });
}

template <typename Vm>
QHBoxLayout* SettingsWidgets::FirmAdderRow(Vm* vm, const FirmAdder& adder) {
    auto* picker = new QComboBox;
    picker->setFixedHeight(34);
    const auto fill = BindFirms(picker, adder.firms, adder.chosen, adder.choose);
    QObject::connect(vm, &Vm::PropertyChanged, picker, [fill](const QString& name) {
        if (Names(name, {"AvailableFirms", "FirmToAdd"})) fill();
    });
    QPushButton* add = Button(QString::fromUtf8("Adaugă firmă"), 140, 34);
    BindCommand(add, adder.add);
    QPushButton* remove = Button(QString::fromUtf8(adder.remove_text), 110, 34);
    BindCommand(remove, adder.remove);
    return Row(8, {{picker, -1}, {add}, {remove}});
}

template <typename Item>
SettingsWidgets::RowBinding SettingsWidgets::BindRows(QListWidget* list,
                                                      std::function<const std::vector<Item*>&()> rows,
                                                      std::function<Item*()> selected,
                                                      std::function<void(Item*)> select,
                                                      std::function<QWidget*(Item*)> draw) {
    auto sync = [list, rows, selected] {
        const auto& all = rows();
        const auto at = std::find(all.begin(), all.end(), selected());
        const int current = at == all.end() ? -1 : static_cast<int>(at - all.begin());
        if (list->currentRow() == current) return;
        const QSignalBlocker quiet(list);
        list->setCurrentRow(current);
    };
    auto fill = [list, rows, draw, sync] {
        {
            const QSignalBlocker quiet(list);
            list->clear();
            for (Item* row : rows()) {
                auto* item = new QListWidgetItem(list);
                QWidget* widget = draw(row);
                list->setItemWidget(item, widget);
                FollowRowHeight(list, item, widget);
            }
            list->setCurrentRow(-1);
        }
        sync();
    };
    QObject::connect(list, &QListWidget::currentRowChanged, list, [rows, select](int index) {
        const auto& all = rows();
        if (index >= 0 && index < static_cast<int>(all.size())) select(all[static_cast<std::size_t>(index)]);
    });
    fill();
    return {fill, sync};
}

}  // namespace tallyvane::ui
