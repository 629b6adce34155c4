/*
 * Builds the e-mail tab of the settings window as one column: intro, server, options, message with
 * preview, reports, confirmed recipients. The widgets keep no settings of their own. They read the
 * e-mail view model when built, pass the user's input to its setters and commands, and redraw when
 * PropertyChanged names a property they follow. Connections to that signal use a widget as
 * context, so they end with the widget, but the lambdas hold raw view model pointers, which must
 * stay valid while the page lives. Two-way bindings written out here compare before they write,
 * which stops a change from echoing between box and view model.
 */
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "app/dialogs/layout_items.h"
#include "app/dialogs/widget_texts.h"
#include "ui/email/email_recipient_row_view_model.h"
#include "ui/email/email_report_choice_view_model.h"
#include "ui/email/email_settings_view_model.h"
#include "ui/settings/settings_widgets.h"
#include "ui/settings/settings_window.h"

namespace tallyvane::ui {

namespace {

using W = SettingsWidgets;
using Vm = EmailSettingsViewModel;

// Each string is both the caption of a button and the exact text it inserts, so changing one here
// changes what ends up in the message template.
constexpr const char* kTokens[] = {"{firma}", "{perioada}", "{cabinet}"};
// Placeholder for both the user name and the sender address.
constexpr const char* kExampleOffice = "cabinet@exemplu.ro";

//! The view model counts the caret in UTF-8 bytes, the text boxes in UTF-16 units.
int BytesBefore(const QString& text, int position) { return static_cast<int>(text.left(position).toUtf8().size()); }
// Turns a byte offset of the view model back into a caret position, the reverse of BytesBefore. In
// "Bună" the caret after the last letter is unit 4 but byte 5, since "ă" takes two bytes:
// BytesBefore gives 5, and 5 comes back here as 4. An offset below zero or past the end is clamped
// to the text, so the read never leaves the string.
int UnitsBefore(const std::string& text, int bytes) {
    const auto at = static_cast<std::size_t>(std::clamp(bytes, 0, static_cast<int>(text.size())));
    return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(at)).size());
}

// A one-line box tied to a string property through member pointers, so one helper serves the host,
// port, account, sender and subject. It fits just those properties whose getter returns a const
// string reference and whose setter takes a string by value; others need their own binding, as the
// body has.
QLineEdit* Field(Vm* vm, const char* property, const std::string& (Vm::*get)() const, void (Vm::*set)(std::string),
                 const QString& placeholder = {}) {
    return W::BindText(W::TextBox(placeholder), vm, property, get, set);
}

// Section gives a layout, while the rows of this tab are made of widgets, hence the holder around
// it. The label is read as UTF-8, so "Parolă:" can be passed as a plain literal.
QWidget* Labelled(const char* label, QWidget* control) {
    return W::Holder(W::Section(QString::fromUtf8(label), {control}));
}

//! The three token buttons that insert their caption at the caret of a text box.
QHBoxLayout* TokenButtons(const char* caption, std::function<void(const std::string&)> insert, QWidget* box) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(W::Text(QString::fromUtf8(caption), 12, 0, W::Subtle()), 0, Qt::AlignVCenter);
    // The lambda below keeps the bare pointer to the token, which is fine because the literals
    // last as long as the program.
    for (const char* token : kTokens) {
        QPushButton* button = W::Button(token);
        button->setStyleSheet("font-size: 12px; padding: 2px 8px;");
        // The button never takes the keyboard focus, so a click leaves the text box active with
        // its caret where the user put it. It also means that Tab passes the button by.
        button->setFocusPolicy(Qt::NoFocus);
        // `insert` changes the view model and not the box, which gets the new text and caret back
        // through its bindings. With `box` as context, the connection ends when the text box does.
        QObject::connect(button, &QPushButton::clicked, box, [insert, box, token] {
            insert(token);
            // Needed when the focus was somewhere else before the click: the user can go on typing
            // in the box that got the token.
            box->setFocus();
        });
        row->addWidget(button);
    }
    row->addStretch(1);
    return row;
}

// One tick with its report's name and, for personal data, a badge beside it. Name and badge are
// read once, here; a later change of either shows when ReportBox builds its rows again.
QWidget* ReportRow(EmailReportChoiceViewModel* report) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* box = W::BindCheck(
        new QCheckBox(app::WidgetTexts::Literal(W::Q(report->Label()))), report, "IsChecked",
        [report] { return report->IsChecked(); }, [report](bool on) { report->SetIsChecked(on); });
    row->addWidget(box);
    if (report->HasPersonalData()) {
        // A report can be marked as having personal data and still carry no note; the badge is
        // then empty instead of reading a missing value.
        QLabel* badge = W::Text(W::Q(report->PersonalDataNote().value_or("")), 11);
        badge->setStyleSheet(QString("color: %1; background: %2; border-radius: 9px; padding: 1px 7px;")
                                 .arg(W::Warning(), W::Colour("WarningBgBrush", QColor(0xFF, 0xF8, 0xC8))));
        row->addWidget(badge, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    return W::Holder(row);
}

// Draws one firm of the recipient list: the name on the left, the addresses beside it and the
// status under the addresses. The name is read once, while addresses and status follow the row.
QWidget* RecipientRow(EmailRecipientRowViewModel* recipient) {
    auto* widget = new QWidget;
    auto* grid = new QGridLayout(widget);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(0);
    QLabel* name = W::Elided(W::Q(recipient->FirmName()));
    name->setFixedWidth(190);
    QLabel* addresses = W::Elided({});
    QLabel* status = W::Text({}, 11, 0, W::Medium(), true);
    grid->addWidget(name, 0, 0, Qt::AlignVCenter);
    grid->addWidget(addresses, 0, 1, Qt::AlignVCenter);
    grid->addWidget(status, 1, 1);
    grid->setColumnStretch(1, 1);
    // The copied pointers are to labels inside `widget`, and `widget` is also the context of the
    // connection below, so the refresh can't run on labels of a deleted row.
    const auto refresh = [=] {
        addresses->setText(W::Q(recipient->Addresses()));
        // The label may cut a long list of addresses short, so the tooltip carries the whole text.
        addresses->setToolTip(W::Q(recipient->Addresses()));
        status->setText(W::Q(recipient->StatusText()));
    };
    refresh();
    // Any property of the row triggers the same refresh; its name is not looked at, since setting
    // two labels again costs little.
    QObject::connect(recipient, &EmailRecipientRowViewModel::PropertyChanged, widget, refresh);
    return widget;
}

// ---- What the tab is for ------------------------------------------------------------------------------

QLabel* LoadWarning(Vm* vm) {
    QLabel* warning = W::BindLabel(
        W::WarningText({}), vm, {"LoadWarning"}, [vm] { return vm->LoadWarning(); }, true);
    warning->setObjectName("LoadWarning");
    return warning;
}

//! Shown while another account's settings wait to be trusted by this one.
QPushButton* TrustButton(Vm* vm) {
    QPushButton* trust = W::Button({});
    trust->setObjectName("TrustButton");
    W::BindCommand(trust, vm->TrustCommand());
    // Text and visibility are set together from the current state, so it doesn't matter which of
    // the two properties is announced first, or whether both are.
    const auto show_trust = [vm, trust] {
        trust->setText(app::WidgetTexts::Literal(W::Q(vm->TrustButtonText())));
        W::Show(trust, vm->CanTrust());
    };
    // The signal reports later changes; without this first call the button would stay without a
    // caption until one came.
    show_trust();
    QObject::connect(vm, &Vm::PropertyChanged, trust, [show_trust](const QString& name) {
        if (name == QLatin1String("CanTrust") || name == QLatin1String("TrustButtonText")) show_trust();
    });
    return trust;
}

// The load warning and the trust button come right after the intro, above the settings they
// concern. Left alignment keeps the button at its own width instead of stretching it across the
// column.
void AddIntro(QVBoxLayout* column, Vm* vm) {
    column->addWidget(W::Text(
        QString::fromUtf8("Rapoartele generate pot fi trimise clienților pe e-mail, din contul de e-mail al "
                          "cabinetului: un mesaj pentru fiecare firmă, cu rapoartele bifate mai jos. Mesajele pleacă "
                          "prin serverul configurat aici, direct la destinatari — nu trec prin serverele noastre. "
                          "Nimic nu se trimite automat: după o rulare, apăsați „Trimite pe e-mail…” și confirmați."),
        0, 0, W::Medium(), true));
    column->addWidget(LoadWarning(vm));
    column->addWidget(TrustButton(vm), 0, Qt::AlignLeft);
}

// ---- The server ------------------------------------------------------------------------------------

QLineEdit* PortBox(Vm* vm) {
    // The port is edited as text. Five characters are enough for the highest port, 65535, but
    // 99999 or letters fit as well, so the box limits the length and says nothing about whether
    // the value is valid.
    QLineEdit* port = Field(vm, "PortText", &Vm::PortText, &Vm::SetPortText, "587");
    port->setMaxLength(5);
    port->setObjectName("SmtpPort");
    return port;
}

// The setting is the index in SecurityOptions, not the caption, so the order of the options is
// part of its meaning: moving an option changes what a given index selects.
QComboBox* SecurityBox(Vm* vm) {
    auto* security = new QComboBox;
    security->setFixedHeight(38);
    for (const std::string& option : Vm::SecurityOptions()) security->addItem(W::Q(option));
    security->setCurrentIndex(vm->SecurityIndex());
    // `activated` comes from the user's choice and not from setCurrentIndex, so showing a value of
    // the view model, at the start or in the handler below, is not sent back as an edit.
    QObject::connect(security, &QComboBox::activated, security, [vm](int index) { vm->SetSecurityIndex(index); });
    QObject::connect(vm, &Vm::PropertyChanged, security, [vm, security](const QString& name) {
        if (name == QLatin1String("SecurityIndex") && security->currentIndex() != vm->SecurityIndex())
            security->setCurrentIndex(vm->SecurityIndex());
    });
    return security;
}

QHBoxLayout* ServerRow(Vm* vm) {
    QLineEdit* port = PortBox(vm);
    QComboBox* security = SecurityBox(vm);
    return W::Row(12, {{Labelled("Server:", Field(vm, "Host", &Vm::Host, &Vm::SetHost, W::Q(Vm::kExampleHost))), -1},
                       {Labelled("Port:", port), 110},
                       {Labelled("Securitate:", security), 250}});
}

// The password box hides what is drawn, not what is held: the text in it is still the real
// password, and that is what the binding works with.
QHBoxLayout* AccountRow(Vm* vm) {
    QLineEdit* password = Field(vm, "Password", &Vm::Password, &Vm::SetPassword);
    password->setEchoMode(QLineEdit::Password);
    // Sets the character drawn in place of each typed one by its decimal Unicode code; 9679 is the
    // filled circle.
    password->setStyleSheet("lineedit-password-character: 9679;");
    return W::Row(
        12, {{Labelled("Utilizator:", Field(vm, "UserName", &Vm::UserName, &Vm::SetUserName, kExampleOffice)), -1},
             {Labelled("Parolă:", password), -1}});
}

// The placeholder of the name tells the user what an empty name means. The office's name is not
// put in here, so the box stays empty.
QHBoxLayout* SenderRow(Vm* vm) {
    return W::Row(12,
                  {{Labelled("Adresa de expediere:",
                             Field(vm, "FromAddress", &Vm::FromAddress, &Vm::SetFromAddress, kExampleOffice)),
                    -1},
                   {Labelled("Numele expeditorului:", Field(vm, "FromName", &Vm::FromName, &Vm::SetFromName,
                                                            QString::fromUtf8("gol = denumirea din Firmă contabilă"))),
                    -1}});
}

// The buttons run view model commands and handle no outcome themselves; TestResult, placed right
// below, shows the result text when it changes.
QHBoxLayout* TestButtons(Vm* vm) {
    QPushButton* test = W::Button("Testează conexiunea", 170, 36);
    W::BindCommand(test, vm->TestConnectionCommand());
    QPushButton* probe = W::Button("Trimite un mesaj de probă", 200, 36);
    probe->setToolTip(QString::fromUtf8("Trimite un mesaj scurt, fără atașamente, către adresa de expediere."));
    W::BindCommand(probe, vm->SendProbeCommand());
    return W::Row(10, {{test}, {probe}});
}

QLabel* TestResult(Vm* vm) {
    QLabel* result = W::BindLabel(
        W::Text({}, 0, 0, {}, true), vm, {"TestResultText"}, [vm] { return vm->TestResultText(); }, true);
    result->setObjectName("EmailTestResult");
    return result;
}

// The password status sits directly under the account row, so it reads as a remark on that box,
// and the long hints follow the rows they explain.
void AddServer(QVBoxLayout* column, Vm* vm) {
    column->addWidget(W::Heading("Serverul de e-mail (SMTP)"));
    column->addLayout(ServerRow(vm));
    column->addLayout(AccountRow(vm));
    column->addWidget(W::BindLabel(W::Text({}, 12, 0, W::Medium(), true), vm, {"PasswordStatus"},
                                   [vm] { return vm->PasswordStatus(); }));
    column->addWidget(W::Hint(QString::fromUtf8(
        "Parola este criptată pe acest calculator; orice cont de utilizator de pe el poate trimite și, tehnic, o poate "
        "citi. Pe un server cu mai mulți utilizatori, folosiți un cont de e-mail dedicat trimiterii. Parola nu ne "
        "este transmisă niciodată. Serverul, expeditorul și destinatarii pot fi schimbați doar de contul care a "
        "configurat trimiterea sau de un administrator. Un alt cont de utilizator folosește aceste setări doar după ce "
        "confirmă, o dată, contul care le-a configurat.")));
    column->addLayout(SenderRow(vm));
    column->addWidget(W::Hint(QString::fromUtf8(
        "Gmail: smtp.gmail.com, portul 465 (SSL/TLS) sau 587 (STARTTLS), cu o „parolă pentru aplicații” (Contul "
        "Google › Securitate › Verificare în doi pași › Parole pentru aplicații), nu cu parola obișnuită. Yahoo: "
        "smtp.mail.yahoo.com, la fel. Microsoft 365 / Outlook: smtp.office365.com, portul 587 (STARTTLS), dacă "
        "administratorul a permis trimiterea prin SMTP pentru cont.")));
    column->addLayout(TestButtons(vm));
    column->addWidget(TestResult(vm));
}

// ---- The options -----------------------------------------------------------------------------------

QFrame* OptionsBlock(Vm* vm) {
    // Block makes the layout and hands it back through this pointer, so it has to be called before
    // the first part is added. The other blocks of the tab and the preview box work the same way.
    QVBoxLayout* options = nullptr;
    QFrame* block = W::Block(options, 8, QString::fromUtf8("Opțiuni"));
    options->addWidget(
        W::Check(vm, "Mod test: toate mesajele merg doar la adresa de expediere, cu destinatarul real în subiect",
                 "TestMode", &Vm::TestMode, &Vm::SetTestMode));
    QLabel* test_hint = W::Hint(QString::fromUtf8(
        "Bifat de la început. Debifați-l după ce ați văzut cum arată mesajele și sunteți gata să le trimiteți "
        "clienților."));
    // The left margin moves the hint in, so that it reads as belonging to the option above and not
    // as a separate item.
    test_hint->setContentsMargins(28, 0, 0, 0);
    options->addWidget(test_hint);
    options->addWidget(W::Check(vm, "Trimite o copie ascunsă (Bcc) a fiecărui mesaj la adresa de expediere",
                                "BccOffice", &Vm::BccOffice, &Vm::SetBccOffice));
    options->addWidget(W::Check(vm, "Atașează și fișierele Excel (pe lângă PDF), dacă au fost generate", "AttachXlsx",
                                &Vm::AttachXlsx, &Vm::SetAttachXlsx));
    options->addWidget(W::Hint(QString::fromUtf8(
        "Un mesaj mai mare de 20 MB se împarte în mai multe mesaje („partea 1 din 2”), pentru că majoritatea "
        "serverelor nu primesc mesaje mai mari.")));
    return block;
}

// ---- The message -----------------------------------------------------------------------------------

QHBoxLayout* MessageHeading(Vm* vm) {
    // The button touches no text box: the default text can reach the subject and body boxes just
    // through the change signals they follow.
    QPushButton* reset = W::Button("Revino la textul implicit");
    reset->setStyleSheet("font-size: 12px; padding: 3px 10px;");
    W::BindCommand(reset, vm->ResetTemplateCommand());
    return W::Row(8, {{W::Heading("Mesajul"), -1}, {reset}});
}

//! The subject's box, its caret kept where the view model's is (a token goes in there).
QLineEdit* SubjectBox(Vm* vm) {
    QLineEdit* subject = Field(vm, "Subject", &Vm::Subject, &Vm::SetSubject);
    subject->setObjectName("EmailSubject");
    // Reports each caret move, whether by key, mouse or code, so the view model knows the place
    // before a token button is clicked.
    QObject::connect(subject, &QLineEdit::cursorPositionChanged, subject,
                     [vm, subject](int, int position) { vm->SetSubjectCaret(BytesBefore(subject->text(), position)); });
    QObject::connect(vm, &Vm::PropertyChanged, subject, [vm, subject](const QString& name) {
        if (name != QLatin1String("SubjectCaret")) return;
        // The offset counts in the view model's text, so the box should already show the new
        // subject when SubjectCaret is announced; a caret past the end of an older, shorter text
        // could not be placed.
        const int position = UnitsBefore(vm->Subject(), vm->SubjectCaret());
        // Moving the caret emits cursorPositionChanged, which writes to the view model again.
        // Doing nothing when the place is already right ends that circle.
        if (subject->cursorPosition() != position) subject->setCursorPosition(position);
    });
    return subject;
}

// The two-way binding Field can't give, as this is a multi-line box. Typing "a" into an empty body
// sets the view model to "a"; its signal comes back, finds the same text in the box and stops.
void BindBodyText(Vm* vm, QPlainTextEdit* body) {
    QObject::connect(body, &QPlainTextEdit::textChanged, body, [vm, body] {
        const std::string text = body->toPlainText().toStdString();
        // textChanged also fires for setPlainText, so a text that came from the view model arrives
        // here too and must not be set a second time.
        if (text != vm->Body()) vm->SetBody(text);
    });
    QObject::connect(vm, &Vm::PropertyChanged, body, [vm, body](const QString& name) {
        // More than a saving: setPlainText puts the caret at the start and clears the undo
        // history, so running it for the user's own typing would make the box unusable.
        if (name == QLatin1String("Body") && body->toPlainText().toStdString() != vm->Body()) {
            body->setPlainText(W::Q(vm->Body()));
        }
    });
}

// The same exchange as for the subject, with two differences: this box's signal carries no
// position, so it is read from the cursor, and the caret is moved through a cursor object. A
// paragraph break counts as one position and is one line feed in the plain text, so the two counts
// agree across lines.
void BindBodyCaret(Vm* vm, QPlainTextEdit* body) {
    QObject::connect(body, &QPlainTextEdit::cursorPositionChanged, body,
                     [vm, body] { vm->SetBodyCaret(BytesBefore(body->toPlainText(), body->textCursor().position())); });
    QObject::connect(vm, &Vm::PropertyChanged, body, [vm, body](const QString& name) {
        if (name != QLatin1String("BodyCaret")) return;
        const int position = UnitsBefore(vm->Body(), vm->BodyCaret());
        if (body->textCursor().position() != position) {
            // textCursor returns a copy; moving it has no effect on the box until setTextCursor
            // hands it back.
            QTextCursor cursor = body->textCursor();
            // QTextCursor refuses a position past the end and stays where it was. If the view
            // model asks for unit 40 while the box shows 35, the caret goes to 35, the nearest
            // place there is.
            cursor.setPosition(std::min(position, static_cast<int>(body->toPlainText().size())));
            body->setTextCursor(cursor);
        }
    });
}

//! The body's box, its text and caret kept equal to the view model's.
QPlainTextEdit* BodyBox(Vm* vm) {
    // The text is given before the bindings are made, so the first fill is not reported to the
    // view model as an edit.
    auto* body = new QPlainTextEdit(W::Q(vm->Body()));
    body->setObjectName("EmailBody");
    body->setFixedHeight(130);
    // Wrapping changes the drawing alone; the text passed to the view model holds no line breaks
    // the user didn't type.
    body->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    body->setStyleSheet(QString("QPlainTextEdit { background: #FFFFFF; border: 1px solid %1; border-radius: 4px;"
                                " padding: 4px 4px; }")
                            .arg(W::Colour("NeutralBorderStrongBrush", QColor(0xC9, 0xCD, 0xD2))));
    BindBodyText(vm, body);
    BindBodyCaret(vm, body);
    return body;
}

// Follows both the error and the flag that there is one. When the error is gone the text becomes
// empty, so an old message doesn't stay on the screen.
QLabel* TemplateError(Vm* vm) {
    QLabel* error = W::BindLabel(
        W::WarningText({}), vm, {"TemplateError", "HasTemplateError"},
        [vm] { return vm->TemplateError().value_or(""); }, true);
    error->setObjectName("TemplateError");
    return error;
}

//! A line of the preview, named for the tests when `name` is given.
QLabel* PreviewLine(Vm* vm, const char* property, int weight, std::function<std::string()> get,
                    const char* name = nullptr) {
    // The line is redrawn for this one property, so `get` should depend on nothing else; text
    // taken from a second property would go stale when that one changed.
    QLabel* line = W::BindLabel(W::Text({}, 12, weight, {}, true), vm, {property}, std::move(get));
    if (name != nullptr) line->setObjectName(name);
    return line;
}

//! The message as the first firm of the list would get it.
QFrame* Preview(Vm* vm) {
    // The preview is composed by the view model. The lines here add at most a caption in front,
    // and each follows its own property, so a change of the subject alone needn't redraw the body.
    QVBoxLayout* lines = nullptr;
    QFrame* preview = W::SoftBox(lines, 4, QMargins(10, 8, 10, 8));
    lines->addWidget(W::Text(QString::fromUtf8("Previzualizare, pentru prima firmă din listă:"), 11, 0, W::Subtle()));
    lines->addWidget(PreviewLine(vm, "PreviewFrom", 0, [vm] { return "De la: " + vm->PreviewFrom(); }));
    lines->addWidget(PreviewLine(
        vm, "PreviewSubject", 600, [vm] { return "Subiect: " + vm->PreviewSubject(); }, "PreviewSubject"));
    lines->addWidget(PreviewLine(
        vm, "PreviewBody", 0, [vm] { return vm->PreviewBody(); }, "PreviewBody"));
    return preview;
}

// Each text box is made before its token buttons, which need it to give the focus back. Both the
// boxes and the buttons work on the view model, so the preview follows typed text and inserted
// tokens by the same route.
QFrame* MessageBlock(Vm* vm) {
    QVBoxLayout* message = nullptr;
    QFrame* block = W::Block(message, 8);
    message->addLayout(MessageHeading(vm));
    QLineEdit* subject = SubjectBox(vm);
    message->addLayout(W::Section("Subiect:", {subject}));
    message->addLayout(TokenButtons(
        "Inserează în subiect:", [vm](const std::string& token) { vm->InsertSubjectToken(token); }, subject));
    QPlainTextEdit* body = BodyBox(vm);
    message->addLayout(W::Section("Text:", {body}));
    message->addLayout(TokenButtons(
        "Inserează în text:", [vm](const std::string& token) { vm->InsertBodyToken(token); }, body));
    message->addWidget(W::Hint(QString::fromUtf8(
        "{firma} = denumirea firmei din Saga · {perioada} = perioada rulării, în cuvinte (de exemplu „septembrie "
        "2026” sau „trimestrul III 2026”) · {cabinet} = denumirea din Firmă contabilă.")));
    message->addWidget(TemplateError(vm));
    message->addWidget(Preview(vm));
    return block;
}

// ---- The reports sent to the clients ---------------------------------------------------------------

QLabel* IncludedSummary(Vm* vm) {
    QLabel* summary = W::BindLabel(W::WarningText({}), vm, {"IncludedSummary"}, [vm] { return vm->IncludedSummary(); });
    summary->setObjectName("IncludedSummary");
    return summary;
}

//! A tick per report, redrawn when the list of reports changes.
QFrame* ReportBox(Vm* vm) {
    auto* box = new QFrame;
    box->setObjectName("ReportBox");
    // The selector names this one frame. QLabel is itself a QFrame, so a rule for plain QFrame
    // would also draw the border around the labels inside, such as the personal data badges.
    box->setStyleSheet(QString("QFrame#ReportBox { border: 1px solid %1; border-radius: 4px; }").arg(W::Border()));
    QVBoxLayout* rows = W::Column(2);
    rows->setContentsMargins(8, 4, 8, 4);
    box->setLayout(rows);
    const auto fill = [vm, rows] {
        // The old rows go first, or each refill would add the whole list again below them. The
        // rows hold raw pointers to their reports, so a changed list must be announced as
        // "Reports" for the rows to be made anew.
        app::EmptyLayout(rows);
        for (EmailReportChoiceViewModel* report : vm->Reports()) rows->addWidget(ReportRow(report));
    };
    fill();
    // A single tick does not come through here: it is bound in its own row, so ticking a report
    // doesn't rebuild the list under the user's pointer.
    QObject::connect(vm, &Vm::PropertyChanged, box, [fill](const QString& name) {
        if (name == QLatin1String("Reports")) fill();
    });
    return box;
}

QFrame* ReportsBlock(Vm* vm) {
    QVBoxLayout* reports = nullptr;
    QFrame* block = W::Block(
        reports, 8, QString::fromUtf8("Rapoartele care se trimit clienților"),
        QString::fromUtf8("O singură listă pentru toate firmele. Fiecare firmă primește doar rapoartele bifate aici "
                          "care au fost generate pentru ea la rulare; o firmă fără niciunul nu primește mesaj. Statele "
                          "de plată, fluturașii, centralizatorul și OP-urile conțin CNP-urile angajaților — bifați-le "
                          "doar dacă vreți să plece pe e-mail."));
    reports->addWidget(IncludedSummary(vm));
    reports->addWidget(ReportBox(vm));
    return block;
}

// ---- The confirmed recipients ----------------------------------------------------------------------

QLabel* NoRecipients(Vm* vm) {
    // Takes the place of the list while it is empty. This text and RecipientList follow the same
    // flag in opposite senses, so one of them is meant to be visible at a time.
    QLabel* none = W::Text(QString::fromUtf8("Nicio firmă cu adresă confirmată încă. Alegeți firma mai jos și apăsați "
                                             "„Adaugă firmă”, sau confirmați adresele direct din fereastra de "
                                             "trimitere."),
                           12, 0, W::Subtle(), true, true);
    none->setObjectName("NoRecipients");
    W::BindVisible(none, vm, {"HasNoRecipients"}, [vm] { return vm->HasNoRecipients(); });
    return none;
}

QListWidget* RecipientList(Vm* vm) {
    QListWidget* list = W::ListBox(110, W::Border());
    list->setObjectName("Recipients");
    // The rows are handed over by reference; a lambda returning plain `auto` would copy the
    // container at each call. Selection goes both ways: one function reads it, the next stores the
    // row the user picked.
    const auto rows = W::BindRows<EmailRecipientRowViewModel>(
        list, [vm]() -> const auto& { return vm->Recipients(); }, [vm] { return vm->SelectedRecipient(); },
        [vm](EmailRecipientRowViewModel* row) { vm->SetSelectedRecipient(row); }, RecipientRow);
    QObject::connect(vm, &Vm::PropertyChanged, list, [rows](const QString& name) {
        // A changed list needs its rows built again, while a changed selection needs just the
        // highlight moved, so the two properties are handled apart.
        if (name == QLatin1String("Recipients")) rows.fill();
        if (name == QLatin1String("SelectedRecipient")) rows.sync();
    });
    W::BindVisible(list, vm, {"HasNoRecipients"}, [vm] { return !vm->HasNoRecipients(); });
    return list;
}

// Adding and removing go through view model commands. Nothing here touches the list widget, which
// is refilled when the view model announces "Recipients".
QHBoxLayout* RecipientAdderRow(Vm* vm) {
    return W::FirmAdderRow(vm, {[vm] { return vm->AvailableFirms(); }, [vm] { return vm->FirmToAdd(); },
                                [vm](models::FirmInfoPtr firm) { vm->SetFirmToAdd(std::move(firm)); },
                                vm->AddRecipientCommand(), vm->RemoveRecipientCommand(), "Elimină firma"});
}

//! The selected recipient's addresses in the box (which edits them), and the button that confirms
//! them again while the firm's CIF is not the one they were confirmed for; both follow the row.
void FollowSelectedRecipient(Vm* vm, QLineEdit* addresses, QPushButton* reconfirm) {
    // Holds the connection to the row being followed. The lambda is copied into the connection at
    // the end, and the shared pointer lets both copies work on the same one; with a plain member
    // the row connected by the first call could not be let go by later ones.
    auto watched = std::make_shared<QMetaObject::Connection>();
    const auto show_selected = [vm, addresses, reconfirm] {
        EmailRecipientRowViewModel* row = vm->SelectedRecipient();
        const QString text = row == nullptr ? QString() : W::Q(row->Addresses());
        // setText moves the caret to the end. While the user types, the row's change comes back
        // here with the text already in the box, and skipping it keeps the caret in place.
        if (addresses->text() != text) addresses->setText(text);
        addresses->setEnabled(vm->HasSelectedRecipient());
        W::Show(reconfirm, row != nullptr && row->CifMismatch());
    };
    const auto follow_selected = [vm, addresses, show_selected, watched] {
        // Lets go of the row selected before. Otherwise going back and forth between two firms
        // would add one more connection at each return. The first time there is nothing to
        // disconnect, and the call does nothing.
        QObject::disconnect(*watched);
        if (EmailRecipientRowViewModel* row = vm->SelectedRecipient()) {
            *watched = QObject::connect(row, &EmailRecipientRowViewModel::PropertyChanged, addresses, show_selected);
        }
        // Runs for no selection too: the address box is then emptied and disabled, and the confirm
        // button hidden.
        show_selected();
    };
    follow_selected();
    QObject::connect(vm, &Vm::PropertyChanged, addresses, [follow_selected](const QString& name) {
        if (name == QLatin1String("SelectedRecipient")) follow_selected();
    });
}

QHBoxLayout* SelectedAddressesRow(Vm* vm) {
    QLineEdit* addresses = W::TextBox(W::Q(std::string(Vm::kExampleClient) + "; director@client.ro"));
    addresses->setObjectName("RecipientAddresses");
    QPushButton* reconfirm = W::Button(QString::fromUtf8("Reconfirmă pentru CIF-ul actual"), 0, 38);
    reconfirm->setObjectName("Reconfirm");
    // `textEdited` is emitted for the user's edits and not for setText. With `textChanged`,
    // filling the box after a new selection would write the text back to the row as if it had been
    // typed.
    QObject::connect(addresses, &QLineEdit::textEdited, addresses, [vm](const QString& text) {
        if (EmailRecipientRowViewModel* row = vm->SelectedRecipient()) row->SetAddresses(text.toStdString());
    });
    // The row is looked up at the moment of the click, since the command belongs to the row and
    // the selection may have changed after the button was made.
    QObject::connect(reconfirm, &QPushButton::clicked, reconfirm, [vm] {
        if (EmailRecipientRowViewModel* row = vm->SelectedRecipient()) row->ReconfirmCommand()->Execute();
    });
    FollowSelectedRecipient(vm, addresses, reconfirm);
    return W::Row(8, {{addresses, -1}, {reconfirm}});
}

QFrame* RecipientsBlock(Vm* vm) {
    QVBoxLayout* recipients = nullptr;
    QFrame* block = W::Block(
        recipients, 8, QString::fromUtf8("Destinatari confirmați, pe firmă"),
        QString::fromUtf8("O firmă primește mesaje doar la adresele confirmate aici sau în fereastra de trimitere. "
                          "Adresa trecută în Saga (Configurare societăți) apare ca sugestie în fereastra de trimitere "
                          "și nu se folosește până nu o confirmați. Confirmarea ține de CIF-ul firmei: dacă CIF-ul se "
                          "schimbă, adresa trebuie confirmată din nou. Mai multe adrese se despart prin „;”."));
    recipients->addWidget(NoRecipients(vm));
    recipients->addWidget(RecipientList(vm));
    recipients->addLayout(RecipientAdderRow(vm));
    recipients->addWidget(W::Text(QString::fromUtf8("Adresele firmei selectate în listă:"), 12, 0, W::Subtle()));
    recipients->addLayout(SelectedAddressesRow(vm));
    return block;
}

}  // namespace

// Needs `view_model_` to be set already, as the widgets are filled while they are built. The order
// of the calls is the order on the page.
QWidget* SettingsWindow::BuildEmailTab() {
    QVBoxLayout* column = nullptr;
    QWidget* page = Page(column, 14);
    Vm* vm = &view_model_->Email();
    AddIntro(column, vm);
    AddServer(column, vm);
    column->addWidget(OptionsBlock(vm));
    column->addWidget(MessageBlock(vm));
    column->addWidget(ReportsBlock(vm));
    column->addWidget(RecipientsBlock(vm));
    // Takes up the height left over on a tall window, so the blocks stay together at the top
    // instead of being spread out.
    column->addStretch(1);
    return page;
}

}  // namespace tallyvane::ui
