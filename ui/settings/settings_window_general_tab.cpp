/*
 * Builds the General tab of the settings window: a column of sections whose widgets take their
 * values from SettingsWindowViewModel or its child view models and write user edits straight back.
 * Choice binds radio buttons and SelectedRowText binds the box that edits the selected list row;
 * both write through a setter and read again on PropertyChanged, filtered by property name. Plain
 * settings live in constant tables of texts and member pointers, which TickSection and
 * ChoiceSection turn into sections. BuildGeneralTab sets the order on the page;
 * BuildFileNameSection adds the file name editor, whose tag host must exist before its tags are
 * arranged.
 */
#include <QButtonGroup>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>
#include <memory>
#include <span>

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
using Vm = SettingsWindowViewModel;
using Editor = FileNameTemplateEditorViewModel;

//! Radio buttons of one choice, one per member, each checked while the view model's value is it.
template <typename Vm, typename E>
QWidget* Choice(Vm* vm, const char* property, std::span<const std::pair<E, const char*>> members,
                std::function<E()> get, std::function<void(E)> set, int pixels = 0, bool across = false) {
    auto* box = new QWidget;
    // The cast gives both branches a common type: a QHBoxLayout pointer and a QVBoxLayout pointer
    // do not convert to each other, so the conditional would not compile without it.
    QBoxLayout* column = across ? static_cast<QBoxLayout*>(new QHBoxLayout) : W::Column(4);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(across ? 16 : 4);
    box->setLayout(column);
    auto* group = new QButtonGroup(box);
    std::vector<std::pair<E, QRadioButton*>> buttons;
    for (const auto& [member, text] : members) {
        auto* radio = new QRadioButton(QString::fromUtf8(text));
        // A size of 0, the default argument, leaves the radio button its inherited font.
        if (pixels > 0) {
            QFont font = radio->font();
            font.setPixelSize(pixels);
            radio->setFont(font);
        }
        // Set before the toggled connection below is made, so showing the stored value does not
        // call the setter. A value that matches none of the members leaves every button unchecked
        // at this point.
        radio->setChecked(get() == member);
        group->addButton(radio);
        column->addWidget(radio);
        // Choosing another member fires toggled twice, once for the button going off and once for
        // the one going on. Only the latter writes, so the setter never receives the member that
        // was left.
        QObject::connect(radio, &QRadioButton::toggled, radio, [set, member](bool on) {
            if (on) set(member);
        });
        buttons.emplace_back(member, radio);
    }
    // The box is the context object, so the connection ends with the buttons it points to. The
    // lambda keeps `property` as a bare pointer, so callers must pass text that outlives the box,
    // such as a string literal.
    QObject::connect(vm, &Vm::PropertyChanged, box, [buttons, property, get](const QString& name) {
        if (name != QLatin1String(property)) return;
        // An exclusive group ignores unchecking its checked button; that one goes off when another
        // is checked. Going from 15 to 60, the call for 15 does nothing, 30 is off already, and
        // checking 60 turns 15 off. The toggled signal of 60 then writes 60 back, the value just
        // read.
        for (const auto& [member, radio] : buttons) radio->setChecked(get() == member);
    });
    return box;
}

//! A section of one tick with its explanation under it.
struct TickTexts {
    // Heading of the section. This text and the hint go through QString::fromUtf8, so the literals
    // have to be UTF-8.
    const char* label;
    const char* text;
    // Name under which the view model announces a change of this value. It has to match the getter
    // and setter below, as nothing checks the three against each other.
    const char* property;
    bool (Vm::*get)() const;
    void (Vm::*set)(bool);
    const char* hint;
};

QVBoxLayout* TickSection(Vm* vm, const TickTexts& tick) {
    // The tick comes first and the hint second because W::Section gets its widgets in the order of
    // this list.
    return W::Section(QString::fromUtf8(tick.label), {W::Check(vm, tick.text, tick.property, tick.get, tick.set),
                                                      W::Hint(QString::fromUtf8(tick.hint))});
}

//! A section of one choice, a radio button per member, with its explanation under it.
template <typename E, std::size_t N>
struct ChoiceTexts {
    const char* label;
    // Compared with the name PropertyChanged carries; with a misspelt name the radio buttons would
    // still write the setting but no longer follow changes made elsewhere.
    const char* property;
    // The buttons appear in this order. N has to equal the number of entries: a missing one would
    // be value-initialised, with a null text, and show up as a button without a caption.
    std::array<std::pair<E, const char*>, N> members;
    E (Vm::*get)() const;
    void (Vm::*set)(E);
    const char* hint;
};

template <typename E, std::size_t N>
QVBoxLayout* ChoiceSection(Vm* vm, const ChoiceTexts<E, N>& choice) {
    // The template arguments are spelled out because neither a lambda to std::function nor an
    // array to std::span can be deduced. The member pointers are copied into the lambdas, so these
    // hold no reference to `choice`; they do hold `vm`, which has to outlive the buttons.
    return W::Section(QString::fromUtf8(choice.label),
                      {Choice<Vm, E>(
                           vm, choice.property, choice.members, [vm, get = choice.get] { return (vm->*get)(); },
                           [vm, set = choice.set](E value) { (vm->*set)(value); }),
                       W::Hint(QString::fromUtf8(choice.hint))});
}

//! The theme key of the connection test's line, as a colour.
QString TestColour(const std::string& key) {
    // Just these three keys are passed on. Any other key ends at the neutral grey below, so an
    // unknown outcome still gives a usable colour for the style sheet in ConnectionTestRow.
    if (key == "SuccessFgBrush") return W::Colour(key, QColor(0x22, 0x8B, 0x22));
    if (key == "WarningFgBrush") return W::Colour(key, QColor(0xB8, 0x86, 0x0B));
    if (key == "DangerFgBrush") return W::Colour(key, QColor(0xB2, 0x22, 0x22));
    return W::Colour("NeutralSubtleFgBrush", QColor(0x80, 0x80, 0x80));
}

// Makes the widget of one installation; InstallList hands this function to W::BindRows as the row
// factory. The labels start without text and get it from the first `refresh`, so the first display
// and later updates share one path.
QWidget* InstallRow(SagaInstallRowViewModel* row) {
    auto* widget = new QWidget;
    QLabel* path = W::Elided({});
    QLabel* role = W::Text({}, 11, 0, W::Medium());
    QLabel* product = W::Text({}, 0, 0, W::Medium());
    QLabel* firms = W::Text({}, 0, 0, W::Medium());
    QHBoxLayout* line = W::Row(8, {{path, -1}, {role, 0}});
    line->addSpacing(4);
    line->addWidget(product);
    // Each row has a layout of its own, so nothing aligns the columns across rows. Fixed widths
    // here and for the firm count keep these two columns equally wide in every row, however long
    // their texts are.
    product->setFixedWidth(150);
    line->addSpacing(4);
    line->addWidget(firms);
    firms->setFixedWidth(86);
    line->setContentsMargins(4, 2, 4, 2);
    widget->setLayout(line);
    // Captures the row and the labels as pointers, so a copy of the lambda still writes to the
    // same widgets. The tooltip repeats the path because the elided label may not show all of it.
    const auto refresh = [=] {
        path->setText(W::Q(row->Path()));
        path->setToolTip(W::Q(row->Path()));
        role->setText(W::Q(row->RoleText()));
        product->setText(W::Q(row->ProductText()));
        firms->setText(W::Q(row->FirmCountText()));
    };
    refresh();
    // The slot takes no argument, so a change of any property rewrites all four texts. With the
    // widget as context the connection ends when the row's widget is deleted, even if the row
    // itself lives on.
    QObject::connect(row, &SagaInstallRowViewModel::PropertyChanged, widget, refresh);
    return widget;
}

// Makes the widget of one firm's folder, as the row factory of FirmFolderList. Name and status are
// read once, here; the folder and its tooltip are what `refresh` updates afterwards.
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
    // Holds the connection to the row shown at the moment. It is shared because `follow` is copied
    // into the SelectedRow connection and also called directly: all copies must see the same
    // connection, or an old row would stay connected.
    auto watched = std::make_shared<QMetaObject::Connection>();
    const auto show = [list, edit, get] {
        Row* row = list->SelectedRow();
        const QString text = row == nullptr ? QString() : W::Q(get(row));
        // Typing comes back here: the edit sets the row, the row announces the change and `show`
        // runs. Calling setText even for equal text would move the cursor to the end, so a letter
        // inserted in the middle of a path would throw the user out of place.
        if (edit->text() != text) edit->setText(text);
        edit->setEnabled(row != nullptr);
    };
    const auto follow = [list, edit, property, show, watched] {
        // Lets go of the previous row first, so its later changes no longer reach the box. On the
        // first call the connection is empty and disconnecting it does nothing.
        QObject::disconnect(*watched);
        if (Row* row = list->SelectedRow()) {
            *watched = QObject::connect(row, &Row::PropertyChanged, edit, [show, property](const QString& name) {
                if (name == QLatin1String(property)) show();
            });
        }
        // Runs with no row selected too; that is what empties and disables the box after the last
        // row is removed or the selection is cleared.
        show();
    };
    // textEdited fires for the user's edits but not for setText, so showing another row's text
    // does not write it back. The row is looked up at each edit, so the text goes to the row
    // selected now, not the one selected when the box was made.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [list, set](const QString& text) {
        if (Row* row = list->SelectedRow()) set(row, text.toStdString());
    });
    QObject::connect(list, &List::PropertyChanged, edit, [follow](const QString& name) {
        if (name == QLatin1String("SelectedRow")) follow();
    });
    // The selection may have been made before this box existed, so the first row is picked up here
    // instead of waiting for a signal.
    follow();
    return edit;
}

// ---- The texts of the ticks and choices ---------------------------------------------------------------

using models::NirFileLayout;
using models::RaportGestiuneLayout;
using repositories::BalantaLayout;

// This table and those below are constexpr and made of string literals, so pointers to their texts
// stay valid for the life of the program, as the connections need. A further tick takes one such
// constant and one TickSection line in BuildGeneralTab.
constexpr TickTexts kHideBlockedFirms{
    "Lista de firme:",
    "Ascunde firmele blocate în Saga",
    "HideBlockedFirms",
    &Vm::HideBlockedFirms,
    &Vm::SetHideBlockedFirms,
    "Firmele bifate «Blocat» în Saga (Configurare societăți) nu mai apar deloc în listă și nu intră în "
    "nicio rulare. Debifați caseta ca să le vedeți din nou — rămân marcate «Blocat» și nebifate, ca "
    "înainte. Lista se reîncarcă la salvare, așa că bifele de pe firme se iau de la capăt."};

// The hint promises that both conditions are needed to leave a register out: an account with an
// opening balance of 500 and no movement still gets one, while an account with neither is skipped
// and listed at the end of the run.
constexpr TickTexts kSkipEmptyRegisters{
    "Registrul de casă / bancă:",
    "Nu genera registrul pentru conturile fără nicio mișcare și fără sold inițial",
    "SkipEmptyRegisters",
    &Vm::SkipEmptyRegisters,
    &Vm::SetSkipEmptyRegisters,
    "Un cont care nu a avut mișcări în perioadă, dar are sold de la începutul ei, își primește registrul în "
    "continuare — soldul este chiar informația de pe el. Conturile omise sunt trecute la sfârșitul "
    "rulării, în fereastra „Rezultatul rulării” (butonul „Detalii”)."};

// According to the hint, each payroll report is judged by its own data, not by the firm as a
// whole. A firm with a single collaborator can therefore lose the empty pay sheet and still get
// the summary.
constexpr TickTexts kSkipEmptyPayroll{
    "Rapoartele de salarii:",
    "Nu genera rapoartele de salarii pentru lunile fără date",
    "SkipEmptyPayroll",
    &Vm::SkipEmptyPayroll,
    &Vm::SetSkipEmptyPayroll,
    "O firmă fără salarii calculate în luna respectivă nu mai primește stat, centralizator, fluturași sau "
    "pontaj — fiecare raport se uită la propriile lui date, așa că o firmă cu un singur colaborator "
    "primește în continuare centralizatorul, chiar dacă statul de plată (doar permanenți) este gol. "
    "Rapoartele omise sunt trecute în fereastra „Rezultatul rulării”, cu motivul."};

// The hint states that the tick is on by default. That default is not set by this table but comes
// from the view model, so the two have to be changed together.
constexpr TickTexts kIncludeOffBalanceSheet{
    "Registrul-jurnal:",
    "Inclusiv operații cu conturi din afara bilanțului",
    "IncludeOffBalanceSheet",
    &Vm::IncludeOffBalanceSheet,
    &Vm::SetIncludeOffBalanceSheet,
    "Este bifa din dialogul Saga, cu aceeași formulare — e vorba de conturile din clasele 8 și 9, tipic "
    "contul 891, preluarea soldurilor. La noi bifa este pusă implicit, așa că registrul cuprinde aceleași "
    "rânduri ca până acum. Saga o lasă nebifată: scoateți bifa dacă vreți ca registrul să iasă identic cu "
    "tipăritura implicită din Saga. Cifrele sunt aceleași în ambele variante — se schimbă doar ce intră în "
    "registru; o lună formată numai din preluarea soldurilor iese goală fără bifă, iar rândurile omise sunt "
    "trecute la sfârșitul rulării, în fereastra „Rezultatul rulării” (butonul „Detalii”). Registrul-jurnal "
    "sintetic nu este influențat de această setare."};

// As the hint describes them, for a March report with an opening balance of 100, turnover of 30
// before March and 20 in it: the third layout shows 100, 30, 20 and a total turnover of 50, the
// fourth shows 100, 30, 20 and total sums of 150. In the second, 100 and 20 stand beside total
// sums of 150, since the earlier 30 has no column.
constexpr ChoiceTexts<BalantaLayout, 4> kBalantaLayouts{
    "Balanță de verificare — format coloane:",
    "BalantaColumnLayout",
    {{{BalantaLayout::SumePrecedente,
       "Sume precedente | Rulaje perioadă | Sume totale | Solduri finale (implicit, ca în Saga)"},
      {BalantaLayout::SolduriInitialeAn,
       "Solduri inițiale an | Rulaje perioadă | Sume totale | Solduri "
       "finale (ca în Saga, cu solduri inițiale)"},
      {BalantaLayout::SolduriInitiale,
       "Solduri inițiale | Rulaje precedente | Rulaje curente | Total rulaje | Solduri finale"},
      {BalantaLayout::SolduriInitialeSumeTotale,
       "Solduri inițiale | Rulaje precedente | Rulaje curente | Sume totale | Solduri finale"}}},
    &Vm::BalantaColumnLayout,
    &Vm::SetBalantaColumnLayout,
    "Aceleași cifre în toate variantele — diferă doar gruparea pe coloane. Soldurile finale sunt identice. "
    "La primele două, «Sume totale» cuprind și rulajele de la 1 ianuarie până la începutul perioadei, care "
    "nu au coloană proprie; de aceea primele două grupe nu se adună la a treia pe o perioadă care nu începe "
    "în ianuarie. Ultimele două variante diferă doar prin coloana a patra: «Total rulaje» este rulajul "
    "anului, fără soldul inițial, iar «Sume totale» îl include, așa că numai la ultima variantă primele trei "
    "grupe se adună la a patra."};

// The word for "default" in the first caption is plain text. Which button starts checked depends
// on what GestiuneLayout returns, not on the order here.
constexpr ChoiceTexts<RaportGestiuneLayout, 2> kGestiuneLayouts{
    "Raport de gestiune - forma raportului:",
    "GestiuneLayout",
    {{{RaportGestiuneLayout::Sinteza,
       "Sinteza pe perioada: sold initial, intrari, iesiri, sold final, cu detaliul documentelor (implicit)"},
      {RaportGestiuneLayout::Zilnic,
       "Registru zilnic, ca in Saga: cate un bloc pe zi, cu sold initial, total si sold final"}}},
    &Vm::GestiuneLayout,
    &Vm::SetGestiuneLayout,
    "Varianta implicita se leaga de balanta de verificare prin contul de stoc al gestiunii, asa ca poate fi "
    "pusa fata in fata cu ea. Varianta zilnica este documentul pe care il tipareste Saga si preia cifrele "
    "din Saga: pentru firmele cu gestiuni cantitative este singura care le reproduce, fiindca acolo "
    "miscarile de stoc nu trec toate prin conturi analitice separate. La firmele cu gestiune "
    "global-valorica, Saga tipareste o singura gestiune, „Gestiune globala 371”."};

// An example from the captions and hint: one invoice with goods for two stores gives two receipts.
// Combined makes one file with both, PerGestiune makes two files with one each, and Both makes all
// three files, with each receipt printed twice.
constexpr ChoiceTexts<NirFileLayout, 3> kNirFiles{
    "NIR-uri — fișiere generate:",
    "NirFiles",
    {{{NirFileLayout::Both, "Ambele: un fișier cu toate NIR-urile și câte unul pe gestiune"},
      {NirFileLayout::Combined, "Doar un fișier cu toate NIR-urile, în ordinea datei"},
      {NirFileLayout::PerGestiune, "Doar câte un fișier pe gestiune"}}},
    &Vm::NirFiles,
    &Vm::SetNirFiles,
    "O factură cu articole în mai multe gestiuni produce câte un NIR pentru fiecare gestiune, în toate "
    "variantele. În fișierul comun cele două NIR-uri ies pe pagini alăturate; separat pe gestiuni, ajung în "
    "fișiere diferite. Cu „Ambele”, fiecare NIR este tipărit de două ori."};

// The members are the minutes themselves, so no enum has to be mapped. With writes at 10:00, 10:20
// and 11:00, the gaps are 20 and 40 minutes: a limit of 15 gives three sessions, 30 gives two and
// 60 gives one.
constexpr ChoiceTexts<int, 3> kActivitySessionGaps{
    "Activitate pe firmă și utilizator — o sesiune de lucru se încheie după:",
    "ActivitySessionGapMinutes",
    {{{15, "15 minute fără nicio scriere"},
      {30, "30 de minute fără nicio scriere (implicit)"},
      {60, "60 de minute fără nicio scriere"}}},
    &Vm::ActivitySessionGapMinutes,
    &Vm::SetActivitySessionGapMinutes,
    "Saga înregistrează doar scrierile (adăugări, modificări, ștergeri, validări, declarații), nu și "
    "consultarea sau listările, așa că timpul se obține unind scrierile apropiate. Un prag mai mare "
    "socotește pauzele scurte ca timp lucrat. Valoarea aleasă este tipărită pe fiecare pagină a "
    "raportului."};

//! The export formats, a tick each.
struct FormatTick {
    // The same binding data as TickTexts, without heading and hint, because the formats share one
    // section.
    const char* text;
    const char* property;
    bool (Vm::*get)() const;
    void (Vm::*set)(bool);
};
// Shown from left to right in this order. Each format has a flag of its own, so several can be
// ticked at once, unlike the members of a choice.
constexpr std::array<FormatTick, 4> kFormats{{
    {"PDF", "PdfChecked", &Vm::PdfChecked, &Vm::SetPdfChecked},
    {"Excel", "XlsxChecked", &Vm::XlsxChecked, &Vm::SetXlsxChecked},
    {"CSV", "CsvChecked", &Vm::CsvChecked, &Vm::SetCsvChecked},
    {"JSON", "JsonChecked", &Vm::JsonChecked, &Vm::SetJsonChecked},
}};

// ---- The sections of the tab ----------------------------------------------------------------------

QListWidget* InstallList(SagaInstallListViewModel* installs) {
    QListWidget* list = W::ListBox(112, W::Border());
    // The trailing `const auto&` passes the view model's rows on by reference; without it the
    // lambda would return a copy. Selection runs both ways: one lambda reads the selected row, the
    // next stores the one picked in the list.
    const auto rows = W::BindRows<SagaInstallRowViewModel>(
        list, [installs]() -> const auto& { return installs->Rows(); }, [installs] { return installs->SelectedRow(); },
        [installs](SagaInstallRowViewModel* row) { installs->SetSelectedRow(row); }, InstallRow);
    // The two names are handled apart so that a mere change of selection calls `sync` and does not
    // fill the list again.
    QObject::connect(installs, &SagaInstallListViewModel::PropertyChanged, list, [rows](const QString& name) {
        if (name == QLatin1String("Rows")) rows.fill();
        if (name == QLatin1String("SelectedRow")) rows.sync();
    });
    return list;
}

// Typing goes into the selected row through SetPath, and the row's entry in the list follows from
// that row's PropertyChanged, without this box knowing the list widget. Row has to be given
// explicitly, since it cannot be deduced from the lambdas.
QLineEdit* InstallPathBox(SagaInstallListViewModel* installs) {
    return SelectedRowText<SagaInstallListViewModel, SagaInstallRowViewModel>(
        installs, W::TextBox(QString::fromUtf8("/srv/SAGA C.3.0  sau  192.168.1.10:C:\\SAGA C.3.0")), "Path",
        [](SagaInstallRowViewModel* row) { return row->Path(); },
        [](SagaInstallRowViewModel* row, std::string path) { row->SetPath(std::move(path)); });
}

//! The Saga installations the reports run on, the selected one's folder and how to find one.
QVBoxLayout* InstallsSection(Vm* vm) {
    // The installations belong to the window's view model; this is a borrowed pointer that the
    // list, the box and the buttons share, which keeps them on the same selection.
    SagaInstallListViewModel* installs = &vm->Installs();
    QListWidget* list = InstallList(installs);
    QLineEdit* path = InstallPathBox(installs);
    // Detecting and browsing are commands of the window's view model, whereas adding and removing
    // below belong to the list of installations.
    QPushButton* autodetect = W::CommandButton("Autodetect", vm->AutodetectSagaCommand(), 120, 38);
    QPushButton* browse = W::CommandButton("Browse...", vm->BrowseSagaCommand(), 120, 38);
    QPushButton* add = W::CommandButton("Adaugă instalare", installs->AddRowCommand(), 150, 34);
    QPushButton* remove = W::CommandButton(QString::fromUtf8("Elimină"), installs->RemoveCommand(), 110, 34);
    QVBoxLayout* saga = W::Section(QString::fromUtf8("Instalări Saga:"), {list});
    saga->addLayout(W::Row(8, {{path, -1}, {autodetect}, {browse}}));
    saga->addLayout(W::Row(8, {{add}, {remove}}));
    saga->addWidget(W::Hint(QString::fromUtf8(
        "Rapoartele rulează pe firmele din toate instalările înregistrate. Prima instalare din listă este cea "
        "principală. Apăsați «Test conexiune» pentru a afla câte firme are instalarea selectată și ce tip este.")));
    return saga;
}

QVBoxLayout* OutputFolderSection(Vm* vm) {
    QLineEdit* output = W::BindText(W::TextBox(), vm, "OutputFolder", &Vm::OutputFolder, &Vm::SetOutputFolder);
    QPushButton* browse = W::CommandButton("Browse...", vm->BrowseOutputCommand(), 120, 38);
    // Opened without widgets because the first entry is a whole row, the box with its button, and
    // that is added as a layout.
    QVBoxLayout* destination = W::Section(QString::fromUtf8("Folder destinație:"), {});
    destination->addLayout(W::Row(8, {{output, -1}, {browse}}));
    // Whose the folder is, right under it: the account's own, the office's or the default.
    QLabel* origin =
        W::BindLabel(W::Hint({}), vm, {"OutputFolderOriginText"}, [vm] { return vm->OutputFolderOriginText(); });
    origin->setObjectName("OutputFolderOrigin");
    destination->addWidget(origin);
    // An example of the placeholders: with {cod} in place of {firma} in the sample path, a firm
    // with code 12 gets /home/cabinet/Clienți/12/Rapoarte, and the year and period folders go
    // below that.
    destination->addWidget(W::Hint(QString::fromUtf8(
        "Puteți folosi {firma}, {cod} sau {cif} în cale — de exemplu /home/cabinet/Clienți/{firma}/Rapoarte — și "
        "fiecare firmă își primește folderul ei. Sub el se adaugă anul și perioada, ca și până acum.")));
    return destination;
}

QListWidget* FirmFolderList(FirmOutputListViewModel* outputs) {
    QListWidget* list = W::ListBox(96, W::Colour("SystemControlForegroundBaseLowBrush", QColor(0xCC, 0xCC, 0xCC)));
    const auto rows = W::BindRows<FirmOutputRowViewModel>(
        list, [outputs]() -> const auto& { return outputs->Rows(); }, [outputs] { return outputs->SelectedRow(); },
        [outputs](FirmOutputRowViewModel* row) { outputs->SetSelectedRow(row); }, FirmOutputRow);
    // Here the rows are announced by a signal of their own rather than by a property name, so
    // `fill` can be connected directly. Selection still arrives through PropertyChanged.
    QObject::connect(outputs, &FirmOutputListViewModel::RowsChanged, list, rows.fill);
    QObject::connect(outputs, &FirmOutputListViewModel::PropertyChanged, list, [rows](const QString& name) {
        if (name == QLatin1String("SelectedRow")) rows.sync();
    });
    return list;
}

// The text is the selected firm's own folder. Without a selected firm SelectedRowText keeps the
// box disabled, so no folder can be typed that has no row to hold it.
QLineEdit* FirmFolderBox(FirmOutputListViewModel* outputs) {
    return SelectedRowText<FirmOutputListViewModel, FirmOutputRowViewModel>(
        outputs, W::TextBox(QString::fromUtf8("/home/cabinet/OneDrive/Clienți/ACME")), "Folder",
        [](FirmOutputRowViewModel* row) { return row->Folder(); },
        [](FirmOutputRowViewModel* row, std::string folder) { row->SetFolder(std::move(folder)); });
}

//! The firms that write their reports to a folder of their own instead of the one above.
QVBoxLayout* FirmFoldersSection(Vm* vm) {
    FirmOutputListViewModel* outputs = &vm->FirmOutputs();
    QListWidget* list = FirmFolderList(outputs);
    QLineEdit* folder = FirmFolderBox(outputs);
    QPushButton* browse = W::Button("Browse...", 120, 38);
    // The command belongs to the window's view model but its condition to the firm list. `outputs`
    // is therefore passed as the object to watch; HasSelection is its property, not one of `vm`.
    W::BindCommand(browse, vm->BrowseFirmOutputCommand(), outputs, {"HasSelection"},
                   [outputs] { return outputs->HasSelection(); });
    // The firm picked here is stored in the list's view model through SetFirmToAdd, and AddCommand
    // is passed on without a firm. Removing sits in the same row and also uses the list's own
    // command.
    QHBoxLayout* adder = W::FirmAdderRow(
        outputs, {[outputs] { return outputs->AvailableFirms(); }, [outputs] { return outputs->FirmToAdd(); },
                  [outputs](models::FirmInfoPtr firm) { outputs->SetFirmToAdd(std::move(firm)); },
                  outputs->AddCommand(), outputs->RemoveCommand(), "Elimină"});
    QVBoxLayout* own = W::Section("Firme cu folder propriu:", {list});
    own->addLayout(W::Row(8, {{folder, -1}, {browse}}));
    own->addLayout(adder);
    own->addWidget(W::Hint(QString::fromUtf8(
        "Firmele care nu apar aici își scriu rapoartele în folderul de mai sus. Folderul unei firme este folderul "
        "ei — sub el se adaugă doar anul și perioada. Merge și către un folder sincronizat (OneDrive, Google Drive, "
        "SharePoint): rapoartele ajung la client fără ca datele să treacă prin altcineva.")));
    return own;
}

QVBoxLayout* FormatsSection(Vm* vm) {
    auto* formats = new QHBoxLayout;
    formats->setSpacing(20);
    // One pass per table entry, so a further format needs only a line in kFormats, the array's
    // size raised and the matching members in the view model.
    for (const FormatTick& format : kFormats) {
        QCheckBox* box = W::Check(vm, format.text, format.property, format.get, format.set);
        box->setMinimumHeight(38);
        formats->addWidget(box);
    }
    // Takes up the spare width, so the ticks stay together on the left instead of spreading over
    // the line.
    formats->addStretch(1);
    QVBoxLayout* section = W::Section("Formate fișiere de export:", {});
    section->addLayout(formats);
    return section;
}

//! The first number of the D112 payment orders.
QVBoxLayout* PaymentOrdersSection(Vm* vm) {
    // Bound as text rather than as a number, which lets the box be empty; the hint tells the user
    // that empty counts as 1.
    QLineEdit* op =
        W::BindText(W::TextBox("1"), vm, "OpFirstNumberText", &Vm::OpFirstNumberText, &Vm::SetOpFirstNumberText);
    // Nine digits reach 999,999,999 at most, which fits a signed 32-bit integer (2,147,483,647); a
    // tenth digit could go past it.
    op->setMaxLength(9);
    op->setObjectName("OpFirstNumber");
    QVBoxLayout* orders = W::Section(QString::fromUtf8("Ordine de plată D112:"), {});
    orders->addLayout(
        W::Row(8, {{W::Text(QString::fromUtf8("Primul număr de OP (următoarele cresc cu 1):"))}, {op, 110}}));
    // Numbering starts again for each firm and month: with 25 in the box and three orders, one
    // firm gets 25, 26 and 27, and the next firm begins at 25 too.
    orders->addWidget(W::Hint(QString::fromUtf8(
        "Pentru fiecare firmă și lună, primul OP primește acest număr, iar următoarele cresc cu 1. Gol înseamnă 1. "
        "OP-urile generate aici nu sunt salvate în Saga și nu apar în „Lista OP-uri”.")));
    return orders;
}

//! Signing the PDFs, the visible stamp (only while signing) and the certificate it would sign with.
QVBoxLayout* SignatureSection(Vm* vm) {
    QCheckBox* stamp = W::Check(vm, "Afișează ștampila de semnătură pe pagină", "VisibleStampChecked",
                                &Vm::VisibleStampChecked, &Vm::SetVisibleStampChecked);
    // Only whether the tick can be used depends on signing. VisibleStampChecked is a property of
    // its own, separate from SignPdfsChecked.
    W::BindEnabled(stamp, vm, {"SignPdfsChecked"}, [vm] { return vm->SignPdfsChecked(); });
    QLabel* signing = W::BindLabel(W::Text({}, 0, 0, W::Medium(), true), vm, {"SigningCertText"},
                                   [vm] { return vm->SigningCertText(); });
    auto* stamp_row = new QHBoxLayout;
    // The left margin of 20 sets the stamp in under the signing tick, to show that it depends on
    // it.
    stamp_row->setContentsMargins(20, 0, 0, 0);
    stamp_row->addWidget(stamp);
    QVBoxLayout* signature = W::Section(QString::fromUtf8("Semnătură digitală PDF:"),
                                        {W::Check(vm, "Semnează PDF-urile când un token este disponibil",
                                                  "SignPdfsChecked", &Vm::SignPdfsChecked, &Vm::SetSignPdfsChecked)});
    signature->addLayout(stamp_row);
    signature->addSpacing(2);
    signature->addWidget(signing);
    return signature;
}

//! The connection test of the selected installation and its outcome, coloured by how it went.
QHBoxLayout* ConnectionTestRow(Vm* vm) {
    QPushButton* test = W::Button("Test conexiune", 170, 38);
    // Disabled while a test runs, the one the Saga folder picker started too.
    W::BindCommand(test, vm->TestConnectionCommand(), vm, {"CanTestConnection", "IsTesting"},
                   [vm] { return vm->CanTestConnection() && !vm->IsTesting(); });
    QLabel* result = W::Text({}, 0, 0, {}, true);
    result->setObjectName("TestResult");
    // Text and colour are two properties announced one at a time. Each signal sets both again, so
    // the line ends up consistent whichever comes first.
    const auto show_result = [vm, result] {
        result->setText(W::Q(vm->TestResultText()));
        result->setStyleSheet(QString("color: %1;").arg(TestColour(vm->TestResultBrush())));
    };
    // Shows an outcome the view model may already hold when the tab is built; no signal would come
    // for it.
    show_result();
    QObject::connect(vm, &Vm::PropertyChanged, result, [show_result](const QString& name) {
        if (name == QLatin1String("TestResultText") || name == QLatin1String("TestResultBrush")) show_result();
    });
    QHBoxLayout* row = W::Row(12, {{test}, {result, -1}});
    row->setAlignment(result, Qt::AlignVCenter);
    return row;
}

// ---- The report file names ------------------------------------------------------------------------

QHBoxLayout* FileNameHeading(Editor* editor) {
    QPushButton* reset = W::Button(QString::fromUtf8("Revino la varianta implicită"));
    reset->setStyleSheet("font-size: 12px; padding: 3px 10px;");
    W::BindCommand(reset, editor->ResetCommand());
    return W::Row(8, {{W::Text(QString::fromUtf8("Denumirea fișierelor de raport:")), -1}, {reset}});
}

//! The surface the tags are dragged into order on (in `host`), over the text shown when there is none.
QFrame* TagSurface(Editor* editor, QWidget*& host) {
    auto* surface = new QFrame;
    surface->setObjectName("FileNameTagSurface");
    surface->setMinimumHeight(46);
    // The rule names the frame by its object name. A style sheet without a selector would also
    // reach the child widgets and draw the border and background around the tags and the text.
    surface->setStyleSheet(QString("QFrame#FileNameTagSurface { background: %1; border: 1px solid %2; "
                                   "border-radius: 6px; }")
                               .arg(W::Colour("NeutralBgSubtleBrush", QColor(0xFA, 0xFA, 0xFA)),
                                    W::Colour("NeutralBorderStrongBrush", QColor(0xC9, 0xCD, 0xD2))));
    auto* stack = new QGridLayout(surface);
    stack->setContentsMargins(8, 7, 8, 7);
    // Returned through the reference parameter. BuildFileNameSection passes `tag_host_`, so the
    // window knows from here on where its tags go.
    host = new QWidget;
    host->setObjectName("FileNameTagHost");
    new app::FlowLayout(host, 6, 4);
    QLabel* none = W::Text(QString::fromUtf8("Niciun câmp — fișierele vor folosi denumirea implicită."), 12, 0,
                           W::Subtle(), false, true);
    W::BindVisible(none, editor, {"IsEmpty"}, [editor] { return editor->IsEmpty(); });
    // Both widgets share one grid cell and so lie over each other. The text appears inside the
    // surface when there are no tags, without a row of its own.
    stack->addWidget(host, 0, 0);
    stack->addWidget(none, 0, 0, Qt::AlignVCenter);
    return surface;
}

//! Why the stored template was not taken, when it was not.
void AddStoredRefusal(QVBoxLayout* section, Editor* editor) {
    // Read once, while the tab is being built, and not bound to later changes. With no refusal
    // nothing is added, so no gap is left under the tags.
    if (editor->StoredRefusal().empty()) return;
    QLabel* refusal = W::WarningText(W::Q(editor->StoredRefusal()));
    refusal->setObjectName("StoredTemplateRefusal");
    section->addWidget(refusal);
}

//! A palette chip: "+" and the token's label, adding the token.
QPushButton* TokenAddButton(Editor* editor, const FileNameTokenOption& option) {
    auto* add = new QPushButton;
    add->setObjectName("TokenAdd");
    // Inside a QDialog push buttons are auto-default, and pressing Enter could then click a chip
    // and add a token.
    add->setAutoDefault(false);
    add->setCursor(Qt::PointingHandCursor);
    add->setToolTip(W::Q(option.tooltip));
    add->setStyleSheet(QString("QPushButton#TokenAdd { background: %1; border: none; border-radius: 13px;"
                               " padding: 4px 9px; min-height: 18px; }"
                               "QPushButton#TokenAdd:hover { background: %1; }")
                           .arg(W::Q(option.background)));
    // A button has one text in one font and colour. The plus sign and the label differ in weight
    // and strength, so they are two labels in a layout on a button without text.
    auto* content = new QHBoxLayout(add);
    content->setContentsMargins(9, 4, 9, 4);
    content->setSpacing(4);
    QColor plus_ink(W::Q(option.foreground));
    plus_ink.setAlphaF(0.7);
    // HexArgb keeps the alpha set above; the default name format drops it. A foreground of #1f1f1f
    // becomes #b31f1f1f, as 0.7 of 255 is about 179, or b3.
    QLabel* plus = W::Text("+", 12, 700, plus_ink.name(QColor::HexArgb));
    QLabel* label = W::Text(W::Q(option.label), 12, 600, W::Q(option.foreground));
    for (QLabel* text : {plus, label}) {
        // Lets the pointer through to the button, so that hovering and clicking work over the
        // texts as well as beside them.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        content->addWidget(text);
    }
    // QPushButton works out its size from its own text and icon, here none, and ignores the layout
    // inside it. The size is therefore taken from the layout, which must already contain both
    // labels.
    add->setMinimumSize(content->sizeHint());
    // Copied because `option` refers to an entry of the editor's palette, while the click may come
    // long after this function has returned.
    const std::string token = option.token;
    QObject::connect(add, &QPushButton::clicked, editor, [editor, token] { editor->AddToken(token); });
    return add;
}

//! A used token's button stays in place, faded and disabled.
void FadeUsedTokens(Editor* editor, QWidget* palette, std::vector<QPushButton*> adds) {
    // Buttons and palette entries are matched by position, so the palette has to keep the order in
    // which the buttons were made. The palette is read anew each time, and the double bound stops
    // at the shorter of the two.
    const auto refresh = [editor, adds] {
        for (std::size_t i = 0; i < adds.size() && i < editor->Palette().size(); ++i) {
            const bool can = editor->Palette()[i].CanAdd();
            adds[i]->setEnabled(can);
            // The effect is made at the first refresh and found again afterwards. The button owns
            // it once it is set.
            auto* fade = qobject_cast<QGraphicsOpacityEffect*>(adds[i]->graphicsEffect());
            if (fade == nullptr) {
                fade = new QGraphicsOpacityEffect(adds[i]);
                adds[i]->setGraphicsEffect(fade);
            }
            fade->setOpacity(0.4);
            // The opacity stays at 0.4 and the effect is switched on or off instead: disabled, it
            // leaves the button drawn normally; enabled, it fades a token that cannot be added.
            fade->setEnabled(!can);
        }
    };
    refresh();
    QObject::connect(editor, &Editor::PropertyChanged, palette, [refresh](const QString& name) {
        if (name == QLatin1String("Palette")) refresh();
    });
}

QHBoxLayout* PaletteRow(Editor* editor) {
    auto* palette = new QWidget;
    auto* flow = new app::FlowLayout(palette, 6, 4);
    // The chips are made once, from the palette as it is now. Later changes go through
    // FadeUsedTokens, which alters existing buttons but adds or removes none.
    std::vector<QPushButton*> adds;
    for (const FileNameTokenOption& option : editor->Palette()) {
        adds.push_back(TokenAddButton(editor, option));
        flow->addWidget(adds.back());
    }
    FadeUsedTokens(editor, palette, adds);
    QLabel* caption = W::Text(QString::fromUtf8("Adaugă:"), 12, 0, W::Subtle());
    caption->setMinimumHeight(30);  // beside the middle of the first row of chips
    QHBoxLayout* row = W::Row(8, {{caption}, {palette, -1}});
    row->setAlignment(caption, Qt::AlignTop);
    row->setContentsMargins(0, 2, 0, 0);
    return row;
}

QHBoxLayout* SeparatorRow(Editor* editor) {
    // A local array is enough here: Choice copies each member and turns each caption into a
    // QString before it returns.
    const std::array<std::pair<std::string, const char*>, 4> separators{
        {{"_", "_ (linie jos)"}, {"-", "- (cratimă)"}, {" ", "spațiu"}, {".", ". (punct)"}}};
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(16);
    row->addWidget(W::Text("Separator:", 12, 0, W::Subtle()));
    row->addWidget(Choice<Editor, std::string>(
        editor, "Separator", separators, [editor] { return editor->Separator(); },
        [editor](std::string separator) {
            // The editor returns the separator as a string but has one boolean setter per
            // character, so the string is translated here. Choosing the hyphen passes "-" and
            // calls SetSeparatorIsHyphen(true). An entry added to `separators` needs a line here
            // too, or its button would change nothing.
            if (separator == "_") editor->SetSeparatorIsUnderscore(true);
            if (separator == "-") editor->SetSeparatorIsHyphen(true);
            if (separator == " ") editor->SetSeparatorIsSpace(true);
            if (separator == ".") editor->SetSeparatorIsDot(true);
        },
        12, true));
    row->addStretch(1);
    return row;
}

//! The file name of an example report, in a monospaced face.
QFrame* ExampleBox(Editor* editor) {
    QVBoxLayout* lines = nullptr;
    // SoftBox sets `lines` through its reference parameter, so the box has to be made before
    // anything is added to the layout.
    QFrame* box = W::SoftBox(lines, 2, QMargins(10, 7, 10, 7));
    lines->addWidget(W::Text("Exemplu:", 11, 0, W::Subtle()));
    QLabel* example = W::BindLabel(W::Text({}, 13, 0, W::Colour("NeutralFgBrush", QColor(0x1F, 0x1F, 0x1F)), true),
                                   editor, {"Example"}, [editor] { return editor->Example(); });
    example->setObjectName("FileNameExample");
    QFont mono("Consolas");
    mono.setStyleHint(QFont::Monospace);
    // Qt tries these families in order and takes the first one installed; the style hint guides
    // the fallback if none is. An equal width for all characters makes separators and spaces in
    // the name easy to tell apart.
    mono.setFamilies({"Consolas", "Menlo", "DejaVu Sans Mono", "monospace"});
    mono.setPixelSize(13);
    example->setFont(mono);
    lines->addWidget(example);
    return box;
}

}  // namespace

QWidget* SettingsWindow::BuildGeneralTab() {
    QVBoxLayout* column = nullptr;
    // `Page` sets `column` to the layout that the sections below are added to, so it has to come
    // first.
    QWidget* page = Page(column, 20);
    // The widgets built below keep this pointer in their lambdas, so the view model has to outlive
    // the page.
    Vm* vm = view_model_;
    // The order of these calls is the order on the page. Each section is a layout without a parent
    // until the column takes it over. The hint of the firm folders speaks of the folder above, so
    // that section has to stay below the output folder.
    column->addLayout(InstallsSection(vm));
    column->addLayout(TickSection(vm, kHideBlockedFirms));
    column->addLayout(OutputFolderSection(vm));
    column->addLayout(FirmFoldersSection(vm));
    column->addLayout(FormatsSection(vm));
    column->addLayout(ChoiceSection(vm, kBalantaLayouts));
    column->addLayout(ChoiceSection(vm, kGestiuneLayouts));
    column->addLayout(ChoiceSection(vm, kNirFiles));
    column->addLayout(TickSection(vm, kSkipEmptyRegisters));
    column->addLayout(TickSection(vm, kSkipEmptyPayroll));
    column->addLayout(PaymentOrdersSection(vm));
    column->addLayout(ChoiceSection(vm, kActivitySessionGaps));
    column->addLayout(TickSection(vm, kIncludeOffBalanceSheet));
    column->addWidget(BuildFileNameSection());
    column->addLayout(SignatureSection(vm));
    column->addLayout(ConnectionTestRow(vm));
    // Takes the spare height at the bottom; otherwise a tall window would spread it between the
    // sections.
    column->addStretch(1);
    return page;
}

QWidget* SettingsWindow::BuildFileNameSection() {
    Editor* editor = &view_model_->FileName();
    QVBoxLayout* section = W::Column(6);
    section->addLayout(FileNameHeading(editor));
    // Sets `tag_host_`, which ArrangeTags and the connection below rely on, so it has to run
    // before both.
    section->addWidget(TagSurface(editor, tag_host_));
    AddStoredRefusal(section, editor);
    // Places the tags the editor already holds; TagsChanged covers only the changes after this.
    ArrangeTags();
    // With the tag host as context, the connection ends when the host is deleted, and a later
    // TagsChanged no longer calls ArrangeTags for it.
    QObject::connect(editor, &Editor::TagsChanged, tag_host_, [this] { ArrangeTags(); });
    section->addLayout(PaletteRow(editor));
    section->addLayout(SeparatorRow(editor));
    section->addSpacing(4);
    section->addWidget(ExampleBox(editor));
    section->addWidget(W::Hint(QString::fromUtf8(
        "Trageți etichetele pentru a le schimba ordinea. Structura de foldere (Firmă / an / perioadă) rămâne "
        "neschimbată — aici se stabilește doar numele fișierului.")));
    // Wraps the layout in a widget, which is why BuildGeneralTab adds this section with addWidget
    // and the others with addLayout.
    return W::Holder(section);
}

}  // namespace tallyvane::ui
