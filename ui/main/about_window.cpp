/*
 * Builds the fixed-size About dialog as one column of labels above a close button. The texts come
 * ready from AboutWindowViewModel, which is made before the widgets and belongs to the window as
 * its QObject child. The view model's close callback leads back to the window, so the button's
 * command ends the dialog with true.
 */
#include "ui/main/about_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/dialogs/view_binding.h"
#include "app/dialogs/window_extensions.h"
#include "app/host/app_version.h"
#include "app/theme/theme_brushes.h"
#include "app/viewmodel/command.h"
#include "ui/main/about_window_view_model.h"

namespace tallyvane::ui {

namespace {

// Made without a parent: the grid hands the label to the window when it is added. Plain text keeps
// a "<" in a version from being read as markup.
QLabel* Text(const std::string& text, int top_margin) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(0, top_margin, 0, 0);
    return label;
}

QLabel* Notice(const std::string& text, int top_margin) {
    QLabel* label = Text(text, top_margin);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     app::ThemeBrushes::Lookup("NeutralSubtleFgBrush", QBrush(QColor(0x59, 0x59, 0x59))).color());
    label->setPalette(palette);
    return label;
}

}  // namespace

// The two layers of optional tell two cases apart: an outer none takes AppVersion::Whole(), while
// an outer value that holds none reaches the view model as "no version" and shows "(necunoscută)".
AboutWindow::AboutWindow(const std::optional<std::optional<std::string>>& version, QWidget* parent)
    : app::AppDialog(parent),
      view_model_(
          new AboutWindowViewModel([this](bool result) { app::WindowExtensions::CloseWithResult(*this, result); },
                                   version ? *version : app::AppVersion::Whole(), this)) {
    const AboutWindowViewModel& vm = *view_model_;
    setWindowTitle("Despre Tallyvane");
    setFixedSize(560, 500);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 20);
    grid->setVerticalSpacing(0);
    QLabel* name = Text("Tallyvane", 0);
    QFont heading = name->font();
    heading.setPixelSize(22);
    heading.setWeight(QFont::Bold);
    name->setFont(heading);
    grid->addWidget(name, 0, 0);
    grid->addWidget(Text(vm.VersionText(), 8), 1, 0);
    grid->addWidget(Text(vm.VendorContactText(), 16), 2, 0);
    grid->addWidget(Notice(vm.DisclaimerIndependence(), 20), 3, 0);
    grid->addWidget(Notice(vm.DisclaimerTrademark(), 8), 4, 0);
    // The empty row 5 takes the height left over, which keeps the texts at the top and the button
    // at the bottom.
    grid->setRowStretch(5, 1);

    auto* close = new QPushButton("Închide");
    close->setMinimumWidth(120);
    close->setFixedHeight(38);
    close->setDefault(true);
    SetCancelButton(close);
    grid->addWidget(close, 6, 0, Qt::AlignRight);
    app::ViewBinding::BindCommand(close, vm.CloseCommand());
}

}  // namespace tallyvane::ui
