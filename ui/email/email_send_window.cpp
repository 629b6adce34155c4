#include "ui/email/email_send_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>

#include "app/dialogs/view_binding.h"
#include "app/dialogs/widget_texts.h"
#include "app/dialogs/window_extensions.h"
#include "app/theme/theme.h"
#include "app/theme/theme_brushes.h"
#include "app/viewmodel/command.h"
#include "ui/email/email_attachment_row_view_model.h"
#include "ui/email/email_report_choice_view_model.h"
#include "ui/email/email_send_firm_row_view_model.h"
#include "ui/email/email_send_view_model.h"

namespace tallyvane::ui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QString Css(const char* key, QColor fallback) {
    return app::ThemeBrushes::Lookup(key, QBrush(fallback)).color().name();
}
QString Subtle() { return Css("NeutralSubtleFgBrush", QColor(0x59, 0x59, 0x59)); }
QString Border() { return Css("NeutralBorderBrush", QColor(0xE5, 0xE7, 0xEA)); }
QString WarningBg() { return Css("WarningBgBrush", QColor(0xFF, 0xF8, 0xC8)); }
QString WarningFg() { return Css("WarningFgBrush", QColor(0x66, 0x3C, 0x00)); }

//! A label of the window's body (`size` 0) or of `size` pixels, as in every window.
QLabel* Text(const QString& text, const QString& colour = {}, int weight = QFont::Normal, int size = 0,
             bool wrap = true) {
    return app::WidgetTexts::Label(text, size, weight, colour, wrap);
}

//! A rounded box: a warning banner, or a card with a border.
QFrame* Box(const char* name, const QString& css) {
    auto* box = new QFrame();
    box->setObjectName(name);
    box->setStyleSheet(QString("QFrame#%1 { %2 }").arg(name, css));
    return box;
}

//! The small badge of a report or a file with personal data.
QLabel* Badge(const std::optional<std::string>& note) {
    auto* badge = Text(Q(note.value_or("")), WarningFg(), QFont::Normal, 11, false);
    badge->setStyleSheet(
        QString("color: %1; background: %2; border-radius: 9px; padding: 1px 7px;").arg(WarningFg(), WarningBg()));
    badge->setVisible(note.has_value());
    return badge;
}

QPushButton* Button(const QString& text, int min_width = 0, int height = 0) {
    auto* button = new QPushButton(text);
    button->setAutoDefault(false);
    if (min_width > 0) button->setMinimumWidth(min_width);
    if (height > 0) button->setFixedHeight(height);
    return button;
}

}  // namespace

EmailSendWindow::EmailSendWindow(EmailSendViewModel& view_model, QWidget* parent)
    : app::AppDialog(parent), view_model_(view_model) {
    EmailSendViewModel& vm = view_model_;
    setWindowTitle("Trimite rapoartele pe e-mail");
    resize(940, 720);
    setMinimumSize(760, 520);

    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(20, 16, 20, 16);
    content->setSpacing(0);

    // The header.
    auto* header = new QVBoxLayout();
    header->setSpacing(6);
    header->addWidget(Text("Trimite rapoartele pe e-mail", {}, QFont::Bold, 20));
    QLabel* server = Text({}, Subtle());
    server->setObjectName("ServerText");
    header->addWidget(server);
    QLabel* period = Text({}, Subtle());
    header->addWidget(period);
    content->addLayout(header);

    // The banners.
    auto* banners = new QVBoxLayout();
    banners->setSpacing(8);
    banners->setContentsMargins(0, 10, 0, 10);
    const QString banner_css = QString("background: %1; border-radius: 6px;").arg(WarningBg());
    QFrame* not_configured = Box("NotConfiguredBanner", banner_css);
    auto* not_configured_lines = new QVBoxLayout(not_configured);
    not_configured_lines->setContentsMargins(12, 10, 12, 10);
    not_configured_lines->setSpacing(8);
    not_configured_lines->addWidget(
        Text("Configurați mai întâi serverul de e-mail al cabinetului (server, port, utilizator, parolă și adresa de "
             "expediere) în Setări › E-mail.",
             WarningFg()));
    QPushButton* open_settings = Button("Deschide Setări › E-mail");
    app::ViewBinding::BindCommand(open_settings, vm.OpenSettingsCommand());
    not_configured_lines->addWidget(open_settings, 0, Qt::AlignLeft);
    banners->addWidget(not_configured);
    QFrame* test_banner = Box("TestModeBanner", banner_css);
    auto* test_lines = new QVBoxLayout(test_banner);
    test_lines->setContentsMargins(12, 10, 12, 10);
    QLabel* test_text = Text({}, WarningFg(), QFont::DemiBold);
    test_lines->addWidget(test_text);
    banners->addWidget(test_banner);
    content->addLayout(banners);

    // The main area: the report choice while none is made, else the firms.
    QFrame* choice = Box("ReportChoiceBox", QString("border: 1px solid %1; border-radius: 6px;").arg(Border()));
    auto* choice_grid = new QVBoxLayout(choice);
    choice_grid->setContentsMargins(12, 10, 12, 10);
    choice_grid->setSpacing(8);
    choice_grid->addWidget(
        Text("Nu ați ales încă ce rapoarte se trimit clienților. Bifați-le aici (lista este aceeași "
             "pentru toate firmele și se păstrează în Setări › E-mail):",
             {}, QFont::DemiBold));
    auto* choice_scroll = new QScrollArea();
    choice_scroll->setWidgetResizable(true);
    choice_scroll->setFrameShape(QFrame::NoFrame);
    auto* choice_items = new QWidget();
    report_list_ = new QVBoxLayout(choice_items);
    report_list_->setContentsMargins(0, 0, 0, 0);
    report_list_->setSpacing(4);
    choice_scroll->setWidget(choice_items);
    choice_grid->addWidget(choice_scroll, 1);
    QPushButton* save_choice = Button("Salvează lista", 130, 34);
    app::Theme::SetStyleClasses(save_choice, {"primary"});
    app::ViewBinding::BindCommand(save_choice, vm.SaveReportChoiceCommand());
    choice_grid->addWidget(save_choice, 0, Qt::AlignLeft);
    content->addWidget(choice, 1);

    auto* firms_scroll = new QScrollArea();
    firms_scroll->setObjectName("FirmList");
    firms_scroll->setWidgetResizable(true);
    firms_scroll->setFrameShape(QFrame::NoFrame);
    auto* firm_items = new QWidget();
    firm_list_ = new QVBoxLayout(firm_items);
    firm_list_->setContentsMargins(0, 0, 8, 0);  // clear of the scroll bar
    firm_list_->setSpacing(0);
    firms_scroll->setWidget(firm_items);
    content->addWidget(firms_scroll, 1);
    auto* filler = new QWidget();  // keeps the bottom bar down while neither shows
    content->addWidget(filler, 1);

    // The bottom bar.
    auto* bottom = new QHBoxLayout();
    bottom->setContentsMargins(0, 10, 0, 0);
    bottom->setSpacing(0);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    QLabel* summary = Text({}, {}, QFont::DemiBold);
    summary->setObjectName("SummaryText");
    QLabel* progress = Text({}, Subtle());
    texts->addWidget(summary);
    texts->addWidget(progress);
    bottom->addLayout(texts, 1);
    QPushButton* stop = Button("Oprește", 110, 38);
    app::ViewBinding::BindCommand(stop, vm.CancelSendCommand());
    QPushButton* send = Button({}, 130, 38);
    send->setObjectName("SendButton");
    app::Theme::SetStyleClasses(send, {"primary"});
    app::ViewBinding::BindCommand(send, vm.SendCommand());
    QPushButton* close = Button("Închide", 110, 38);
    close->setObjectName("CloseButton");
    connect(close, &QPushButton::clicked, this, [this] { OnCloseClicked(); });
    SetCancelButton(close);
    for (QPushButton* button : {stop, send, close}) {
        bottom->addSpacing(12);
        bottom->addWidget(button, 0, Qt::AlignVCenter);
    }
    content->addLayout(bottom);

    const auto refresh = [=, &vm] {
        server->setText(Q(vm.ServerText()));
        period->setText(Q(vm.PeriodText()));
        period->setVisible(!vm.PeriodText().empty());
        not_configured->setVisible(!vm.IsConfigured());
        test_banner->setVisible(vm.TestMode());
        test_text->setText(Q(vm.TestBanner()));
        choice->setVisible(vm.NeedsReportChoice());
        firms_scroll->setVisible(vm.ShowFirms());
        filler->setVisible(!vm.NeedsReportChoice() && !vm.ShowFirms());
        summary->setText(Q(vm.SummaryText()));
        progress->setText(Q(vm.ProgressText()));
        stop->setVisible(vm.IsSending());
        send->setText(Q(vm.SendButtonText()));
        close->setEnabled(!vm.IsBusy());
    };
    connect(&vm, &EmailSendViewModel::PropertyChanged, this, [this, refresh](const QString& name) {
        if (name == "Firms") RebuildFirms();
        if (name == "InlineReports") RebuildReportChoice();
        refresh();
    });
    RebuildReportChoice();
    RebuildFirms();
    refresh();
}

void EmailSendWindow::RebuildReportChoice() {
    while (QLayoutItem* item = report_list_->takeAt(0)) {
        if (item->widget() != nullptr) item->widget()->deleteLater();
        delete item;
    }
    for (EmailReportChoiceViewModel* report : view_model_.InlineReports()) {
        auto* line = new QWidget();
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* check = new QCheckBox(app::WidgetTexts::Literal(Q(report->Label())));
        check->setChecked(report->IsChecked());
        connect(check, &QCheckBox::toggled, report, [report](bool on) { report->SetIsChecked(on); });
        connect(report, &EmailReportChoiceViewModel::PropertyChanged, check,
                [check, report] { check->setChecked(report->IsChecked()); });
        layout->addWidget(check);
        layout->addWidget(Badge(report->PersonalDataNote()), 0, Qt::AlignVCenter);
        layout->addStretch(1);
        report_list_->addWidget(line);
    }
    report_list_->addStretch(1);
}

void EmailSendWindow::RebuildFirms() {
    while (QLayoutItem* item = firm_list_->takeAt(0)) {
        if (item->widget() != nullptr) item->widget()->deleteLater();
        delete item;
    }
    for (EmailSendFirmRowViewModel* row : view_model_.Firms()) firm_list_->addWidget(BuildFirmCard(*row));
    firm_list_->addStretch(1);
}

QWidget* EmailSendWindow::BuildFirmCard(EmailSendFirmRowViewModel& row) {
    auto* holder = new QWidget();
    holder->setObjectName("FirmCard");
    auto* holder_layout = new QVBoxLayout(holder);
    holder_layout->setContentsMargins(0, 0, 0, 10);
    QFrame* card = Box("FirmRow", QString("border: 1px solid %1; border-radius: 6px;").arg(Border()));
    holder_layout->addWidget(card);
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(12, 10, 12, 10);
    lines->setSpacing(6);
    const auto indented = [lines](QWidget* widget) {
        auto* indent = new QHBoxLayout();
        indent->setContentsMargins(28, 0, 0, 0);
        indent->addWidget(widget, 1);
        lines->addLayout(indent);
    };

    // 1. The tick, the name and tax id, the result.
    auto* top = new QHBoxLayout();
    top->setSpacing(10);
    auto* tick = new QCheckBox();
    tick->setObjectName("FirmTick");
    tick->setToolTip(
        "Bifat = firma primește mesajul. Se poate bifa doar cu o adresă confirmată și cel puțin un fișier.");
    connect(tick, &QCheckBox::toggled, &row, [&row](bool on) { row.SetIsSelected(on); });
    top->addWidget(tick, 0, Qt::AlignVCenter);
    top->addWidget(Text(Q(row.FirmName()), {}, QFont::DemiBold, 15, false), 0, Qt::AlignVCenter);
    top->addWidget(Text(Q(row.CifText()), Subtle(), QFont::Normal, 0, false), 0, Qt::AlignVCenter);
    top->addStretch(1);
    QLabel* result = Text({}, {}, QFont::DemiBold);
    result->setObjectName("ResultText");
    result->setMaximumWidth(360);
    top->addWidget(result, 0, Qt::AlignVCenter);
    lines->addLayout(top);

    // 2 to 7. The recipient, Saga's suggestion, another address, the office warning, the error.
    QLabel* recipient = Text({});
    recipient->setObjectName("RecipientText");
    indented(recipient);
    auto* suggestion = new QWidget();
    auto* suggestion_layout = new QHBoxLayout(suggestion);
    suggestion_layout->setContentsMargins(0, 0, 0, 0);
    suggestion_layout->setSpacing(8);
    QLabel* suggestion_text = Text({}, {}, QFont::Normal, 0, false);
    suggestion_layout->addWidget(suggestion_text, 0, Qt::AlignVCenter);
    QPushButton* use_saga = Button("Folosește adresa din Saga pentru această firmă");
    use_saga->setStyleSheet("padding: 3px 10px;");
    app::ViewBinding::BindCommand(use_saga, row.ConfirmSuggestionCommand());
    suggestion_layout->addWidget(use_saga);
    suggestion_layout->addStretch(1);
    indented(suggestion);
    QLabel* other =
        Text("Sau altă adresă (se păstrează pentru firmă la rulările următoare):", Subtle(), QFont::Normal, 12);
    indented(other);
    QLabel* warning = Text({}, WarningFg());
    indented(warning);
    auto* input = new QWidget();
    auto* input_layout = new QHBoxLayout(input);
    input_layout->setContentsMargins(0, 0, 0, 0);
    input_layout->setSpacing(8);
    auto* address = new QLineEdit();
    address->setObjectName("TypedAddress");
    address->setFixedHeight(34);
    address->setPlaceholderText("adresa clientului, de exemplu contabilitate@firma-client.ro");
    connect(address, &QLineEdit::textEdited, &row,
            [&row](const QString& text) { row.SetTypedAddress(text.toStdString()); });
    input_layout->addWidget(address, 1);
    QPushButton* confirm = Button("Confirmă și păstrează", 110, 34);
    app::ViewBinding::BindCommand(confirm, row.ConfirmTypedCommand());
    connect(address, &QLineEdit::returnPressed, confirm, &QPushButton::click);
    input_layout->addWidget(confirm);
    indented(input);
    QLabel* error = Text({}, WarningFg());
    indented(error);

    // 8. The files.
    auto* files = new QWidget();
    auto* files_layout = new QVBoxLayout(files);
    files_layout->setContentsMargins(0, 2, 0, 0);
    files_layout->setSpacing(2);
    for (EmailAttachmentRowViewModel* attachment : row.Attachments()) {
        auto* line = new QHBoxLayout();
        line->setSpacing(8);
        auto* include = new QCheckBox(app::WidgetTexts::Literal(Q(attachment->FileName())));
        include->setChecked(attachment->IsIncluded());
        connect(include, &QCheckBox::toggled, attachment, [attachment](bool on) { attachment->SetIsIncluded(on); });
        connect(attachment, &EmailAttachmentRowViewModel::PropertyChanged, include,
                [include, attachment] { include->setChecked(attachment->IsIncluded()); });
        line->addWidget(include);
        line->addWidget(Text(Q(attachment->SizeText()), Subtle(), QFont::Normal, 12, false), 0, Qt::AlignVCenter);
        line->addWidget(Badge(attachment->PersonalDataNote()), 0, Qt::AlignVCenter);
        line->addStretch(1);
        files_layout->addLayout(line);
    }
    indented(files);

    // 9. The status line.
    QLabel* status = Text({}, Subtle(), QFont::Normal, 12);
    status->setObjectName("StatusLine");
    indented(status);

    const auto refresh = [=, &row] {
        {
            const QSignalBlocker quiet(tick);
            tick->setChecked(row.IsSelected());
        }
        tick->setEnabled(row.CanSend());
        result->setText(Q(row.ResultText()));
        result->setVisible(row.HasResult());
        recipient->setText(Q(row.RecipientText()));
        recipient->setVisible(row.HasAttachments());
        suggestion_text->setText("Din Saga: " + Q(row.Suggestion().value_or("")));
        suggestion->setVisible(row.HasSuggestion());
        other->setVisible(row.NeedsConfirmation());
        warning->setText("⚠  " + Q(row.OfficeWarning().value_or("")));
        warning->setVisible(row.HasOfficeWarning());
        input->setVisible(row.NeedsConfirmation());
        if (address->text() != Q(row.TypedAddress())) address->setText(Q(row.TypedAddress()));
        error->setText(Q(row.ConfirmError()));
        error->setVisible(!row.ConfirmError().empty());
        status->setText(Q(row.StatusLine()));
    };
    connect(&row, &EmailSendFirmRowViewModel::PropertyChanged, holder, refresh);
    refresh();
    return holder;
}

void EmailSendWindow::OnCloseClicked() { app::WindowExtensions::CloseWithResult(*this, true); }

void EmailSendWindow::done(int result) {
    // Every way of closing ends here or in closeEvent: none closes the window while a send runs.
    if (view_model_.IsBusy()) return;
    app::AppDialog::done(result);
}

void EmailSendWindow::closeEvent(QCloseEvent* event) {
    if (view_model_.IsBusy()) return event->ignore();
    app::AppDialog::closeEvent(event);
}

}  // namespace tallyvane::ui
