#include <QButtonGroup>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "app/dialogs/flow_layout.h"
#include "app/viewmodel/command.h"
#include "ui/saga/saga_install_list_view_model.h"
#include "ui/saga/saga_install_row_view_model.h"
#include "ui/settings/file_name_tag_view_model.h"
#include "ui/settings/file_name_template_editor_view_model.h"
#include "ui/settings/firm_output_list_view_model.h"
#include "ui/settings/firm_output_row_view_model.h"
#include "ui/settings/settings_widgets.h"
#include "ui/settings/settings_window.h"

namespace tallyvane::ui {

namespace {

using W = SettingsWidgets;

//! Radio buttons of one choice, one per member, each checked while the view model's value is it.
template <typename Vm, typename E>
QWidget* Choice(Vm* vm, const char* property, const std::vector<std::pair<E, const char*>>& members,
                std::function<E()> get, std::function<void(E)> set, int pixels = 0, bool across = false) {
    auto* box = new QWidget;
    QBoxLayout* column = across ? static_cast<QBoxLayout*>(new QHBoxLayout) : W::Column(4);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(across ? 16 : 4);
    box->setLayout(column);
    auto* group = new QButtonGroup(box);
    std::vector<std::pair<E, QRadioButton*>> buttons;
    for (const auto& [member, text] : members) {
        auto* radio = new QRadioButton(QString::fromUtf8(text));
        if (pixels > 0) {
            QFont font = radio->font();
            font.setPixelSize(pixels);
            radio->setFont(font);
        }
        radio->setChecked(get() == member);
        group->addButton(radio);
        column->addWidget(radio);
        QObject::connect(radio, &QRadioButton::toggled, radio, [set, member](bool on) {
            if (on) set(member);
        });
        buttons.emplace_back(member, radio);
    }
    QObject::connect(vm, &Vm::PropertyChanged, box, [buttons, property, get](const QString& name) {
        if (name != QLatin1String(property)) return;
        for (const auto& [member, radio] : buttons) radio->setChecked(get() == member);
    });
    return box;
}

QCheckBox* Check(SettingsWindowViewModel* vm, const char* text, const char* property, std::function<bool()> get,
                 std::function<void(bool)> set) {
    return W::BindCheck(new QCheckBox(QString::fromUtf8(text)), vm, property, std::move(get), std::move(set));
}

//! A section of one tick with its explanation under it.
QVBoxLayout* TickSection(SettingsWindowViewModel* vm, const char* label, const char* text, const char* property,
                         std::function<bool()> get, std::function<void(bool)> set, const char* hint) {
    return W::Section(QString::fromUtf8(label),
                      {Check(vm, text, property, std::move(get), std::move(set)), W::Hint(QString::fromUtf8(hint))});
}

//! The theme key of the connection test's line, as a colour.
QString TestColour(const std::string& key) {
    if (key == "SuccessFgBrush") return W::Colour(key, QColor(0x22, 0x8B, 0x22));
    if (key == "WarningFgBrush") return W::Colour(key, QColor(0xB8, 0x86, 0x0B));
    if (key == "DangerFgBrush") return W::Colour(key, QColor(0xB2, 0x22, 0x22));
    return W::Colour("NeutralSubtleFgBrush", QColor(0x80, 0x80, 0x80));
}

QWidget* InstallRow(SagaInstallRowViewModel* row) {
    auto* widget = new QWidget;
    QLabel* path = W::Elided({});
    QLabel* role = W::Text({}, 11, 0, W::Medium());
    QLabel* product = W::Text({}, 0, 0, W::Medium());
    QLabel* firms = W::Text({}, 0, 0, W::Medium());
    QHBoxLayout* line = W::Row(8, {{path, -1}, {role, 0}});
    line->addSpacing(4);
    line->addWidget(product);
    product->setFixedWidth(150);
    line->addSpacing(4);
    line->addWidget(firms);
    firms->setFixedWidth(86);
    line->setContentsMargins(4, 2, 4, 2);
    widget->setLayout(line);
    const auto refresh = [=] {
        path->setText(W::Q(row->Path()));
        path->setToolTip(W::Q(row->Path()));
        role->setText(W::Q(row->RoleText()));
        product->setText(W::Q(row->ProductText()));
        firms->setText(W::Q(row->FirmCountText()));
    };
    refresh();
    QObject::connect(row, &SagaInstallRowViewModel::PropertyChanged, widget, refresh);
    return widget;
}

QWidget* FirmOutputRow(FirmOutputRowViewModel* row) {
    auto* widget = new QWidget;
    QLabel* name = W::Elided(W::Q(row->DisplayName()));
    QLabel* folder = W::Elided({}, 0, W::Medium());
    QLabel* status = W::Text(W::Q(row->StatusText()), 11, 0, W::Medium());
    QHBoxLayout* line = W::Row(12, {{name, 200}, {folder, -1}, {status, 0}});
    line->setContentsMargins(4, 2, 4, 2);
    widget->setLayout(line);
    const auto refresh = [=] {
        folder->setText(W::Q(row->Folder()));
        folder->setToolTip(W::Q(row->Folder()));
    };
    refresh();
    QObject::connect(row, &FirmOutputRowViewModel::PropertyChanged, widget, refresh);
    return widget;
}

//! A text box that edits a text of whichever row is selected, disabled while none is.
template <typename List, typename Row>
QLineEdit* SelectedRowText(List* list, QLineEdit* edit, const char* property, std::function<std::string(Row*)> get,
                           std::function<void(Row*, std::string)> set) {
    auto watched = std::make_shared<QMetaObject::Connection>();
    const auto show = [list, edit, get] {
        Row* row = list->SelectedRow();
        const QString text = row == nullptr ? QString() : W::Q(get(row));
        if (edit->text() != text) edit->setText(text);
        edit->setEnabled(row != nullptr);
    };
    const auto follow = [list, edit, property, show, watched] {
        QObject::disconnect(*watched);
        if (Row* row = list->SelectedRow()) {
            *watched = QObject::connect(row, &Row::PropertyChanged, edit, [show, property](const QString& name) {
                if (name == QLatin1String(property)) show();
            });
        }
        show();
    };
    QObject::connect(edit, &QLineEdit::textEdited, edit, [list, set](const QString& text) {
        if (Row* row = list->SelectedRow()) set(row, text.toStdString());
    });
    QObject::connect(list, &List::PropertyChanged, edit, [follow](const QString& name) {
        if (name == QLatin1String("SelectedRow")) follow();
    });
    follow();
    return edit;
}

}  // namespace

QWidget* SettingsWindow::BuildGeneralTab() {
    QVBoxLayout* column = nullptr;
    QWidget* page = Page(column, 20);
    SettingsWindowViewModel* vm = view_model_;

    // 1. The Saga installations.
    SagaInstallListViewModel* installs = &vm->Installs();
    QListWidget* install_list = W::ListBox(112, W::Border());
    const auto install_rows = W::BindRows<SagaInstallRowViewModel>(
        install_list, [installs]() -> const auto& { return installs->Rows(); },
        [installs] { return installs->SelectedRow(); },
        [installs](SagaInstallRowViewModel* row) { installs->SetSelectedRow(row); }, InstallRow);
    QObject::connect(installs, &SagaInstallListViewModel::PropertyChanged, install_list,
                     [install_rows](const QString& name) {
                         if (name == QLatin1String("Rows")) install_rows.fill();
                         if (name == QLatin1String("SelectedRow")) install_rows.sync();
                     });
    QLineEdit* install_path = SelectedRowText<SagaInstallListViewModel, SagaInstallRowViewModel>(
        installs, W::TextBox(QString::fromUtf8("/srv/SAGA C.3.0  sau  192.168.1.10:C:\\SAGA C.3.0")), "Path",
        [](SagaInstallRowViewModel* row) { return row->Path(); },
        [](SagaInstallRowViewModel* row, std::string path) { row->SetPath(std::move(path)); });
    QPushButton* autodetect = W::Button("Autodetect", 120, 38);
    W::BindCommand(autodetect, vm->AutodetectSagaCommand());
    QPushButton* browse_saga = W::Button("Browse...", 120, 38);
    W::BindCommand(browse_saga, vm->BrowseSagaCommand());
    QPushButton* add_install = W::Button("Adaugă instalare", 150, 34);
    W::BindCommand(add_install, installs->AddRowCommand());
    QPushButton* remove_install = W::Button(QString::fromUtf8("Elimină"), 110, 34);
    W::BindCommand(remove_install, installs->RemoveCommand());
    QVBoxLayout* saga = W::Section(QString::fromUtf8("Instalări Saga:"), {install_list});
    saga->addLayout(W::Row(8, {{install_path, -1}, {autodetect}, {browse_saga}}));
    saga->addLayout(W::Row(8, {{add_install}, {remove_install}}));
    saga->addWidget(W::Hint(QString::fromUtf8(
        "Rapoartele rulează pe firmele din toate instalările înregistrate. Prima instalare din listă este cea "
        "principală. Apăsați «Test conexiune» pentru a afla câte firme are instalarea selectată și ce tip este.")));
    column->addLayout(saga);

    // 2. The firm list.
    column->addLayout(TickSection(
        vm, "Lista de firme:", "Ascunde firmele blocate în Saga", "HideBlockedFirms",
        [vm] { return vm->HideBlockedFirms(); }, [vm](bool on) { vm->SetHideBlockedFirms(on); },
        "Firmele bifate «Blocat» în Saga (Configurare societăți) nu mai apar deloc în listă și nu intră în "
        "nicio rulare. Debifați caseta ca să le vedeți din nou — rămân marcate «Blocat» și nebifate, ca "
        "înainte. Lista se reîncarcă la salvare, așa că bifele de pe firme se iau de la capăt."));

    // 3. The output folder.
    QLineEdit* output = W::BindText(
        W::TextBox(), vm, "OutputFolder", [vm] { return vm->OutputFolder(); },
        [vm](std::string v) { vm->SetOutputFolder(std::move(v)); });
    QPushButton* browse_output = W::Button("Browse...", 120, 38);
    W::BindCommand(browse_output, vm->BrowseOutputCommand());
    QVBoxLayout* destination = W::Section(QString::fromUtf8("Folder destinație:"), {});
    destination->addLayout(W::Row(8, {{output, -1}, {browse_output}}));
    destination->addWidget(W::Hint(QString::fromUtf8(
        "Puteți folosi {firma}, {cod} sau {cif} în cale — de exemplu /home/cabinet/Clienți/{firma}/Rapoarte — și "
        "fiecare firmă își primește folderul ei. Sub el se adaugă anul și perioada, ca și până acum.")));
    column->addLayout(destination);

    // 4. The firms with a folder of their own.
    FirmOutputListViewModel* outputs = &vm->FirmOutputs();
    QListWidget* firm_list = W::ListBox(96, W::Colour("SystemControlForegroundBaseLowBrush", QColor(0xCC, 0xCC, 0xCC)));
    const auto firm_rows = W::BindRows<FirmOutputRowViewModel>(
        firm_list, [outputs]() -> const auto& { return outputs->Rows(); }, [outputs] { return outputs->SelectedRow(); },
        [outputs](FirmOutputRowViewModel* row) { outputs->SetSelectedRow(row); }, FirmOutputRow);
    QObject::connect(outputs, &FirmOutputListViewModel::RowsChanged, firm_list, firm_rows.fill);
    QObject::connect(outputs, &FirmOutputListViewModel::PropertyChanged, firm_list, [firm_rows](const QString& name) {
        if (name == QLatin1String("SelectedRow")) firm_rows.sync();
    });
    QLineEdit* firm_folder = SelectedRowText<FirmOutputListViewModel, FirmOutputRowViewModel>(
        outputs, W::TextBox(QString::fromUtf8("/home/cabinet/OneDrive/Clienți/ACME")), "Folder",
        [](FirmOutputRowViewModel* row) { return row->Folder(); },
        [](FirmOutputRowViewModel* row, std::string folder) { row->SetFolder(std::move(folder)); });
    QPushButton* browse_firm = W::Button("Browse...", 120, 38);
    W::BindCommand(browse_firm, vm->BrowseFirmOutputCommand(), outputs, {"HasSelection"},
                   [outputs] { return outputs->HasSelection(); });
    auto* firm_picker = new QComboBox;
    firm_picker->setFixedHeight(34);
    const auto fill_firms = W::BindFirms(
        firm_picker, [outputs] { return outputs->AvailableFirms(); }, [outputs] { return outputs->FirmToAdd(); },
        [outputs](models::FirmInfoPtr firm) { outputs->SetFirmToAdd(std::move(firm)); });
    QObject::connect(outputs, &FirmOutputListViewModel::PropertyChanged, firm_picker, [fill_firms](const QString& n) {
        if (n == QLatin1String("AvailableFirms") || n == QLatin1String("FirmToAdd")) fill_firms();
    });
    QPushButton* add_firm = W::Button(QString::fromUtf8("Adaugă firmă"), 140, 34);
    W::BindCommand(add_firm, outputs->AddCommand());
    QPushButton* remove_firm = W::Button(QString::fromUtf8("Elimină"), 110, 34);
    W::BindCommand(remove_firm, outputs->RemoveCommand());
    QVBoxLayout* own = W::Section("Firme cu folder propriu:", {firm_list});
    own->addLayout(W::Row(8, {{firm_folder, -1}, {browse_firm}}));
    own->addLayout(W::Row(8, {{firm_picker, -1}, {add_firm}, {remove_firm}}));
    own->addWidget(W::Hint(QString::fromUtf8(
        "Firmele care nu apar aici își scriu rapoartele în folderul de mai sus. Folderul unei firme este folderul "
        "ei — sub el se adaugă doar anul și perioada. Merge și către un folder sincronizat (OneDrive, Google Drive, "
        "SharePoint): rapoartele ajung la client fără ca datele să treacă prin altcineva.")));
    column->addLayout(own);

    // 5. The formats.
    auto* formats = new QHBoxLayout;
    formats->setSpacing(20);
    for (auto [text, property, get, set] :
         std::vector<std::tuple<const char*, const char*, std::function<bool()>, std::function<void(bool)>>>{
             {"PDF", "PdfChecked", [vm] { return vm->PdfChecked(); }, [vm](bool on) { vm->SetPdfChecked(on); }},
             {"Excel", "XlsxChecked", [vm] { return vm->XlsxChecked(); }, [vm](bool on) { vm->SetXlsxChecked(on); }},
             {"CSV", "CsvChecked", [vm] { return vm->CsvChecked(); }, [vm](bool on) { vm->SetCsvChecked(on); }},
             {"JSON", "JsonChecked", [vm] { return vm->JsonChecked(); }, [vm](bool on) { vm->SetJsonChecked(on); }}}) {
        QCheckBox* box = Check(vm, text, property, get, set);
        box->setMinimumHeight(38);
        formats->addWidget(box);
    }
    formats->addStretch(1);
    QVBoxLayout* format_section = W::Section("Formate fișiere de export:", {});
    format_section->addLayout(formats);
    column->addLayout(format_section);

    // 6. The trial balance.
    using repositories::BalantaLayout;
    column->addLayout(W::Section(
        QString::fromUtf8("Balanță de verificare — format coloane:"),
        {Choice<SettingsWindowViewModel, BalantaLayout>(
             vm, "BalantaColumnLayout",
             {{BalantaLayout::SumePrecedente,
               "Sume precedente | Rulaje perioadă | Sume totale | Solduri finale (implicit, ca în Saga)"},
              {BalantaLayout::SolduriInitialeAn,
               "Solduri inițiale an | Rulaje perioadă | Sume totale | Solduri "
               "finale (ca în Saga, cu solduri inițiale)"},
              {BalantaLayout::SolduriInitiale,
               "Solduri inițiale | Rulaje precedente | Rulaje curente | Total rulaje | Solduri finale"},
              {BalantaLayout::SolduriInitialeSumeTotale,
               "Solduri inițiale | Rulaje precedente | Rulaje curente | Sume totale | Solduri finale"}},
             [vm] { return vm->BalantaColumnLayout(); }, [vm](BalantaLayout v) { vm->SetBalantaColumnLayout(v); }),
         W::Hint(QString::fromUtf8(
             "Aceleași cifre în toate variantele — diferă doar gruparea pe coloane. Soldurile finale sunt identice. "
             "La primele două, «Sume totale» cuprind și rulajele de la 1 ianuarie până la începutul perioadei, care "
             "nu au coloană proprie; de aceea primele două grupe nu se adună la a treia pe o perioadă care nu începe "
             "în ianuarie. Ultimele două variante diferă doar prin coloana a patra: «Total rulaje» este rulajul "
             "anului, fără soldul inițial, iar «Sume totale» îl include, așa că numai la ultima variantă primele trei "
             "grupe se adună la a patra."))}));

    // 7. The stock report.
    using models::RaportGestiuneLayout;
    column->addLayout(W::Section(
        "Raport de gestiune - forma raportului:",
        {Choice<SettingsWindowViewModel, RaportGestiuneLayout>(
             vm, "GestiuneLayout",
             {{RaportGestiuneLayout::Sinteza,
               "Sinteza pe perioada: sold initial, intrari, iesiri, sold final, cu detaliul documentelor (implicit)"},
              {RaportGestiuneLayout::Zilnic,
               "Registru zilnic, ca in Saga: cate un bloc pe zi, cu sold initial, total si sold final"}},
             [vm] { return vm->GestiuneLayout(); }, [vm](RaportGestiuneLayout v) { vm->SetGestiuneLayout(v); }),
         W::Hint(QString::fromUtf8(
             "Varianta implicita se leaga de balanta de verificare prin contul de stoc al gestiunii, asa ca poate fi "
             "pusa fata in fata cu ea. Varianta zilnica este documentul pe care il tipareste Saga si preia cifrele "
             "din Saga: pentru firmele cu gestiuni cantitative este singura care le reproduce, fiindca acolo "
             "miscarile de stoc nu trec toate prin conturi analitice separate. La firmele cu gestiune "
             "global-valorica, Saga tipareste o singura gestiune, „Gestiune globala 371”."))}));

    // 8. The goods-received notes.
    using models::NirFileLayout;
    column->addLayout(W::Section(
        QString::fromUtf8("NIR-uri — fișiere generate:"),
        {Choice<SettingsWindowViewModel, NirFileLayout>(
             vm, "NirFiles",
             {{NirFileLayout::Both, "Ambele: un fișier cu toate NIR-urile și câte unul pe gestiune"},
              {NirFileLayout::Combined, "Doar un fișier cu toate NIR-urile, în ordinea datei"},
              {NirFileLayout::PerGestiune, "Doar câte un fișier pe gestiune"}},
             [vm] { return vm->NirFiles(); }, [vm](NirFileLayout v) { vm->SetNirFiles(v); }),
         W::Hint(QString::fromUtf8(
             "O factură cu articole în mai multe gestiuni produce câte un NIR pentru fiecare gestiune, în toate "
             "variantele. În fișierul comun cele două NIR-uri ies pe pagini alăturate; separat pe gestiuni, ajung în "
             "fișiere diferite. Cu „Ambele”, fiecare NIR este tipărit de două ori."))}));

    // 9. The cash and bank registers.
    column->addLayout(TickSection(
        vm, "Registrul de casă / bancă:",
        "Nu genera registrul pentru conturile fără nicio mișcare și fără sold inițial", "SkipEmptyRegisters",
        [vm] { return vm->SkipEmptyRegisters(); }, [vm](bool on) { vm->SetSkipEmptyRegisters(on); },
        "Un cont care nu a avut mișcări în perioadă, dar are sold de la începutul ei, își primește registrul în "
        "continuare — soldul este chiar informația de pe el. Conturile omise sunt trecute la sfârșitul "
        "rulării, în fereastra „Rezultatul rulării” (butonul „Detalii”)."));

    // 10. The payroll reports.
    column->addLayout(TickSection(
        vm, "Rapoartele de salarii:", "Nu genera rapoartele de salarii pentru lunile fără date", "SkipEmptyPayroll",
        [vm] { return vm->SkipEmptyPayroll(); }, [vm](bool on) { vm->SetSkipEmptyPayroll(on); },
        "O firmă fără salarii calculate în luna respectivă nu mai primește stat, centralizator, fluturași sau "
        "pontaj — fiecare raport se uită la propriile lui date, așa că o firmă cu un singur colaborator "
        "primește în continuare centralizatorul, chiar dacă statul de plată (doar permanenți) este gol. "
        "Rapoartele omise sunt trecute în fereastra „Rezultatul rulării”, cu motivul."));

    // 11. The D112 payment orders.
    QLineEdit* op = W::BindText(
        W::TextBox("1"), vm, "OpFirstNumberText", [vm] { return vm->OpFirstNumberText(); },
        [vm](std::string v) { vm->SetOpFirstNumberText(std::move(v)); });
    op->setMaxLength(9);
    op->setObjectName("OpFirstNumber");
    QVBoxLayout* orders = W::Section(QString::fromUtf8("Ordine de plată D112:"), {});
    orders->addLayout(
        W::Row(8, {{W::Text(QString::fromUtf8("Primul număr de OP (următoarele cresc cu 1):"))}, {op, 110}}));
    orders->addWidget(W::Hint(QString::fromUtf8(
        "Pentru fiecare firmă și lună, primul OP primește acest număr, iar următoarele cresc cu 1. Gol înseamnă 1. "
        "OP-urile generate aici nu sunt salvate în Saga și nu apar în „Lista OP-uri”.")));
    column->addLayout(orders);

    // 12. The activity sessions.
    column->addLayout(W::Section(
        QString::fromUtf8("Activitate pe firmă și utilizator — o sesiune de lucru se încheie după:"),
        {Choice<SettingsWindowViewModel, int>(
             vm, "ActivitySessionGapMinutes",
             {{15, "15 minute fără nicio scriere"},
              {30, "30 de minute fără nicio scriere (implicit)"},
              {60, "60 de minute fără nicio scriere"}},
             [vm] { return vm->ActivitySessionGapMinutes(); }, [vm](int v) { vm->SetActivitySessionGapMinutes(v); }),
         W::Hint(QString::fromUtf8(
             "Saga înregistrează doar scrierile (adăugări, modificări, ștergeri, validări, declarații), nu și "
             "consultarea sau listările, așa că timpul se obține unind scrierile apropiate. Un prag mai mare "
             "socotește pauzele scurte ca timp lucrat. Valoarea aleasă este tipărită pe fiecare pagină a "
             "raportului."))}));

    // 13. The journal register.
    column->addLayout(TickSection(
        vm, "Registrul-jurnal:", "Inclusiv operații cu conturi din afara bilanțului", "IncludeOffBalanceSheet",
        [vm] { return vm->IncludeOffBalanceSheet(); }, [vm](bool on) { vm->SetIncludeOffBalanceSheet(on); },
        "Este bifa din dialogul Saga, cu aceeași formulare — e vorba de conturile din clasele 8 și 9, tipic "
        "contul 891, preluarea soldurilor. La noi bifa este pusă implicit, așa că registrul cuprinde aceleași "
        "rânduri ca până acum. Saga o lasă nebifată: scoateți bifa dacă vreți ca registrul să iasă identic cu "
        "tipăritura implicită din Saga. Cifrele sunt aceleași în ambele variante — se schimbă doar ce intră în "
        "registru; o lună formată numai din preluarea soldurilor iese goală fără bifă, iar rândurile omise sunt "
        "trecute la sfârșitul rulării, în fereastra „Rezultatul rulării” (butonul „Detalii”). Registrul-jurnal "
        "sintetic nu este influențat de această setare."));

    // 14. The report file names.
    column->addWidget(BuildFileNameSection());

    // 15. The PDF signature.
    QCheckBox* stamp = Check(
        vm, "Afișează ștampila de semnătură pe pagină", "VisibleStampChecked",
        [vm] { return vm->VisibleStampChecked(); }, [vm](bool on) { vm->SetVisibleStampChecked(on); });
    W::BindEnabled(stamp, vm, {"SignPdfsChecked"}, [vm] { return vm->SignPdfsChecked(); });
    QLabel* signing = W::BindLabel(W::Text({}, 0, 0, W::Medium(), true), vm, {"SigningCertText"},
                                   [vm] { return vm->SigningCertText(); });
    auto* stamp_row = new QHBoxLayout;
    stamp_row->setContentsMargins(20, 0, 0, 0);
    stamp_row->addWidget(stamp);
    QVBoxLayout* signature =
        W::Section(QString::fromUtf8("Semnătură digitală PDF:"),
                   {Check(
                       vm, "Semnează PDF-urile când un token este disponibil", "SignPdfsChecked",
                       [vm] { return vm->SignPdfsChecked(); }, [vm](bool on) { vm->SetSignPdfsChecked(on); })});
    signature->addLayout(stamp_row);
    signature->addSpacing(2);
    signature->addWidget(signing);
    column->addLayout(signature);

    // 16. The connection test of the selected installation.
    QPushButton* test = W::Button("Test conexiune", 170, 38);
    // Disabled while a test runs, the one the Saga folder picker started too.
    W::BindCommand(test, vm->TestConnectionCommand(), vm, {"CanTestConnection", "IsTesting"},
                   [vm] { return vm->CanTestConnection() && !vm->IsTesting(); });
    QLabel* result = W::Text({}, 0, 0, {}, true);
    result->setObjectName("TestResult");
    const auto show_result = [vm, result] {
        result->setText(W::Q(vm->TestResultText()));
        result->setStyleSheet(QString("color: %1;").arg(TestColour(vm->TestResultBrush())));
    };
    show_result();
    QObject::connect(vm, &SettingsWindowViewModel::PropertyChanged, result, [show_result](const QString& name) {
        if (name == QLatin1String("TestResultText") || name == QLatin1String("TestResultBrush")) show_result();
    });
    QHBoxLayout* test_row = W::Row(12, {{test}, {result, -1}});
    test_row->setAlignment(result, Qt::AlignVCenter);
    column->addLayout(test_row);
    column->addStretch(1);
    return page;
}

QWidget* SettingsWindow::BuildFileNameSection() {
    FileNameTemplateEditorViewModel* editor = &view_model_->FileName();
    QVBoxLayout* section = W::Column(6);

    QPushButton* reset = W::Button(QString::fromUtf8("Revino la varianta implicită"));
    reset->setStyleSheet("font-size: 12px; padding: 3px 10px;");
    W::BindCommand(reset, editor->ResetCommand());
    section->addLayout(W::Row(8, {{W::Text(QString::fromUtf8("Denumirea fișierelor de raport:")), -1}, {reset}}));

    // The tags, dragged into order, over the text shown when there is none.
    auto* surface = new QFrame;
    surface->setObjectName("FileNameTagSurface");
    surface->setMinimumHeight(46);
    surface->setStyleSheet(QString("QFrame#FileNameTagSurface { background: %1; border: 1px solid %2; "
                                   "border-radius: 6px; }")
                               .arg(W::Colour("NeutralBgSubtleBrush", QColor(0xFA, 0xFA, 0xFA)),
                                    W::Colour("NeutralBorderStrongBrush", QColor(0xC9, 0xCD, 0xD2))));
    auto* stack = new QGridLayout(surface);
    stack->setContentsMargins(8, 7, 8, 7);
    tag_host_ = new QWidget;
    tag_host_->setObjectName("FileNameTagHost");
    new app::FlowLayout(tag_host_, 6, 4);
    QLabel* none = W::Text(QString::fromUtf8("Niciun câmp — fișierele vor folosi denumirea implicită."), 12, 0,
                           W::Subtle(), false, true);
    W::BindVisible(none, editor, {"IsEmpty"}, [editor] { return editor->IsEmpty(); });
    stack->addWidget(tag_host_, 0, 0);
    stack->addWidget(none, 0, 0, Qt::AlignVCenter);
    section->addWidget(surface);
    if (!editor->StoredRefusal().empty()) {
        QLabel* refusal = W::WarningText(W::Q(editor->StoredRefusal()));
        refusal->setObjectName("StoredTemplateRefusal");
        section->addWidget(refusal);
    }
    ArrangeTags();
    QObject::connect(editor, &FileNameTemplateEditorViewModel::TagsChanged, tag_host_, [this] { ArrangeTags(); });

    // The palette.
    auto* palette = new QWidget;
    auto* palette_flow = new app::FlowLayout(palette, 6, 4);
    std::vector<QPushButton*> adds;
    for (const FileNameTokenOption& option : editor->Palette()) {
        auto* add = new QPushButton;
        add->setObjectName("TokenAdd");
        add->setAutoDefault(false);
        add->setCursor(Qt::PointingHandCursor);
        add->setToolTip(W::Q(option.tooltip));
        add->setStyleSheet(QString("QPushButton#TokenAdd { background: %1; border: none; border-radius: 13px;"
                                   " padding: 4px 9px; min-height: 18px; }"
                                   "QPushButton#TokenAdd:hover { background: %1; }")
                               .arg(W::Q(option.background)));
        auto* content = new QHBoxLayout(add);
        content->setContentsMargins(9, 4, 9, 4);
        content->setSpacing(4);
        QColor plus_ink(W::Q(option.foreground));
        plus_ink.setAlphaF(0.7);
        QLabel* plus = W::Text("+", 12, 700, plus_ink.name(QColor::HexArgb));
        QLabel* label = W::Text(W::Q(option.label), 12, 600, W::Q(option.foreground));
        for (QLabel* text : {plus, label}) {
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            content->addWidget(text);
        }
        add->setMinimumSize(content->sizeHint());
        const std::string token = option.token;
        QObject::connect(add, &QPushButton::clicked, editor, [editor, token] { editor->AddToken(token); });
        palette_flow->addWidget(add);
        adds.push_back(add);
    }
    const auto refresh_palette = [editor, adds] {
        for (std::size_t i = 0; i < adds.size() && i < editor->Palette().size(); ++i) {
            const bool can = editor->Palette()[i].CanAdd();
            adds[i]->setEnabled(can);
            // A used token's button stays in place, faded.
            auto* fade = qobject_cast<QGraphicsOpacityEffect*>(adds[i]->graphicsEffect());
            if (fade == nullptr) {
                fade = new QGraphicsOpacityEffect(adds[i]);
                adds[i]->setGraphicsEffect(fade);
            }
            fade->setOpacity(0.4);
            fade->setEnabled(!can);
        }
    };
    refresh_palette();
    QObject::connect(editor, &FileNameTemplateEditorViewModel::PropertyChanged, palette,
                     [refresh_palette](const QString& name) {
                         if (name == QLatin1String("Palette")) refresh_palette();
                     });
    QLabel* add_caption = W::Text(QString::fromUtf8("Adaugă:"), 12, 0, W::Subtle());
    add_caption->setMinimumHeight(30);  // beside the middle of the first row of chips
    QHBoxLayout* palette_row = W::Row(8, {{add_caption}, {palette, -1}});
    palette_row->setAlignment(add_caption, Qt::AlignTop);
    palette_row->setContentsMargins(0, 2, 0, 0);
    section->addLayout(palette_row);

    // The separators.
    auto* separators = new QHBoxLayout;
    separators->setContentsMargins(0, 4, 0, 0);
    separators->setSpacing(16);
    separators->addWidget(W::Text("Separator:", 12, 0, W::Subtle()));
    separators->addWidget(Choice<FileNameTemplateEditorViewModel, std::string>(
        editor, "Separator", {{"_", "_ (linie jos)"}, {"-", "- (cratimă)"}, {" ", "spațiu"}, {".", ". (punct)"}},
        [editor] { return editor->Separator(); },
        [editor](std::string separator) {
            if (separator == "_") editor->SetSeparatorIsUnderscore(true);
            if (separator == "-") editor->SetSeparatorIsHyphen(true);
            if (separator == " ") editor->SetSeparatorIsSpace(true);
            if (separator == ".") editor->SetSeparatorIsDot(true);
        },
        12, true));
    separators->addStretch(1);
    section->addLayout(separators);

    // The example.
    QVBoxLayout* example_lines = nullptr;
    QFrame* example_box = W::SoftBox(example_lines, 2, QMargins(10, 7, 10, 7));
    example_lines->addWidget(W::Text("Exemplu:", 11, 0, W::Subtle()));
    QLabel* example = W::BindLabel(W::Text({}, 13, 0, W::Colour("NeutralFgBrush", QColor(0x1F, 0x1F, 0x1F)), true),
                                   editor, {"Example"}, [editor] { return editor->Example(); });
    example->setObjectName("FileNameExample");
    QFont mono("Consolas");
    mono.setStyleHint(QFont::Monospace);
    mono.setFamilies({"Consolas", "Menlo", "DejaVu Sans Mono", "monospace"});
    mono.setPixelSize(13);
    example->setFont(mono);
    example_lines->addWidget(example);
    section->addSpacing(4);
    section->addWidget(example_box);
    section->addWidget(W::Hint(QString::fromUtf8(
        "Trageți etichetele pentru a le schimba ordinea. Structura de foldere (Firmă / an / perioadă) rămâne "
        "neschimbată — aici se stabilește doar numele fișierului.")));
    return W::Holder(section);
}

}  // namespace tallyvane::ui
