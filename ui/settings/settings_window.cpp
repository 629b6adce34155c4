#include "ui/settings/settings_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

#include "app/dialogs/message_box.h"
#include "app/dialogs/view_binding.h"
#include "app/dialogs/window_extensions.h"
#include "app/theme/theme.h"
#include "app/viewmodel/command.h"
#include "core/discovery/saga_install_candidate.h"
#include "ui/email/email_settings_view_model.h"
#include "ui/saga/saga_install_list_view_model.h"
#include "ui/saga/saga_install_row_view_model.h"
#include "ui/saga/saga_install_scan_view_model.h"
#include "ui/saga/saga_install_scan_window.h"
#include "ui/settings/file_name_tag_view_model.h"
#include "ui/settings/file_name_template_editor_view_model.h"
#include "ui/settings/firm_output_list_view_model.h"
#include "ui/settings/firm_output_row_view_model.h"

namespace tallyvane::ui {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* Hint(const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setWordWrap(true);
    label->setStyleSheet("font-size: 12px; color: #666;");
    return label;
}

QLabel* Heading(const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setStyleSheet("font-weight: 600;");
    return label;
}

QPushButton* Button(const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text));
    button->setAutoDefault(false);
    return button;
}

//! A tab's page: a scroll area around a column with a margin of 12.
std::pair<QScrollArea*, QVBoxLayout*> Page() {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    scroll->setWidget(body);
    return {scroll, column};
}

//! Keeps a text box and a text property of a view model equal both ways.
template <typename Vm>
QLineEdit* BoundEdit(Vm* vm, const char* property, std::function<std::string()> get,
                     std::function<void(std::string)> set) {
    auto* edit = new QLineEdit(Q(get()));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [set](const QString& text) { set(text.toStdString()); });
    QObject::connect(vm, &Vm::PropertyChanged, edit, [edit, property, get](const QString& name) {
        if (name == QLatin1String(property) && edit->text() != Q(get())) edit->setText(Q(get()));
    });
    return edit;
}

template <typename Vm>
QCheckBox* BoundCheck(Vm* vm, const char* text, const char* property, std::function<bool()> get,
                      std::function<void(bool)> set) {
    auto* box = new QCheckBox(QString::fromUtf8(text));
    box->setChecked(get());
    QObject::connect(box, &QCheckBox::toggled, box, [set](bool on) { set(on); });
    QObject::connect(vm, &Vm::PropertyChanged, box, [box, property, get](const QString& name) {
        if (name == QLatin1String(property) && box->isChecked() != get()) box->setChecked(get());
    });
    return box;
}

//! Radio buttons for the members of one choice, in order.
template <typename E>
QWidget* Choice(SettingsWindowViewModel* vm, const char* property,
                const std::vector<std::pair<E, const char*>>& members, std::function<E()> get,
                std::function<void(E)> set) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(box);
    std::vector<std::pair<E, QRadioButton*>> buttons;
    for (const auto& [member, text] : members) {
        auto* radio = new QRadioButton(QString::fromUtf8(text));
        radio->setChecked(get() == member);
        group->addButton(radio);
        column->addWidget(radio);
        QObject::connect(radio, &QRadioButton::toggled, radio, [set, member](bool on) {
            if (on) set(member);
        });
        buttons.emplace_back(member, radio);
    }
    QObject::connect(vm, &SettingsWindowViewModel::PropertyChanged, box, [buttons, property, get](const QString& name) {
        if (name != QLatin1String(property)) return;
        for (const auto& [member, radio] : buttons) radio->setChecked(get() == member);
    });
    return box;
}

}  // namespace

SettingsWindow::SettingsWindow(const app::UserConfig& settings, SettingsWindowInputs inputs,
                               SettingsWindowViewModel::Seams seams,
                               std::shared_ptr<discovery::ISagaInstallScanner> scanner, QWidget* parent)
    : AppDialog(parent), scanner_(std::move(scanner)) {
    if (seams.messages == nullptr) {
        own_messages_ = std::make_unique<app::QtMessageBoxes>();
        seams.messages = own_messages_.get();
    }
    seams.close = [this](bool result) { app::WindowExtensions::CloseWithResult(*this, result); };
    seams.pick_folder = [this](const std::string& title,
                               const std::optional<std::string>& start) -> std::optional<std::string> {
        const QString folder = QFileDialog::getExistingDirectory(this, Q(title), Q(start.value_or("")));
        if (folder.isEmpty()) return std::nullopt;
        return folder.toStdString();
    };
    seams.pick_installation = [this](const std::string& current) -> std::optional<discovery::SagaInstallCandidate> {
        if (!scanner_) return std::nullopt;
        SagaInstallScanWindow scan(scanner_, current);
        if (!app::WindowExtensions::ShowDialog(scan)) return std::nullopt;
        return scan.ViewModel().ChosenCandidate();
    };
    seams.pick_logo = [this]() -> std::optional<std::filesystem::path> {
        const QString file = QFileDialog::getOpenFileName(this, QString::fromUtf8("Alegeți sigla cabinetului"), {},
                                                          QString::fromUtf8("Imagini (*.png *.jpg *.jpeg)"));
        if (file.isEmpty()) return std::nullopt;
        return std::filesystem::path(file.toStdString());
    };
    if (!seams.open_url) {
        seams.open_url = [](const std::string& url) { QDesktopServices::openUrl(QUrl(Q(url))); };
    }

    setWindowTitle(QString::fromUtf8("Setări"));
    setFixedSize(760, 660);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    view_model_ = new SettingsWindowViewModel(settings, std::move(inputs), std::move(seams), this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 16, 20, 20);
    tabs_ = new QTabWidget;
    tabs_->setObjectName("SettingsTabs");
    tabs_->addTab(BuildGeneralTab(), "General");
    tabs_->addTab(BuildOfficeTab(), QString::fromUtf8("Firmă contabilă"));
    QWidget* email = BuildEmailTab();
    email->setObjectName("EmailTab");
    tabs_->addTab(email, "E-mail");
    tabs_->addTab(BuildPrivacyTab(), QString::fromUtf8("Confidențialitate"));
    root->addWidget(tabs_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 16, 0, 0);
    buttons->setSpacing(12);
    buttons->addStretch(1);
    auto* save = new QPushButton(QString::fromUtf8("Salvează"));
    save->setMinimumWidth(122);
    save->setFixedHeight(38);
    save->setDefault(true);
    app::Theme::SetStyleClasses(save, {"primary"});
    auto* cancel = Button("Anulează");
    cancel->setMinimumWidth(122);
    cancel->setFixedHeight(38);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    app::ViewBinding::BindCommand(save, view_model_->SaveCommand());
    app::ViewBinding::BindCommand(cancel, view_model_->CancelCommand());
    SetCancelButton(cancel);
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::SelectEmailTab() {
    auto* tabs = findChild<QTabWidget*>("SettingsTabs");
    auto* email = findChild<QWidget*>("EmailTab");
    if (tabs != nullptr && email != nullptr) tabs->setCurrentWidget(email);
}

QWidget* SettingsWindow::BuildGeneralTab() {
    auto [page, column] = Page();
    SettingsWindowViewModel* vm = view_model_;

    // Saga installations.
    column->addWidget(Heading("Instalări Saga:"));
    auto* installs = new QListWidget;
    installs->setFixedHeight(96);
    auto& list = vm->Installs();
    const auto fill_installs = [installs, &list] {
        installs->clear();
        for (auto* row : list.Rows()) {
            installs->addItem(Q((row->Path().empty() ? std::string("(gol)") : row->Path()) + "   " + row->RoleText() +
                                "   " + row->ProductText() + "   " + row->FirmCountText()));
        }
        const auto& rows = list.Rows();
        const auto at = std::find(rows.begin(), rows.end(), list.SelectedRow());
        if (at != rows.end()) installs->setCurrentRow(static_cast<int>(at - rows.begin()));
    };
    fill_installs();
    QObject::connect(&list, &SagaInstallListViewModel::PropertyChanged, installs, fill_installs);
    QObject::connect(vm, &SettingsWindowViewModel::TestEnded, installs, fill_installs);
    QObject::connect(installs, &QListWidget::currentRowChanged, installs, [&list](int index) {
        if (index >= 0 && index < static_cast<int>(list.Rows().size())) list.SetSelectedRow(list.Rows()[index]);
    });
    column->addWidget(installs);
    auto* path = new QLineEdit(Q(vm->SelectedInstallPath()));
    path->setPlaceholderText(QString::fromUtf8("/srv/saga  sau  192.168.1.10:C:\\SAGA C.3.0"));
    QObject::connect(path, &QLineEdit::textEdited, path, [&list, fill_installs](const QString& text) {
        if (auto* row = list.SelectedRow()) row->SetPath(text.toStdString());
        fill_installs();
    });
    QObject::connect(&list, &SagaInstallListViewModel::PropertyChanged, path, [path, vm] {
        if (path->text() != Q(vm->SelectedInstallPath())) path->setText(Q(vm->SelectedInstallPath()));
    });
    column->addWidget(path);
    auto* saga_buttons = new QHBoxLayout;
    for (const auto& [text, command] :
         std::vector<std::pair<const char*, app::Command*>>{{"Autodetect", vm->AutodetectSagaCommand()},
                                                            {"Browse...", vm->BrowseSagaCommand()},
                                                            {"Adaugă instalare", list.AddRowCommand()},
                                                            {"Elimină", list.RemoveCommand()},
                                                            {"Test conexiune", vm->TestConnectionCommand()}}) {
        auto* button = Button(text);
        app::ViewBinding::BindCommand(button, command);
        saga_buttons->addWidget(button);
    }
    saga_buttons->addStretch(1);
    column->addLayout(saga_buttons);
    auto* test_result = new QLabel(Q(vm->TestResultText()));
    test_result->setWordWrap(true);
    QObject::connect(vm, &SettingsWindowViewModel::PropertyChanged, test_result, [test_result, vm](const QString& n) {
        if (n == QLatin1String("TestResultText")) test_result->setText(Q(vm->TestResultText()));
    });
    column->addWidget(test_result);
    column->addWidget(
        Hint("Rapoartele rulează pe firmele din toate instalările înregistrate. Prima instalare din listă "
             "este cea principală. Apăsați «Test conexiune» pentru a afla câte firme are instalarea "
             "selectată și ce tip este."));

    column->addWidget(Heading("Lista de firme:"));
    column->addWidget(BoundCheck(
        vm, "Ascunde firmele blocate în Saga", "HideBlockedFirms", [vm] { return vm->HideBlockedFirms(); },
        [vm](bool on) { vm->SetHideBlockedFirms(on); }));

    // Output folder.
    column->addWidget(Heading("Folder destinație:"));
    auto* output_row = new QHBoxLayout;
    output_row->addWidget(BoundEdit(
        vm, "OutputFolder", [vm] { return vm->OutputFolder(); },
        [vm](std::string v) { vm->SetOutputFolder(std::move(v)); }));
    auto* browse_output = Button("Browse...");
    app::ViewBinding::BindCommand(browse_output, vm->BrowseOutputCommand());
    output_row->addWidget(browse_output);
    column->addLayout(output_row);
    column->addWidget(
        Hint("Puteți folosi {firma}, {cod} sau {cif} în cale — de exemplu /home/cabinet/Clienți/{firma}/"
             "Rapoarte — și fiecare firmă își primește folderul ei. Sub el se adaugă anul și perioada, ca "
             "și până acum."));

    // Per-firm folders.
    column->addWidget(Heading("Firme cu folder propriu:"));
    auto& outputs = vm->FirmOutputs();
    auto* firm_rows = new QListWidget;
    firm_rows->setFixedHeight(80);
    const auto fill_rows = [firm_rows, &outputs] {
        firm_rows->clear();
        for (auto* row : outputs.Rows()) {
            firm_rows->addItem(Q(row->DisplayName() + "   " + row->Folder() + "   " + row->StatusText()));
        }
        const auto& rows = outputs.Rows();
        const auto at = std::find(rows.begin(), rows.end(), outputs.SelectedRow());
        if (at != rows.end()) firm_rows->setCurrentRow(static_cast<int>(at - rows.begin()));
    };
    fill_rows();
    QObject::connect(&outputs, &FirmOutputListViewModel::RowsChanged, firm_rows, fill_rows);
    QObject::connect(firm_rows, &QListWidget::currentRowChanged, firm_rows, [&outputs](int index) {
        if (index >= 0 && index < static_cast<int>(outputs.Rows().size()))
            outputs.SetSelectedRow(outputs.Rows()[index]);
    });
    column->addWidget(firm_rows);
    auto* firm_folder = new QLineEdit;
    firm_folder->setPlaceholderText(QString::fromUtf8("/home/cabinet/OneDrive/Clienți/ACME"));
    const auto show_folder = [firm_folder, &outputs] {
        auto* row = outputs.SelectedRow();
        firm_folder->setEnabled(row != nullptr);
        const QString text = row ? Q(row->Folder()) : QString();
        if (firm_folder->text() != text) firm_folder->setText(text);
    };
    show_folder();
    QObject::connect(&outputs, &FirmOutputListViewModel::PropertyChanged, firm_folder, show_folder);
    QObject::connect(firm_folder, &QLineEdit::textEdited, firm_folder, [&outputs, fill_rows](const QString& text) {
        if (auto* row = outputs.SelectedRow()) row->SetFolder(text.toStdString());
    });
    auto* folder_row = new QHBoxLayout;
    folder_row->addWidget(firm_folder);
    auto* browse_firm = Button("Browse...");
    app::ViewBinding::BindCommand(browse_firm, vm->BrowseFirmOutputCommand());
    connect(browse_firm, &QPushButton::clicked, firm_rows, [show_folder, fill_rows] {
        show_folder();
        fill_rows();
    });
    folder_row->addWidget(browse_firm);
    column->addLayout(folder_row);
    auto* add_row = new QHBoxLayout;
    auto* firms = new QComboBox;
    firms->setPlaceholderText(QString::fromUtf8("Alegeți firma…"));
    const auto fill_firms = [firms, &outputs] {
        firms->clear();
        for (const auto& firm : outputs.AvailableFirms()) firms->addItem(Q(firm->name));
        firms->setCurrentIndex(-1);
    };
    fill_firms();
    QObject::connect(&outputs, &FirmOutputListViewModel::PropertyChanged, firms, [fill_firms](const QString& name) {
        if (name == QLatin1String("AvailableFirms")) fill_firms();
    });
    QObject::connect(firms, &QComboBox::activated, firms, [&outputs](int index) {
        if (index >= 0 && index < static_cast<int>(outputs.AvailableFirms().size())) {
            outputs.SetFirmToAdd(outputs.AvailableFirms()[static_cast<std::size_t>(index)]);
        }
    });
    add_row->addWidget(firms, 1);
    auto* add_firm = Button("Adaugă firmă");
    app::ViewBinding::BindCommand(add_firm, outputs.AddCommand());
    auto* remove_firm = Button("Elimină");
    app::ViewBinding::BindCommand(remove_firm, outputs.RemoveCommand());
    add_row->addWidget(add_firm);
    add_row->addWidget(remove_firm);
    column->addLayout(add_row);

    // Formats and the file name.
    column->addWidget(Heading("Formate fișiere de export:"));
    auto* formats = new QHBoxLayout;
    formats->addWidget(BoundCheck(
        vm, "PDF", "PdfChecked", [vm] { return vm->PdfChecked(); }, [vm](bool on) { vm->SetPdfChecked(on); }));
    formats->addWidget(BoundCheck(
        vm, "Excel", "XlsxChecked", [vm] { return vm->XlsxChecked(); }, [vm](bool on) { vm->SetXlsxChecked(on); }));
    formats->addWidget(BoundCheck(
        vm, "CSV", "CsvChecked", [vm] { return vm->CsvChecked(); }, [vm](bool on) { vm->SetCsvChecked(on); }));
    formats->addWidget(BoundCheck(
        vm, "JSON", "JsonChecked", [vm] { return vm->JsonChecked(); }, [vm](bool on) { vm->SetJsonChecked(on); }));
    formats->addStretch(1);
    column->addLayout(formats);

    column->addWidget(Heading("Numele fișierelor:"));
    auto& editor = vm->FileName();
    auto* tag_host = new QWidget;
    tag_host->setObjectName("FileNameTagHost");
    auto* tag_row = new QHBoxLayout(tag_host);
    tag_row->setContentsMargins(0, 0, 0, 0);
    const auto fill_tags = [tag_host, tag_row, &editor] {
        while (auto* item = tag_row->takeAt(0)) {
            if (item->widget()) item->widget()->deleteLater();
            delete item;
        }
        for (auto* tag : editor.Tags()) {
            auto* chip = new QPushButton(Q((tag->IsToken() ? tag->Label() : tag->Text()) + "  ×"));
            chip->setAutoDefault(false);
            chip->setToolTip(Q(tag->Tooltip()));
            chip->setStyleSheet(Q("QPushButton { border-radius: 13px; padding: 3px 9px; background: " +
                                  tag->Background() + "; color: " + tag->Foreground() + "; border: none; }"));
            QObject::connect(chip, &QPushButton::clicked, tag_host, [tag] { tag->Remove(); });
            tag_row->addWidget(chip);
        }
        tag_row->addStretch(1);
    };
    fill_tags();
    QObject::connect(&editor, &FileNameTemplateEditorViewModel::TagsChanged, tag_host, fill_tags);
    column->addWidget(tag_host);
    auto* palette = new QHBoxLayout;
    std::vector<std::pair<std::string, QPushButton*>> palette_buttons;
    for (const auto& option : editor.Palette()) {
        auto* add = new QPushButton(Q("+ " + option.label));
        add->setAutoDefault(false);
        add->setToolTip(Q(option.tooltip));
        add->setEnabled(option.CanAdd());
        const std::string token = option.token;
        QObject::connect(add, &QPushButton::clicked, add, [&editor, token] { editor.AddToken(token); });
        palette->addWidget(add);
        palette_buttons.emplace_back(token, add);
    }
    palette->addStretch(1);
    QObject::connect(&editor, &FileNameTemplateEditorViewModel::PropertyChanged, tag_host,
                     [palette_buttons, &editor](const QString& name) {
                         if (name != QLatin1String("Palette")) return;
                         for (std::size_t i = 0; i < palette_buttons.size(); ++i) {
                             palette_buttons[i].second->setEnabled(editor.Palette()[i].CanAdd());
                         }
                     });
    column->addLayout(palette);
    auto* separators = new QHBoxLayout;
    separators->addWidget(new QLabel(QString::fromUtf8("Separator:")));
    auto* group = new QButtonGroup(tag_host);
    for (const auto& [text, value] : std::vector<std::pair<const char*, std::string>>{
             {"_ (liniuță jos)", "_"}, {"- (cratimă)", "-"}, {"spațiu", " "}, {". (punct)", "."}}) {
        auto* radio = new QRadioButton(QString::fromUtf8(text));
        radio->setChecked(editor.Separator() == value);
        group->addButton(radio);
        QObject::connect(radio, &QRadioButton::toggled, radio, [&editor, value](bool on) {
            if (!on) return;
            if (value == "_") editor.SetSeparatorIsUnderscore(true);
            if (value == "-") editor.SetSeparatorIsHyphen(true);
            if (value == " ") editor.SetSeparatorIsSpace(true);
            if (value == ".") editor.SetSeparatorIsDot(true);
        });
        QObject::connect(&editor, &FileNameTemplateEditorViewModel::PropertyChanged, radio,
                         [radio, &editor, value](const QString& name) {
                             if (name == QLatin1String("Separator")) radio->setChecked(editor.Separator() == value);
                         });
        separators->addWidget(radio);
    }
    auto* reset = Button("Implicit");
    app::ViewBinding::BindCommand(reset, editor.ResetCommand());
    separators->addStretch(1);
    separators->addWidget(reset);
    column->addLayout(separators);
    auto* example = new QLabel(Q("Exemplu: " + editor.Example()));
    QObject::connect(&editor, &FileNameTemplateEditorViewModel::PropertyChanged, example,
                     [example, &editor](const QString& name) {
                         if (name == QLatin1String("Example")) example->setText(Q("Exemplu: " + editor.Example()));
                     });
    column->addWidget(example);

    // Report layouts.
    using repositories::BalantaLayout;
    column->addWidget(Heading("Balanță de verificare — format coloane:"));
    column->addWidget(Choice<BalantaLayout>(
        vm, "BalantaColumnLayout",
        {{BalantaLayout::SumePrecedente,
          "Sume precedente | Rulaje perioadă | Sume totale | Solduri finale (implicit, ca în Saga)"},
         {BalantaLayout::SolduriInitialeAn,
          "Solduri inițiale an | Rulaje perioadă | Sume totale | Solduri finale (ca în Saga, cu solduri inițiale)"},
         {BalantaLayout::SolduriInitiale,
          "Solduri inițiale | Rulaje precedente | Rulaje curente | Total rulaje | Solduri finale"},
         {BalantaLayout::SolduriInitialeSumeTotale,
          "Solduri inițiale | Rulaje precedente | Rulaje curente | Sume totale | Solduri finale"}},
        [vm] { return vm->BalantaColumnLayout(); }, [vm](BalantaLayout v) { vm->SetBalantaColumnLayout(v); }));
    using models::RaportGestiuneLayout;
    column->addWidget(Heading("Raport de gestiune - forma raportului:"));
    column->addWidget(Choice<RaportGestiuneLayout>(
        vm, "GestiuneLayout",
        {{RaportGestiuneLayout::Sinteza,
          "Sinteza pe perioada: sold initial, intrari, iesiri, sold final, cu detaliul documentelor (implicit)"},
         {RaportGestiuneLayout::Zilnic,
          "Registru zilnic, ca in Saga: cate un bloc pe zi, cu sold initial, total si sold final"}},
        [vm] { return vm->GestiuneLayout(); }, [vm](RaportGestiuneLayout v) { vm->SetGestiuneLayout(v); }));
    using models::NirFileLayout;
    column->addWidget(Heading("NIR-uri — fișiere generate:"));
    column->addWidget(Choice<NirFileLayout>(
        vm, "NirFiles",
        {{NirFileLayout::Both, "Ambele: un fișier cu toate NIR-urile și câte unul pe gestiune"},
         {NirFileLayout::Combined, "Doar un fișier cu toate NIR-urile, în ordinea datei"},
         {NirFileLayout::PerGestiune, "Doar câte un fișier pe gestiune"}},
        [vm] { return vm->NirFiles(); }, [vm](NirFileLayout v) { vm->SetNirFiles(v); }));
    column->addWidget(Heading("Registrul de casă / bancă:"));
    column->addWidget(BoundCheck(
        vm, "Nu genera registrul pentru conturile fără nicio mișcare și fără sold inițial", "SkipEmptyRegisters",
        [vm] { return vm->SkipEmptyRegisters(); }, [vm](bool on) { vm->SetSkipEmptyRegisters(on); }));
    column->addWidget(BoundCheck(
        vm, "Include conturile în afara bilanțului în registrul jurnal", "IncludeOffBalanceSheet",
        [vm] { return vm->IncludeOffBalanceSheet(); }, [vm](bool on) { vm->SetIncludeOffBalanceSheet(on); }));
    column->addWidget(Heading("Rapoartele de salarii:"));
    column->addWidget(BoundCheck(
        vm, "Nu genera rapoartele de salarii pentru lunile fără date", "SkipEmptyPayroll",
        [vm] { return vm->SkipEmptyPayroll(); }, [vm](bool on) { vm->SetSkipEmptyPayroll(on); }));
    column->addWidget(Heading("Ordine de plată D112:"));
    auto* op_row = new QHBoxLayout;
    op_row->addWidget(new QLabel(QString::fromUtf8("Primul număr de OP (următoarele cresc cu 1):")));
    auto* op = BoundEdit(
        vm, "OpFirstNumberText", [vm] { return vm->OpFirstNumberText(); },
        [vm](std::string v) { vm->SetOpFirstNumberText(std::move(v)); });
    op->setPlaceholderText("1");
    op->setMaximumWidth(140);
    op_row->addWidget(op);
    op_row->addStretch(1);
    column->addLayout(op_row);
    column->addWidget(Heading("Activitate pe firmă și utilizator — o sesiune de lucru se încheie după:"));
    column->addWidget(Choice<int>(
        vm, "ActivitySessionGapMinutes", {{15, "15 minute"}, {30, "30 de minute"}, {60, "60 de minute"}},
        [vm] { return vm->ActivitySessionGapMinutes(); }, [vm](int v) { vm->SetActivitySessionGapMinutes(v); }));

    column->addWidget(Heading("Semnătură PDF:"));
    column->addWidget(BoundCheck(
        vm, "Semnează PDF-urile", "SignPdfsChecked", [vm] { return vm->SignPdfsChecked(); },
        [vm](bool on) { vm->SetSignPdfsChecked(on); }));
    column->addWidget(BoundCheck(
        vm, "Ștampilă vizibilă pe pagină", "VisibleStampChecked", [vm] { return vm->VisibleStampChecked(); },
        [vm](bool on) { vm->SetVisibleStampChecked(on); }));
    auto* signing = Hint("");
    signing->setText(Q(vm->SigningCertText()));
    QObject::connect(vm, &SettingsWindowViewModel::PropertyChanged, signing, [signing, vm](const QString& name) {
        if (name == QLatin1String("SigningCertText")) signing->setText(Q(vm->SigningCertText()));
    });
    column->addWidget(signing);
    column->addStretch(1);
    return page;
}

QWidget* SettingsWindow::BuildOfficeTab() {
    auto [page, column] = Page();
    SettingsWindowViewModel* vm = view_model_;
    auto* grid = new QGridLayout;
    int line = 0;
    const auto field = [&](const char* label, const char* property, std::function<std::string()> get,
                           std::function<void(std::string)> set) {
        grid->addWidget(new QLabel(QString::fromUtf8(label)), line, 0);
        grid->addWidget(BoundEdit(vm, property, std::move(get), std::move(set)), line, 1);
        ++line;
    };
    field(
        "Denumire:", "AcctName", [vm] { return vm->AcctName(); },
        [vm](std::string v) { vm->SetAcctName(std::move(v)); });
    field(
        "CIF:", "AcctCif", [vm] { return vm->AcctCif(); }, [vm](std::string v) { vm->SetAcctCif(std::move(v)); });
    field(
        "Nr. Reg. Com.:", "AcctRegistryNumber", [vm] { return vm->AcctRegistryNumber(); },
        [vm](std::string v) { vm->SetAcctRegistryNumber(std::move(v)); });
    field(
        "Adresă:", "AcctAddress", [vm] { return vm->AcctAddress(); },
        [vm](std::string v) { vm->SetAcctAddress(std::move(v)); });
    field(
        "Telefon:", "AcctPhone", [vm] { return vm->AcctPhone(); },
        [vm](std::string v) { vm->SetAcctPhone(std::move(v)); });
    field(
        "E-mail:", "AcctEmail", [vm] { return vm->AcctEmail(); },
        [vm](std::string v) { vm->SetAcctEmail(std::move(v)); });
    column->addLayout(grid);

    column->addWidget(Heading("Semnătura de pe rapoarte"));
    auto* accountant = new QGridLayout;
    accountant->addWidget(new QLabel(QString::fromUtf8("Numele contabilului:")), 0, 0);
    accountant->addWidget(BoundEdit(
                              vm, "AcctAccountantName", [vm] { return vm->AcctAccountantName(); },
                              [vm](std::string v) { vm->SetAcctAccountantName(std::move(v)); }),
                          0, 1);
    column->addLayout(accountant);
    column->addWidget(BoundCheck(
        vm, "Folosește acest nume în locul operatorului din Saga", "AcctAccountantOverrides",
        [vm] { return vm->AcctAccountantOverrides(); }, [vm](bool on) { vm->SetAcctAccountantOverrides(on); }));
    auto* missing = new QLabel(QString::fromUtf8(
        "Fără nume, rândul „Întocmit” al rapoartelor rămâne necompletat când operatorul din Saga nu are unul."));
    missing->setWordWrap(true);
    missing->setStyleSheet("color: #B8860B; font-size: 12px;");
    missing->setVisible(vm->IsAccountantNameMissing());
    QObject::connect(vm, &SettingsWindowViewModel::PropertyChanged, missing, [missing, vm](const QString& name) {
        if (name == QLatin1String("IsAccountantNameMissing")) missing->setVisible(vm->IsAccountantNameMissing());
    });
    column->addWidget(missing);

    column->addWidget(Heading("Sigla și culorile cabinetului"));
    auto* logo_row = new QHBoxLayout;
    auto* logo = new QLabel;
    logo->setFixedSize(200, 60);
    logo->setAlignment(Qt::AlignCenter);
    logo->setFrameShape(QFrame::Box);
    auto* remove_logo = Button("Elimină sigla");
    const auto show_logo = [logo, remove_logo, vm] {
        QPixmap pixmap;
        const auto png = vm->LogoPng();
        if (png && pixmap.loadFromData(reinterpret_cast<const uchar*>(png->data()), static_cast<uint>(png->size()))) {
            logo->setPixmap(pixmap.scaled(logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        } else {
            logo->setPixmap({});
            logo->setText(QString::fromUtf8("fără siglă"));
        }
        remove_logo->setVisible(vm->HasLogo());
    };
    show_logo();
    QObject::connect(vm, &SettingsWindowViewModel::PropertyChanged, logo, [show_logo](const QString& name) {
        if (name == QLatin1String("HasLogo") || name == QLatin1String("LogoPreview")) show_logo();
    });
    logo_row->addWidget(logo);
    auto* import_logo = Button("Alege sigla…");
    app::ViewBinding::BindCommand(import_logo, vm->ImportLogoCommand());
    app::ViewBinding::BindCommand(remove_logo, vm->RemoveLogoCommand());
    logo_row->addWidget(import_logo);
    logo_row->addWidget(remove_logo);
    logo_row->addStretch(1);
    column->addLayout(logo_row);
    auto* logo_error = new QLabel(Q(vm->LogoError()));
    logo_error->setWordWrap(true);
    logo_error->setStyleSheet("color: #B22222;");
    logo_error->setVisible(!vm->LogoError().empty());
    QObject::connect(vm, &SettingsWindowViewModel::PropertyChanged, logo_error, [logo_error, vm](const QString& name) {
        if (name != QLatin1String("LogoError")) return;
        logo_error->setText(Q(vm->LogoError()));
        logo_error->setVisible(!vm->LogoError().empty());
    });
    column->addWidget(logo_error);

    auto* colours = new QGridLayout;
    struct Colour {
        const char* label;
        const char* which;
        std::function<std::string()> get;
        std::function<void(std::string)> set;
        std::function<std::string()> swatch;
        std::function<bool()> invalid;
    };
    const std::vector<Colour> list{
        {"Culoare de accent:", "Accent", [vm] { return vm->AcctAccentColor(); },
         [vm](std::string v) { vm->SetAcctAccentColor(std::move(v)); }, [vm] { return vm->AccentSwatch(); },
         [vm] { return vm->IsAccentInvalid(); }},
        {"Culoarea textului:", "Ink", [vm] { return vm->AcctInkColor(); },
         [vm](std::string v) { vm->SetAcctInkColor(std::move(v)); }, [vm] { return vm->InkSwatch(); },
         [vm] { return vm->IsInkInvalid(); }},
        {"Culoare de evidențiere:", "Highlight", [vm] { return vm->AcctHighlightColor(); },
         [vm](std::string v) { vm->SetAcctHighlightColor(std::move(v)); }, [vm] { return vm->HighlightSwatch(); },
         [vm] { return vm->IsHighlightInvalid(); }},
    };
    int row = 0;
    for (const auto& colour : list) {
        colours->addWidget(new QLabel(QString::fromUtf8(colour.label)), row, 0);
        const std::string property = std::string("Acct") + colour.which + "Color";
        auto* edit = new QLineEdit(Q(colour.get()));
        edit->setPlaceholderText("#rrggbb");
        QObject::connect(edit, &QLineEdit::textEdited, edit,
                         [set = colour.set](const QString& t) { set(t.toStdString()); });
        auto* swatch = new QLabel;
        swatch->setFixedSize(38, 24);
        auto* warning = new QLabel(QString::fromUtf8("⚠  Format #rrggbb"));
        warning->setStyleSheet("color: #B8860B; font-size: 12px;");
        const auto refresh = [edit, swatch, warning, colour] {
            if (edit->text() != Q(colour.get())) edit->setText(Q(colour.get()));
            swatch->setStyleSheet(
                Q("background: " + colour.swatch() + "; border: 1px solid #999; border-radius: 4px;"));
            warning->setVisible(colour.invalid());
        };
        refresh();
        QObject::connect(vm, &SettingsWindowViewModel::PropertyChanged, edit, [refresh, property](const QString& name) {
            if (name.toStdString() == property) refresh();
        });
        colours->addWidget(edit, row, 1);
        colours->addWidget(swatch, row, 2);
        colours->addWidget(warning, row, 3);
        ++row;
    }
    column->addLayout(colours);
    auto* reset = Button("Culorile implicite");
    app::ViewBinding::BindCommand(reset, vm->ResetBrandColoursCommand());
    column->addWidget(reset, 0, Qt::AlignLeft);
    column->addStretch(1);
    return page;
}

QWidget* SettingsWindow::BuildEmailTab() {
    auto [page, column] = Page();
    EmailSettingsViewModel* email = &view_model_->Email();
    auto* intro = Hint(
        "Rapoartele generate pot fi trimise clienților pe e-mail, din contul de e-mail al cabinetului: un mesaj pentru "
        "fiecare firmă, cu rapoartele bifate mai jos. Mesajele pleacă prin serverul configurat aici, direct la "
        "destinatari — nu trec prin serverele noastre. Nimic nu se trimite automat: după o rulare, apăsați „Trimite pe "
        "e-mail…” și confirmați.");
    column->addWidget(intro);
    auto* warning = new QLabel(Q(email->LoadWarning()));
    warning->setWordWrap(true);
    warning->setStyleSheet("color: #B8860B; font-size: 12px;");
    warning->setVisible(!email->LoadWarning().empty());
    column->addWidget(warning);
    column->addWidget(Heading("Serverul de e-mail (SMTP)"));
    auto* server = new QGridLayout;
    server->addWidget(new QLabel("Server:"), 0, 0);
    auto* host = BoundEdit(
        email, "Host", [email] { return email->Host(); }, [email](std::string v) { email->SetHost(std::move(v)); });
    host->setPlaceholderText("smtp.gmail.com");
    server->addWidget(host, 1, 0);
    server->addWidget(new QLabel("Port:"), 0, 1);
    auto* port = BoundEdit(
        email, "PortText", [email] { return email->PortText(); },
        [email](std::string v) { email->SetPortText(std::move(v)); });
    port->setMaxLength(5);
    port->setPlaceholderText("587");
    server->addWidget(port, 1, 1);
    server->addWidget(new QLabel("Securitate:"), 0, 2);
    auto* security = new QComboBox;
    for (const auto& option : EmailSettingsViewModel::SecurityOptions()) security->addItem(Q(option));
    security->setCurrentIndex(email->SecurityIndex());
    QObject::connect(security, &QComboBox::activated, security, [email](int index) { email->SetSecurityIndex(index); });
    server->addWidget(security, 1, 2);
    server->addWidget(new QLabel("Utilizator:"), 2, 0);
    auto* user = BoundEdit(
        email, "UserName", [email] { return email->UserName(); },
        [email](std::string v) { email->SetUserName(std::move(v)); });
    user->setPlaceholderText("cabinet@exemplu.ro");
    server->addWidget(user, 3, 0);
    server->addWidget(new QLabel(QString::fromUtf8("Parolă:")), 2, 1, 1, 2);
    auto* password = BoundEdit(
        email, "Password", [email] { return email->Password(); },
        [email](std::string v) { email->SetPassword(std::move(v)); });
    password->setEchoMode(QLineEdit::Password);
    server->addWidget(password, 3, 1, 1, 2);
    server->addWidget(new QLabel("Adresa de expediere:"), 4, 0);
    server->addWidget(BoundEdit(
                          email, "FromAddress", [email] { return email->FromAddress(); },
                          [email](std::string v) { email->SetFromAddress(std::move(v)); }),
                      5, 0);
    server->addWidget(new QLabel("Numele expeditorului:"), 4, 1, 1, 2);
    auto* from_name = BoundEdit(
        email, "FromName", [email] { return email->FromName(); },
        [email](std::string v) { email->SetFromName(std::move(v)); });
    from_name->setPlaceholderText(QString::fromUtf8("gol = denumirea din Firmă contabilă"));
    server->addWidget(from_name, 5, 1, 1, 2);
    column->addLayout(server);
    auto* tests = new QHBoxLayout;
    auto* test = Button("Testează conexiunea");
    app::ViewBinding::BindCommand(test, email->TestConnectionCommand());
    auto* probe = Button("Trimite un mesaj de probă");
    probe->setToolTip(QString::fromUtf8("Trimite un mesaj scurt, fără atașamente, către adresa de expediere."));
    app::ViewBinding::BindCommand(probe, email->SendProbeCommand());
    tests->addWidget(test);
    tests->addWidget(probe);
    tests->addStretch(1);
    column->addLayout(tests);
    auto* result = new QLabel(Q(email->TestResultText()));
    result->setWordWrap(true);
    result->setVisible(!email->TestResultText().empty());
    QObject::connect(email, &EmailSettingsViewModel::PropertyChanged, result, [result, email](const QString& name) {
        if (name != QLatin1String("TestResultText")) return;
        result->setText(Q(email->TestResultText()));
        result->setVisible(!email->TestResultText().empty());
    });
    column->addWidget(result);
    column->addWidget(Heading("Opțiuni"));
    column->addWidget(BoundCheck(
        email, "Mod test: toate mesajele merg doar la adresa de expediere, cu destinatarul real în subiect", "TestMode",
        [email] { return email->TestMode(); }, [email](bool on) { email->SetTestMode(on); }));
    column->addWidget(BoundCheck(
        email, "Trimite o copie ascunsă (Bcc) a fiecărui mesaj la adresa de expediere", "BccOffice",
        [email] { return email->BccOffice(); }, [email](bool on) { email->SetBccOffice(on); }));
    column->addWidget(BoundCheck(
        email, "Atașează și fișierele Excel (pe lângă PDF), dacă au fost generate", "AttachXlsx",
        [email] { return email->AttachXlsx(); }, [email](bool on) { email->SetAttachXlsx(on); }));
    column->addWidget(Heading("Mesajul"));
    column->addWidget(new QLabel("Subiect:"));
    column->addWidget(BoundEdit(
        email, "Subject", [email] { return email->Subject(); },
        [email](std::string v) { email->SetSubject(std::move(v)); }));
    column->addWidget(new QLabel("Text:"));
    auto* body = new QPlainTextEdit(Q(email->Body()));
    body->setFixedHeight(130);
    QObject::connect(body, &QPlainTextEdit::textChanged, body,
                     [body, email] { email->SetBody(body->toPlainText().toStdString()); });
    column->addWidget(body);
    auto* preview = new QLabel(
        Q("De la: " + email->PreviewFrom() + "\nSubiect: " + email->PreviewSubject() + "\n\n" + email->PreviewBody()));
    preview->setWordWrap(true);
    preview->setStyleSheet("background: #EEF3FA; border-radius: 6px; padding: 8px 10px; font-size: 12px;");
    QObject::connect(email, &EmailSettingsViewModel::PropertyChanged, preview, [preview, email] {
        preview->setText(Q("De la: " + email->PreviewFrom() + "\nSubiect: " + email->PreviewSubject() + "\n\n" +
                           email->PreviewBody()));
    });
    column->addWidget(preview);
    column->addWidget(Heading("Rapoartele care se trimit clienților"));
    auto* summary = Hint("");
    summary->setText(Q(email->IncludedSummary()));
    column->addWidget(summary);
    column->addStretch(1);
    return page;
}

QWidget* SettingsWindow::BuildPrivacyTab() {
    auto [page, column] = Page();
    SettingsWindowViewModel* vm = view_model_;
    column->addWidget(Heading("Statistici de utilizare"));
    column->addWidget(Hint(
        "Programul poate trimite statistici anonime de utilizare: ce rapoarte se generează, cât durează o rulare și ce "
        "erori apar. Nu se trimit niciodată date din Saga, nume de firme, CIF-uri, sume sau fișiere."));
    column->addWidget(BoundCheck(
        vm, "Trimite statistici de utilizare", "AnalyticsEnabled", [vm] { return vm->AnalyticsEnabled(); },
        [vm](bool on) { vm->SetAnalyticsEnabled(on); }));
    auto* policy = Button("Deschide Politica de confidențialitate");
    policy->setFixedHeight(34);
    app::ViewBinding::BindCommand(policy, vm->OpenPrivacyPolicyCommand());
    column->addWidget(policy, 0, Qt::AlignLeft);
    column->addStretch(1);
    return page;
}

}  // namespace tallyvane::ui
