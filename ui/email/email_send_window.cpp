/*
 * Builds a dialog for sending reports by e-mail and keeps its widgets in step with a view model.
 * Free functions each make one section or card part, and those with changing content append
 * closures to a Refreshes list. Follow then runs the whole list once and again at every
 * PropertyChanged, so no closure needs to know which property changed. Firm cards and report rows
 * are made anew when "Firms" or "InlineReports" changes, before the refreshes run. User input goes
 * the other way, from Qt signals into setters and commands, and the window refuses to close while
 * the view model is busy.
 */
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
#include <algorithm>
#include <functional>

#include "app/dialogs/layout_items.h"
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

// fromStdString decodes the bytes as UTF-8, so text that the view models hand over must be in that
// encoding for its diacritics to show properly.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Gives the theme colour as text for a style sheet: QColor(0x59, 0x59, 0x59) becomes "#595959".
// name() drops the alpha channel, so a translucent brush comes out opaque. The string is a
// snapshot, and a widget styled with it keeps that colour until its sheet is set again.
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
    // The order of the arguments changes here: Text takes colour, weight, size, while Label takes
    // size, weight, colour.
    return app::WidgetTexts::Label(text, size, weight, colour, wrap);
}

//! A rounded box: a warning banner, or a card with a border.
QFrame* Box(const char* name, const QString& css) {
    auto* box = new QFrame();
    box->setObjectName(name);
    // The selector ties the rule to this one frame by its object name. QLabel derives from QFrame,
    // so a plain "QFrame" rule would also draw the border around every label inside the box. For
    // "FirmRow" the sheet begins "QFrame#FirmRow {"; renaming the object later would switch the
    // style off.
    box->setStyleSheet(QString("QFrame#%1 { %2 }").arg(name, css));
    return box;
}

//! The small badge of a report or a file with personal data.
QLabel* Badge(const std::optional<std::string>& note) {
    auto* badge = Text(Q(note.value_or("")), WarningFg(), QFont::Normal, 11, false);
    // setStyleSheet replaces any sheet the label already has, so the text colour is given again
    // together with the background.
    badge->setStyleSheet(
        QString("color: %1; background: %2; border-radius: 9px; padding: 1px 7px;").arg(WarningFg(), WarningBg()));
    // The note is read once, when the badge is made. Without a note the badge exists but stays
    // hidden, so callers can add it to a line without testing for one.
    badge->setVisible(note.has_value());
    return badge;
}

QPushButton* Button(const QString& text, int min_width = 0, int height = 0) {
    auto* button = new QPushButton(text);
    // In a QDialog push buttons are auto-default, and Enter in a line edit would press one of
    // them. Turning this off leaves Enter in the address field to the one button it is connected
    // to. A zero width or height leaves that size to the layout and style.
    button->setAutoDefault(false);
    if (min_width > 0) button->setMinimumWidth(min_width);
    if (height > 0) button->setFixedHeight(height);
    return button;
}

//! A check box labelled `text` that hands its clicks to `set` and shows `checked` whenever `source` changes.
template <typename Source, typename Checked, typename Set>
QCheckBox* BoundCheck(const QString& text, Source* source, Checked checked, Set set) {
    auto* check = new QCheckBox(app::WidgetTexts::Literal(text));
    // Set before toggled is connected, so showing the starting state doesn't call `set`.
    check->setChecked(checked());
    // toggled also fires when code changes the box, so a refresh that flips it calls `set` with
    // the value the source already has. The exchange ends there, because setChecked emits nothing
    // when the state stays the same.
    QObject::connect(check, &QCheckBox::toggled, source, set);
    // The check box is the context object, so Qt drops this connection when the box is deleted and
    // the lambda can't reach a dead widget. Rows can therefore be rebuilt while their source lives
    // on.
    QObject::connect(source, &Source::PropertyChanged, check, [check, checked] { check->setChecked(checked()); });
    return check;
}

//! A scrolling list without a frame, its items stacked in `items`.
QScrollArea* ScrollList(QVBoxLayout*& items, QMargins margins, int spacing) {
    auto* scroll = new QScrollArea();
    // Lets the content take the width of the viewport, which wrapping labels inside need in order
    // to wrap.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget();
    items = new QVBoxLayout(content);
    items->setContentsMargins(margins);
    items->setSpacing(spacing);
    // The scroll area takes ownership of the content, and with it of the layout handed out through
    // `items`. The caller may fill or empty that layout but must not delete it, nor use it after
    // the scroll area is gone.
    scroll->setWidget(content);
    return scroll;
}

//! The layout of a line of widgets side by side, 8 apart, without margins.
QHBoxLayout* LineLayout(QWidget* line) {
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return layout;
}

using Refreshes = std::vector<std::function<void()>>;

//! Runs every refresh of `refreshes`, now and whenever `source` changes; `then` before them, with the
//! name of what changed.
template <typename Source>
void Follow(Source& source, QObject* context, Refreshes refreshes, std::function<void(const QString&)> then = nullptr) {
    // The list is moved in and fixed from here on, so every closure must be appended before Follow
    // is called. They run in the order in which they were appended.
    const auto refresh = [refreshes = std::move(refreshes)] {
        for (const auto& apply : refreshes) apply();
    };
    // `context` ends the connection: once that object is destroyed, no closure runs again, which
    // matters because the closures hold raw pointers to its child widgets.
    QObject::connect(&source, &Source::PropertyChanged, context,
                     [refresh, then = std::move(then)](const QString& name) {
                         if (then) then(name);
                         refresh();
                     });
    // The first run fills widgets that were created empty. `then` isn't called here, so a caller
    // that relies on it for building must do the first build itself.
    refresh();
}

// ---- The window's sections ----------------------------------------------------------------------

QLayout* Header(EmailSendViewModel& vm, Refreshes& refreshes) {
    auto* header = new QVBoxLayout();
    header->setSpacing(6);
    header->addWidget(Text("Trimite rapoartele pe e-mail", {}, QFont::Bold, 20));
    QLabel* server = Text({}, Subtle());
    server->setObjectName("ServerText");
    header->addWidget(server);
    QLabel* period = Text({}, Subtle());
    header->addWidget(period);
    // The closure outlives this function, so the label pointers are copied. Only `vm` is captured
    // by reference, and it must live as long as the window.
    refreshes.push_back([server, period, &vm] {
        server->setText(Q(vm.ServerText()));
        period->setText(Q(vm.PeriodText()));
        period->setVisible(!vm.PeriodText().empty());
    });
    return header;
}

//! The server not configured yet, or the test mode that sends every message to the office.
QLayout* Banners(EmailSendViewModel& vm, Refreshes& refreshes) {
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
    // The two conditions are independent, so both banners can show at once, or neither.
    refreshes.push_back([not_configured, test_banner, test_text, &vm] {
        not_configured->setVisible(!vm.IsConfigured());
        test_banner->setVisible(vm.TestMode());
        test_text->setText(Q(vm.TestBanner()));
    });
    return banners;
}

//! The reports sent to every firm, to be ticked while no choice is saved; their rows go in `reports`.
QWidget* ReportChoice(EmailSendViewModel& vm, QVBoxLayout*& reports, Refreshes& refreshes) {
    QFrame* choice = Box("ReportChoiceBox", QString("border: 1px solid %1; border-radius: 6px;").arg(Border()));
    auto* choice_grid = new QVBoxLayout(choice);
    choice_grid->setContentsMargins(12, 10, 12, 10);
    choice_grid->setSpacing(8);
    choice_grid->addWidget(
        Text("Nu ați ales încă ce rapoarte se trimit clienților. Bifați-le aici (lista este aceeași "
             "pentru toate firmele și se păstrează în Setări › E-mail):",
             {}, QFont::DemiBold));
    // Only the empty list is made here; RebuildReportChoice puts the rows into `reports`. The
    // stretch of 1 gives the list the spare height of the box, above the save button.
    choice_grid->addWidget(ScrollList(reports, QMargins(0, 0, 0, 0), 4), 1);
    QPushButton* save_choice = Button("Salvează lista", 130, 34);
    app::Theme::SetStyleClasses(save_choice, {"primary"});
    app::ViewBinding::BindCommand(save_choice, vm.SaveReportChoiceCommand());
    choice_grid->addWidget(save_choice, 0, Qt::AlignLeft);
    refreshes.push_back([choice, &vm] { choice->setVisible(vm.NeedsReportChoice()); });
    return choice;
}

//! The firms' cards, which go in `firms`, and below them what keeps the bottom bar down while
//! neither the firms nor the report choice shows.
void AddFirmList(QVBoxLayout* content, EmailSendViewModel& vm, QVBoxLayout*& firms, Refreshes& refreshes) {
    QScrollArea* firms_scroll = ScrollList(firms, QMargins(0, 0, 8, 0), 0);  // clear of the scroll bar
    firms_scroll->setObjectName("FirmList");
    content->addWidget(firms_scroll, 1);
    auto* filler = new QWidget();
    content->addWidget(filler, 1);
    refreshes.push_back([firms_scroll, filler, &vm] {
        firms_scroll->setVisible(vm.ShowFirms());
        // The report choice, the firm list and the filler all have stretch 1 in the window. If the
        // filler stayed visible beside one of the others, the two would compete for the spare
        // height. With both conditions false it is the only one left and takes all of it.
        filler->setVisible(!vm.NeedsReportChoice() && !vm.ShowFirms());
    });
}

// ---- A firm's card ------------------------------------------------------------------------------

//! Adds a line of a firm's card under its name, past the tick.
void AddIndented(QVBoxLayout* lines, QWidget* widget) {
    auto* indent = new QHBoxLayout();
    indent->setContentsMargins(28, 0, 0, 0);
    indent->addWidget(widget, 1);
    lines->addLayout(indent);
}

//! The widest the result of a send may be on its firm's card; a longer one wraps.
constexpr int kResultWidth = 360;

//! The tick, the name and tax id, the result.
QLayout* FirmTopLine(EmailSendFirmRowViewModel& row, Refreshes& refreshes) {
    auto* top = new QHBoxLayout();
    top->setSpacing(10);
    auto* tick = new QCheckBox();
    tick->setObjectName("FirmTick");
    tick->setToolTip(
        "Bifat = firma primește mesajul. Se poate bifa doar cu o adresă confirmată și cel puțin un fișier.");
    QObject::connect(tick, &QCheckBox::toggled, &row, [&row](bool on) { row.SetIsSelected(on); });
    top->addWidget(tick, 0, Qt::AlignVCenter);
    // The name and tax id are read once, with no refresh behind them; a change to either shows
    // only after the card is rebuilt.
    top->addWidget(Text(Q(row.FirmName()), {}, QFont::DemiBold, 15, false), 0, Qt::AlignVCenter);
    top->addWidget(Text(Q(row.CifText()), Subtle(), QFont::Normal, 0, false), 0, Qt::AlignVCenter);
    top->addStretch(1);
    QLabel* result = Text({}, {}, QFont::DemiBold);
    result->setObjectName("ResultText");
    // The refresh below raises the minimum width up to this maximum. A text 100 pixels wide gets a
    // minimum of 101; one of 500 gets 360, equal to the maximum, so the label is held at 360 and
    // wraps.
    result->setMaximumWidth(kResultWidth);
    top->addWidget(result, 0, Qt::AlignVCenter);
    refreshes.push_back([tick, result, &row] {
        {
            // setChecked would emit toggled and write the value back through SetIsSelected in the
            // middle of the row's own notification. The blocker is limited to this block, so
            // clicks by the user still reach the row.
            const QSignalBlocker quiet(tick);
            tick->setChecked(row.IsSelected());
        }
        tick->setEnabled(row.CanSend());
        const QString text = Q(row.ResultText());
        result->setText(text);
        // A wrapping label is laid out as narrow as it may be: a short result ("Trimis la 10:05") is
        // given its one line, and only a longer one wraps, within the column.
        result->setMinimumWidth(std::min(kResultWidth, result->fontMetrics().horizontalAdvance(text) + 1));
        result->setVisible(row.HasResult());
    });
    return top;
}

//! Saga's address for the firm, with the button that confirms it.
QWidget* SuggestionLine(EmailSendFirmRowViewModel& row, Refreshes& refreshes) {
    auto* suggestion = new QWidget();
    QHBoxLayout* layout = LineLayout(suggestion);
    QLabel* text = Text({}, {}, QFont::Normal, 0, false);
    layout->addWidget(text, 0, Qt::AlignVCenter);
    QPushButton* use_saga = Button("Folosește adresa din Saga pentru această firmă");
    use_saga->setStyleSheet("padding: 3px 10px;");
    app::ViewBinding::BindCommand(use_saga, row.ConfirmSuggestionCommand());
    layout->addWidget(use_saga);
    layout->addStretch(1);
    refreshes.push_back([suggestion, text, &row] {
        // Refreshes run for rows without a suggestion too, hence value_or. The label then holds
        // only the prefix, and the line is hidden just below.
        text->setText("Din Saga: " + Q(row.Suggestion().value_or("")));
        suggestion->setVisible(row.HasSuggestion());
    });
    return suggestion;
}

//! Another address, typed, with the button that confirms it.
QWidget* AddressInput(EmailSendFirmRowViewModel& row, Refreshes& refreshes) {
    auto* input = new QWidget();
    QHBoxLayout* layout = LineLayout(input);
    auto* address = new QLineEdit();
    address->setObjectName("TypedAddress");
    address->setFixedHeight(34);
    address->setPlaceholderText("adresa clientului, de exemplu contabilitate@firma-client.ro");
    // textEdited fires only for edits by the user, unlike textChanged, so the setText in the
    // refresh below isn't sent back to the row.
    QObject::connect(address, &QLineEdit::textEdited, &row,
                     [&row](const QString& text) { row.SetTypedAddress(text.toStdString()); });
    layout->addWidget(address, 1);
    QPushButton* confirm = Button("Confirmă și păstrează", 110, 34);
    app::ViewBinding::BindCommand(confirm, row.ConfirmTypedCommand());
    // Enter goes through the button, so it runs the same command as a click and does nothing while
    // the button is disabled.
    QObject::connect(address, &QLineEdit::returnPressed, confirm, &QPushButton::click);
    layout->addWidget(confirm);
    refreshes.push_back([input, address, &row] {
        input->setVisible(row.NeedsConfirmation());
        // setText moves the cursor to the end and clears the undo history. Without the comparison,
        // typing in the middle of an address would lose its place whenever the row reports a
        // change.
        if (address->text() != Q(row.TypedAddress())) address->setText(Q(row.TypedAddress()));
    });
    return input;
}

//! A text line of the card, shown and filled by `refresh`.
QLabel* CardLine(QLabel* label, Refreshes& refreshes, std::function<void(QLabel*)> refresh) {
    // Both the label and the function are stored in the closure, so the label can be created
    // inline and its function receives it as an argument instead of capturing it.
    refreshes.push_back([label, refresh = std::move(refresh)] { refresh(label); });
    return label;
}

//! The recipient, Saga's suggestion, another address, the office warning, the error.
void AddRecipientLines(QVBoxLayout* lines, EmailSendFirmRowViewModel& row, Refreshes& refreshes) {
    // The order of the calls in this function is the order of the lines on the card. All lines are
    // created for every firm, and the refreshes decide which are visible.
    QLabel* recipient = CardLine(Text({}), refreshes, [&row](QLabel* label) {
        label->setText(Q(row.RecipientText()));
        label->setVisible(row.HasAttachments());
    });
    recipient->setObjectName("RecipientText");
    AddIndented(lines, recipient);
    AddIndented(lines, SuggestionLine(row, refreshes));
    // Shares its condition, NeedsConfirmation, with the input made by AddressInput, so the prompt
    // and the field appear and vanish together even though the office warning sits between them.
    AddIndented(lines, CardLine(Text("Sau altă adresă (se păstrează pentru firmă la rulările următoare):", Subtle(),
                                     QFont::Normal, 12),
                                refreshes, [&row](QLabel* label) { label->setVisible(row.NeedsConfirmation()); }));
    AddIndented(lines, CardLine(Text({}, WarningFg()), refreshes, [&row](QLabel* label) {
                    label->setText("⚠  " + Q(row.OfficeWarning().value_or("")));
                    label->setVisible(row.HasOfficeWarning());
                }));
    AddIndented(lines, AddressInput(row, refreshes));
    AddIndented(lines, CardLine(Text({}, WarningFg()), refreshes, [&row](QLabel* label) {
                    label->setText(Q(row.ConfirmError()));
                    label->setVisible(!row.ConfirmError().empty());
                }));
}

//! The files, each ticked while it goes with the message.
QWidget* AttachmentList(EmailSendFirmRowViewModel& row) {
    // Takes no refresh list: names, sizes and badges are read once, and only the ticks follow
    // their attachment, through BoundCheck. Files added to or removed from a row show up only when
    // its card is rebuilt.
    auto* files = new QWidget();
    auto* files_layout = new QVBoxLayout(files);
    files_layout->setContentsMargins(0, 2, 0, 0);
    files_layout->setSpacing(2);
    for (EmailAttachmentRowViewModel* attachment : row.Attachments()) {
        auto* line = new QHBoxLayout();
        line->setSpacing(8);
        line->addWidget(BoundCheck(
            Q(attachment->FileName()), attachment, [attachment] { return attachment->IsIncluded(); },
            [attachment](bool on) { attachment->SetIsIncluded(on); }));
        line->addWidget(Text(Q(attachment->SizeText()), Subtle(), QFont::Normal, 12, false), 0, Qt::AlignVCenter);
        line->addWidget(Badge(attachment->PersonalDataNote()), 0, Qt::AlignVCenter);
        line->addStretch(1);
        files_layout->addLayout(line);
    }
    return files;
}

}  // namespace

// Order matters here. ReportChoice and AddFirmList set report_list_ and firm_list_, which the two
// rebuild calls then fill. Follow comes last because it takes over the finished refresh list, and
// its first run doesn't call the lambda that rebuilds. The view model is held by reference and
// must outlive the window.
EmailSendWindow::EmailSendWindow(EmailSendViewModel& view_model, QWidget* parent)
    : app::AppDialog(parent), view_model_(view_model) {
    setWindowTitle("Trimite rapoartele pe e-mail");
    resize(940, 720);
    setMinimumSize(760, 520);
    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(20, 16, 20, 16);
    content->setSpacing(0);
    Refreshes refreshes;
    content->addLayout(Header(view_model_, refreshes));
    content->addLayout(Banners(view_model_, refreshes));
    // The main area: the report choice while none is made, else the firms.
    content->addWidget(ReportChoice(view_model_, report_list_, refreshes), 1);
    AddFirmList(content, view_model_, firm_list_, refreshes);
    content->addLayout(BuildBottomBar(refreshes));
    RebuildReportChoice();
    RebuildFirms();
    Follow(view_model_, this, std::move(refreshes), [this](const QString& name) {
        // Rebuilding comes before the refreshes of the same notification. Other property names
        // rebuild nothing, so existing cards and rows stay in place and only the window's own
        // refreshes run.
        if (name == "Firms") RebuildFirms();
        if (name == "InlineReports") RebuildReportChoice();
    });
}

QLayout* EmailSendWindow::BuildBottomBar(std::vector<std::function<void()>>& refreshes) {
    EmailSendViewModel& vm = view_model_;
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
    // Created without text; the first refresh sets it from SendButtonText.
    QPushButton* send = Button({}, 130, 38);
    send->setObjectName("SendButton");
    app::Theme::SetStyleClasses(send, {"primary"});
    app::ViewBinding::BindCommand(send, vm.SendCommand());
    QPushButton* close = Button("Închide", 110, 38);
    close->setObjectName("CloseButton");
    connect(close, &QPushButton::clicked, this, [this] { OnCloseClicked(); });
    SetCancelButton(close);
    for (QPushButton* button : {stop, send, close}) {
        // The bar's own spacing is 0, so the gaps before the buttons are set one by one.
        bottom->addSpacing(12);
        bottom->addWidget(button, 0, Qt::AlignVCenter);
    }
    // The widget pointers are copied. `vm` is a local reference, but capturing it by reference
    // binds to the view model itself, so it stays valid after this method returns.
    refreshes.push_back([=, &vm] {
        summary->setText(Q(vm.SummaryText()));
        progress->setText(Q(vm.ProgressText()));
        stop->setVisible(vm.IsSending());
        send->setText(Q(vm.SendButtonText()));
        // Uses the same condition as done and closeEvent, so the button is grey exactly when those
        // would refuse. The stop button depends on IsSending instead.
        close->setEnabled(!vm.IsBusy());
    });
    return bottom;
}

// Empties the list before filling it, so it can be called again at any time. Each tick writes to
// its report view model at once, while saving the choice is left to the command of the save
// button.
void EmailSendWindow::RebuildReportChoice() {
    app::EmptyLayout(report_list_);
    for (EmailReportChoiceViewModel* report : view_model_.InlineReports()) {
        auto* line = new QWidget();
        QHBoxLayout* layout = LineLayout(line);
        layout->addWidget(BoundCheck(
            Q(report->Label()), report, [report] { return report->IsChecked(); },
            [report](bool on) { report->SetIsChecked(on); }));
        layout->addWidget(Badge(report->PersonalDataNote()), 0, Qt::AlignVCenter);
        layout->addStretch(1);
        report_list_->addWidget(line);
    }
    // Takes the spare height below the rows, which would otherwise be spread out over the whole
    // list.
    report_list_->addStretch(1);
}

// Replaces every card, even if only one firm differs. What lives only in a widget, such as the
// cursor position in an address field, is lost; the new cards read everything they show from the
// rows.
void EmailSendWindow::RebuildFirms() {
    app::EmptyLayout(firm_list_);
    for (EmailSendFirmRowViewModel* row : view_model_.Firms()) firm_list_->addWidget(BuildFirmCard(*row));
    firm_list_->addStretch(1);
}

// The outer holder exists for the gap between cards: the list has spacing 0, and the 10 pixels lie
// below the bordered frame. The holder is also the context for Follow, so deleting a card ends its
// refreshes while its row may live on.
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
    Refreshes refreshes;
    lines->addLayout(FirmTopLine(row, refreshes));
    AddRecipientLines(lines, row, refreshes);
    AddIndented(lines, AttachmentList(row));
    QLabel* status = CardLine(Text({}, Subtle(), QFont::Normal, 12), refreshes,
                              [&row](QLabel* label) { label->setText(Q(row.StatusLine())); });
    status->setObjectName("StatusLine");
    AddIndented(lines, status);
    Follow(row, holder, std::move(refreshes));
    return holder;
}

// Makes no busy test of its own, since done and closeEvent hold the window open.
void EmailSendWindow::OnCloseClicked() { app::WindowExtensions::CloseWithResult(*this, true); }

// QDialog sends accept, reject and the Escape key through done. Returning before the base call
// leaves the dialog open with its result unset.
void EmailSendWindow::done(int result) {
    // Every way of closing ends here or in closeEvent: none closes the window while a send runs.
    if (view_model_.IsBusy()) return;
    app::AppDialog::done(result);
}

// Closing from the title bar arrives here first. The event must be ignored explicitly, because a
// close event is accepted by default and returning alone would let the window close.
void EmailSendWindow::closeEvent(QCloseEvent* event) {
    if (view_model_.IsBusy()) return event->ignore();
    app::AppDialog::closeEvent(event);
}

}  // namespace tallyvane::ui
