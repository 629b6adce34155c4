#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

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

constexpr const char* kTokens[] = {"{firma}", "{perioada}", "{cabinet}"};
constexpr const char* kExampleOffice = "cabinet@exemplu.ro";

//! The view model counts the caret in UTF-8 bytes, the text boxes in UTF-16 units.
int BytesBefore(const QString& text, int position) { return static_cast<int>(text.left(position).toUtf8().size()); }
int UnitsBefore(const std::string& text, int bytes) {
    const auto at = static_cast<std::size_t>(std::clamp(bytes, 0, static_cast<int>(text.size())));
    return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(at)).size());
}

QLineEdit* Field(Vm* vm, const char* property, std::function<std::string()> get, std::function<void(std::string)> set,
                 const QString& placeholder = {}) {
    return W::BindText(W::TextBox(placeholder), vm, property, std::move(get), std::move(set));
}

QWidget* Labelled(const char* label, QWidget* control) {
    return W::Holder(W::Section(QString::fromUtf8(label), {control}));
}

//! The three token buttons that insert their caption at the caret of a text box.
QHBoxLayout* TokenButtons(const char* caption, std::function<void(const std::string&)> insert, QWidget* box) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(W::Text(QString::fromUtf8(caption), 12, 0, W::Subtle()), 0, Qt::AlignVCenter);
    for (const char* token : kTokens) {
        QPushButton* button = W::Button(token);
        button->setStyleSheet("font-size: 12px; padding: 2px 8px;");
        button->setFocusPolicy(Qt::NoFocus);
        QObject::connect(button, &QPushButton::clicked, box, [insert, box, token] {
            insert(token);
            box->setFocus();
        });
        row->addWidget(button);
    }
    row->addStretch(1);
    return row;
}

QWidget* ReportRow(EmailReportChoiceViewModel* report) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* box = W::BindCheck(
        new QCheckBox(app::WidgetTexts::Literal(W::Q(report->Label()))), report, "IsChecked",
        [report] { return report->IsChecked(); }, [report](bool on) { report->SetIsChecked(on); });
    row->addWidget(box);
    if (report->HasPersonalData()) {
        QLabel* badge = W::Text(W::Q(report->PersonalDataNote().value_or("")), 11);
        badge->setStyleSheet(QString("color: %1; background: %2; border-radius: 9px; padding: 1px 7px;")
                                 .arg(W::Warning(), W::Colour("WarningBgBrush", QColor(0xFF, 0xF8, 0xC8))));
        row->addWidget(badge, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    return W::Holder(row);
}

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
    const auto refresh = [=] {
        addresses->setText(W::Q(recipient->Addresses()));
        addresses->setToolTip(W::Q(recipient->Addresses()));
        status->setText(W::Q(recipient->StatusText()));
    };
    refresh();
    QObject::connect(recipient, &EmailRecipientRowViewModel::PropertyChanged, widget, refresh);
    return widget;
}

}  // namespace

QWidget* SettingsWindow::BuildEmailTab() {
    QVBoxLayout* column = nullptr;
    QWidget* page = Page(column, 14);
    Vm* vm = &view_model_->Email();

    column->addWidget(W::Text(
        QString::fromUtf8("Rapoartele generate pot fi trimise clienților pe e-mail, din contul de e-mail al "
                          "cabinetului: un mesaj pentru fiecare firmă, cu rapoartele bifate mai jos. Mesajele pleacă "
                          "prin serverul configurat aici, direct la destinatari — nu trec prin serverele noastre. "
                          "Nimic nu se trimite automat: după o rulare, apăsați „Trimite pe e-mail…” și confirmați."),
        0, 0, W::Medium(), true));
    QLabel* load_warning = W::BindLabel(
        W::WarningText({}), vm, {"LoadWarning"}, [vm] { return vm->LoadWarning(); }, true);
    load_warning->setObjectName("LoadWarning");
    column->addWidget(load_warning);
    QPushButton* trust = W::Button({});
    trust->setObjectName("TrustButton");
    W::BindCommand(trust, vm->TrustCommand());
    const auto show_trust = [vm, trust] {
        trust->setText(app::WidgetTexts::Literal(W::Q(vm->TrustButtonText())));
        W::Show(trust, vm->CanTrust());
    };
    show_trust();
    QObject::connect(vm, &Vm::PropertyChanged, trust, [show_trust](const QString& name) {
        if (name == QLatin1String("CanTrust") || name == QLatin1String("TrustButtonText")) show_trust();
    });
    column->addWidget(trust, 0, Qt::AlignLeft);

    // The server.
    column->addWidget(W::Heading("Serverul de e-mail (SMTP)"));
    QLineEdit* port = Field(
        vm, "PortText", [vm] { return vm->PortText(); }, [vm](std::string v) { vm->SetPortText(std::move(v)); }, "587");
    port->setMaxLength(5);
    port->setObjectName("SmtpPort");
    auto* security = new QComboBox;
    security->setFixedHeight(38);
    for (const std::string& option : Vm::SecurityOptions()) security->addItem(W::Q(option));
    security->setCurrentIndex(vm->SecurityIndex());
    QObject::connect(security, &QComboBox::activated, security, [vm](int index) { vm->SetSecurityIndex(index); });
    QObject::connect(vm, &Vm::PropertyChanged, security, [vm, security](const QString& name) {
        if (name == QLatin1String("SecurityIndex") && security->currentIndex() != vm->SecurityIndex())
            security->setCurrentIndex(vm->SecurityIndex());
    });
    column->addLayout(W::Row(
        12, {{Labelled("Server:", Field(
                                      vm, "Host", [vm] { return vm->Host(); },
                                      [vm](std::string v) { vm->SetHost(std::move(v)); }, W::Q(Vm::kExampleHost))),
              -1},
             {Labelled("Port:", port), 110},
             {Labelled("Securitate:", security), 250}}));
    QLineEdit* password = Field(
        vm, "Password", [vm] { return vm->Password(); }, [vm](std::string v) { vm->SetPassword(std::move(v)); });
    password->setEchoMode(QLineEdit::Password);
    password->setStyleSheet("lineedit-password-character: 9679;");
    column->addLayout(W::Row(
        12, {{Labelled("Utilizator:", Field(
                                          vm, "UserName", [vm] { return vm->UserName(); },
                                          [vm](std::string v) { vm->SetUserName(std::move(v)); }, kExampleOffice)),
              -1},
             {Labelled("Parolă:", password), -1}}));
    column->addWidget(W::BindLabel(W::Text({}, 12, 0, W::Medium(), true), vm, {"PasswordStatus"},
                                   [vm] { return vm->PasswordStatus(); }));
    column->addWidget(W::Hint(QString::fromUtf8(
        "Parola este criptată pe acest calculator; orice cont de utilizator de pe el poate trimite și, tehnic, o poate "
        "citi. Pe un server cu mai mulți utilizatori, folosiți un cont de e-mail dedicat trimiterii. Parola nu ne "
        "este transmisă niciodată. Serverul, expeditorul și destinatarii pot fi schimbați doar de contul care a "
        "configurat trimiterea sau de un administrator. Un alt cont de utilizator folosește aceste setări doar după ce "
        "confirmă, o dată, contul care le-a configurat.")));
    column->addLayout(
        W::Row(12, {{Labelled("Adresa de expediere:",
                              Field(
                                  vm, "FromAddress", [vm] { return vm->FromAddress(); },
                                  [vm](std::string v) { vm->SetFromAddress(std::move(v)); }, kExampleOffice)),
                     -1},
                    {Labelled("Numele expeditorului:", Field(
                                                           vm, "FromName", [vm] { return vm->FromName(); },
                                                           [vm](std::string v) { vm->SetFromName(std::move(v)); },
                                                           QString::fromUtf8("gol = denumirea din Firmă contabilă"))),
                     -1}}));
    column->addWidget(W::Hint(QString::fromUtf8(
        "Gmail: smtp.gmail.com, portul 465 (SSL/TLS) sau 587 (STARTTLS), cu o „parolă pentru aplicații” (Contul "
        "Google › Securitate › Verificare în doi pași › Parole pentru aplicații), nu cu parola obișnuită. Yahoo: "
        "smtp.mail.yahoo.com, la fel. Microsoft 365 / Outlook: smtp.office365.com, portul 587 (STARTTLS), dacă "
        "administratorul a permis trimiterea prin SMTP pentru cont.")));
    QPushButton* test = W::Button("Testează conexiunea", 170, 36);
    W::BindCommand(test, vm->TestConnectionCommand());
    QPushButton* probe = W::Button("Trimite un mesaj de probă", 200, 36);
    probe->setToolTip(QString::fromUtf8("Trimite un mesaj scurt, fără atașamente, către adresa de expediere."));
    W::BindCommand(probe, vm->SendProbeCommand());
    column->addLayout(W::Row(10, {{test}, {probe}}));
    QLabel* result = W::BindLabel(
        W::Text({}, 0, 0, {}, true), vm, {"TestResultText"}, [vm] { return vm->TestResultText(); }, true);
    result->setObjectName("EmailTestResult");
    column->addWidget(result);

    // The options.
    QVBoxLayout* options = nullptr;
    QFrame* options_block = W::Block(options, 8, QString::fromUtf8("Opțiuni"));
    options->addWidget(W::BindCheck(
        new QCheckBox(QString::fromUtf8(
            "Mod test: toate mesajele merg doar la adresa de expediere, cu destinatarul real în subiect")),
        vm, "TestMode", [vm] { return vm->TestMode(); }, [vm](bool on) { vm->SetTestMode(on); }));
    QLabel* test_hint = W::Hint(QString::fromUtf8(
        "Bifat de la început. Debifați-l după ce ați văzut cum arată mesajele și sunteți gata să le trimiteți "
        "clienților."));
    test_hint->setContentsMargins(28, 0, 0, 0);
    options->addWidget(test_hint);
    options->addWidget(W::BindCheck(
        new QCheckBox(QString::fromUtf8("Trimite o copie ascunsă (Bcc) a fiecărui mesaj la adresa de expediere")), vm,
        "BccOffice", [vm] { return vm->BccOffice(); }, [vm](bool on) { vm->SetBccOffice(on); }));
    options->addWidget(W::BindCheck(
        new QCheckBox(QString::fromUtf8("Atașează și fișierele Excel (pe lângă PDF), dacă au fost generate")), vm,
        "AttachXlsx", [vm] { return vm->AttachXlsx(); }, [vm](bool on) { vm->SetAttachXlsx(on); }));
    options->addWidget(W::Hint(QString::fromUtf8(
        "Un mesaj mai mare de 20 MB se împarte în mai multe mesaje („partea 1 din 2”), pentru că majoritatea "
        "serverelor nu primesc mesaje mai mari.")));
    column->addWidget(options_block);

    // The message.
    QVBoxLayout* message = nullptr;
    QFrame* message_block = W::Block(message, 8);
    QPushButton* reset = W::Button("Revino la textul implicit");
    reset->setStyleSheet("font-size: 12px; padding: 3px 10px;");
    W::BindCommand(reset, vm->ResetTemplateCommand());
    message->addLayout(W::Row(8, {{W::Heading("Mesajul"), -1}, {reset}}));
    QLineEdit* subject = Field(
        vm, "Subject", [vm] { return vm->Subject(); }, [vm](std::string v) { vm->SetSubject(std::move(v)); });
    subject->setObjectName("EmailSubject");
    QObject::connect(subject, &QLineEdit::cursorPositionChanged, subject,
                     [vm, subject](int, int position) { vm->SetSubjectCaret(BytesBefore(subject->text(), position)); });
    QObject::connect(vm, &Vm::PropertyChanged, subject, [vm, subject](const QString& name) {
        if (name != QLatin1String("SubjectCaret")) return;
        const int position = UnitsBefore(vm->Subject(), vm->SubjectCaret());
        if (subject->cursorPosition() != position) subject->setCursorPosition(position);
    });
    message->addLayout(W::Section("Subiect:", {subject}));
    message->addLayout(TokenButtons(
        "Inserează în subiect:", [vm](const std::string& token) { vm->InsertSubjectToken(token); }, subject));

    auto* body = new QPlainTextEdit(W::Q(vm->Body()));
    body->setObjectName("EmailBody");
    body->setFixedHeight(130);
    body->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    body->setStyleSheet(QString("QPlainTextEdit { background: #FFFFFF; border: 1px solid %1; border-radius: 4px;"
                                " padding: 4px 4px; }")
                            .arg(W::Colour("NeutralBorderStrongBrush", QColor(0xC9, 0xCD, 0xD2))));
    QObject::connect(body, &QPlainTextEdit::textChanged, body, [vm, body] {
        const std::string text = body->toPlainText().toStdString();
        if (text != vm->Body()) vm->SetBody(text);
    });
    QObject::connect(body, &QPlainTextEdit::cursorPositionChanged, body,
                     [vm, body] { vm->SetBodyCaret(BytesBefore(body->toPlainText(), body->textCursor().position())); });
    QObject::connect(vm, &Vm::PropertyChanged, body, [vm, body](const QString& name) {
        if (name == QLatin1String("Body") && body->toPlainText().toStdString() != vm->Body()) {
            body->setPlainText(W::Q(vm->Body()));
        }
        if (name == QLatin1String("BodyCaret")) {
            const int position = UnitsBefore(vm->Body(), vm->BodyCaret());
            if (body->textCursor().position() != position) {
                QTextCursor cursor = body->textCursor();
                cursor.setPosition(std::min(position, static_cast<int>(body->toPlainText().size())));
                body->setTextCursor(cursor);
            }
        }
    });
    message->addLayout(W::Section("Text:", {body}));
    message->addLayout(TokenButtons(
        "Inserează în text:", [vm](const std::string& token) { vm->InsertBodyToken(token); }, body));
    message->addWidget(W::Hint(QString::fromUtf8(
        "{firma} = denumirea firmei din Saga · {perioada} = perioada rulării, în cuvinte (de exemplu „septembrie "
        "2026” sau „trimestrul III 2026”) · {cabinet} = denumirea din Firmă contabilă.")));
    QLabel* template_error = W::BindLabel(
        W::WarningText({}), vm, {"TemplateError", "HasTemplateError"},
        [vm] { return vm->TemplateError().value_or(""); }, true);
    template_error->setObjectName("TemplateError");
    message->addWidget(template_error);
    QVBoxLayout* preview_lines = nullptr;
    QFrame* preview = W::SoftBox(preview_lines, 4, QMargins(10, 8, 10, 8));
    preview_lines->addWidget(
        W::Text(QString::fromUtf8("Previzualizare, pentru prima firmă din listă:"), 11, 0, W::Subtle()));
    preview_lines->addWidget(W::BindLabel(W::Text({}, 12, 0, {}, true), vm, {"PreviewFrom"},
                                          [vm] { return "De la: " + vm->PreviewFrom(); }));
    QLabel* preview_subject = W::BindLabel(W::Text({}, 12, 600, {}, true), vm, {"PreviewSubject"},
                                           [vm] { return "Subiect: " + vm->PreviewSubject(); });
    preview_subject->setObjectName("PreviewSubject");
    preview_lines->addWidget(preview_subject);
    QLabel* preview_body =
        W::BindLabel(W::Text({}, 12, 0, {}, true), vm, {"PreviewBody"}, [vm] { return vm->PreviewBody(); });
    preview_body->setObjectName("PreviewBody");
    preview_lines->addWidget(preview_body);
    message->addWidget(preview);
    column->addWidget(message_block);

    // The reports sent to the clients.
    QVBoxLayout* reports = nullptr;
    QFrame* reports_block = W::Block(
        reports, 8, QString::fromUtf8("Rapoartele care se trimit clienților"),
        QString::fromUtf8("O singură listă pentru toate firmele. Fiecare firmă primește doar rapoartele bifate aici "
                          "care au fost generate pentru ea la rulare; o firmă fără niciunul nu primește mesaj. Statele "
                          "de plată, fluturașii, centralizatorul și OP-urile conțin CNP-urile angajaților — bifați-le "
                          "doar dacă vreți să plece pe e-mail."));
    QLabel* summary = W::BindLabel(W::WarningText({}), vm, {"IncludedSummary"}, [vm] { return vm->IncludedSummary(); });
    summary->setObjectName("IncludedSummary");
    reports->addWidget(summary);
    auto* report_box = new QFrame;
    report_box->setObjectName("ReportBox");
    report_box->setStyleSheet(
        QString("QFrame#ReportBox { border: 1px solid %1; border-radius: 4px; }").arg(W::Border()));
    QVBoxLayout* report_rows = W::Column(2);
    report_rows->setContentsMargins(8, 4, 8, 4);
    report_box->setLayout(report_rows);
    const auto fill_reports = [vm, report_rows] {
        while (QLayoutItem* item = report_rows->takeAt(0)) {
            if (item->widget() != nullptr) item->widget()->deleteLater();
            delete item;
        }
        for (EmailReportChoiceViewModel* report : vm->Reports()) report_rows->addWidget(ReportRow(report));
    };
    fill_reports();
    QObject::connect(vm, &Vm::PropertyChanged, report_box, [fill_reports](const QString& name) {
        if (name == QLatin1String("Reports")) fill_reports();
    });
    reports->addWidget(report_box);
    column->addWidget(reports_block);

    // The confirmed recipients.
    QVBoxLayout* recipients = nullptr;
    QFrame* recipients_block = W::Block(
        recipients, 8, QString::fromUtf8("Destinatari confirmați, pe firmă"),
        QString::fromUtf8("O firmă primește mesaje doar la adresele confirmate aici sau în fereastra de trimitere. "
                          "Adresa trecută în Saga (Configurare societăți) apare ca sugestie în fereastra de trimitere "
                          "și nu se folosește până nu o confirmați. Confirmarea ține de CIF-ul firmei: dacă CIF-ul se "
                          "schimbă, adresa trebuie confirmată din nou. Mai multe adrese se despart prin „;”."));
    QLabel* none = W::Text(QString::fromUtf8("Nicio firmă cu adresă confirmată încă. Alegeți firma mai jos și apăsați "
                                             "„Adaugă firmă”, sau confirmați adresele direct din fereastra de "
                                             "trimitere."),
                           12, 0, W::Subtle(), true, true);
    none->setObjectName("NoRecipients");
    recipients->addWidget(none);
    QListWidget* list = W::ListBox(110, W::Border());
    list->setObjectName("Recipients");
    const auto recipient_rows = W::BindRows<EmailRecipientRowViewModel>(
        list, [vm]() -> const auto& { return vm->Recipients(); }, [vm] { return vm->SelectedRecipient(); },
        [vm](EmailRecipientRowViewModel* row) { vm->SetSelectedRecipient(row); }, RecipientRow);
    recipients->addWidget(list);
    const auto show_list = [vm, none, list] {
        W::Show(none, vm->HasNoRecipients());
        W::Show(list, !vm->HasNoRecipients());
    };
    show_list();

    auto* firm_picker = new QComboBox;
    firm_picker->setFixedHeight(34);
    const auto fill_firms = W::BindFirms(
        firm_picker, [vm] { return vm->AvailableFirms(); }, [vm] { return vm->FirmToAdd(); },
        [vm](models::FirmInfoPtr firm) { vm->SetFirmToAdd(std::move(firm)); });
    QPushButton* add = W::Button(QString::fromUtf8("Adaugă firmă"), 140, 34);
    W::BindCommand(add, vm->AddRecipientCommand());
    QPushButton* remove = W::Button(QString::fromUtf8("Elimină firma"), 110, 34);
    W::BindCommand(remove, vm->RemoveRecipientCommand());
    recipients->addLayout(W::Row(8, {{firm_picker, -1}, {add}, {remove}}));
    recipients->addWidget(W::Text(QString::fromUtf8("Adresele firmei selectate în listă:"), 12, 0, W::Subtle()));

    QLineEdit* addresses = W::TextBox(W::Q(std::string(Vm::kExampleClient) + "; director@client.ro"));
    addresses->setObjectName("RecipientAddresses");
    QPushButton* reconfirm = W::Button(QString::fromUtf8("Reconfirmă pentru CIF-ul actual"), 0, 38);
    reconfirm->setObjectName("Reconfirm");
    QObject::connect(addresses, &QLineEdit::textEdited, addresses, [vm](const QString& text) {
        if (EmailRecipientRowViewModel* row = vm->SelectedRecipient()) row->SetAddresses(text.toStdString());
    });
    QObject::connect(reconfirm, &QPushButton::clicked, reconfirm, [vm] {
        if (EmailRecipientRowViewModel* row = vm->SelectedRecipient()) row->ReconfirmCommand()->Execute();
    });
    auto watched = std::make_shared<QMetaObject::Connection>();
    const auto show_selected = [vm, addresses, reconfirm] {
        EmailRecipientRowViewModel* row = vm->SelectedRecipient();
        const QString text = row == nullptr ? QString() : W::Q(row->Addresses());
        if (addresses->text() != text) addresses->setText(text);
        addresses->setEnabled(vm->HasSelectedRecipient());
        W::Show(reconfirm, row != nullptr && row->CifMismatch());
    };
    const auto follow_selected = [vm, addresses, show_selected, watched] {
        QObject::disconnect(*watched);
        if (EmailRecipientRowViewModel* row = vm->SelectedRecipient()) {
            *watched = QObject::connect(row, &EmailRecipientRowViewModel::PropertyChanged, addresses, show_selected);
        }
        show_selected();
    };
    follow_selected();
    recipients->addLayout(W::Row(8, {{addresses, -1}, {reconfirm}}));
    column->addWidget(recipients_block);

    QObject::connect(vm, &Vm::PropertyChanged, list,
                     [recipient_rows, show_list, fill_firms, follow_selected](const QString& name) {
                         if (name == QLatin1String("Recipients")) recipient_rows.fill();
                         if (name == QLatin1String("HasNoRecipients")) show_list();
                         if (name == QLatin1String("AvailableFirms") || name == QLatin1String("FirmToAdd"))
                             fill_firms();
                         if (name == QLatin1String("SelectedRecipient")) {
                             recipient_rows.sync();
                             follow_selected();
                         }
                     });
    column->addStretch(1);
    return page;
}

}  // namespace tallyvane::ui
