/*
 * Builds the office page and the privacy page of the settings window from the helpers in
 * SettingsWidgets. Each of the two build methods gets a column from Page and fills it from top to
 * bottom with sections made by the local functions. No state is kept here: editors read and write
 * the window's view model through member pointers, and its PropertyChanged signal, matched by
 * property name, carries later changes back. The logo and the brand colours listen to that signal
 * themselves, since one change there updates several widgets together.
 */
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>
#include <array>

#include "ui/settings/settings_widgets.h"
#include "ui/settings/settings_window.h"

namespace tallyvane::ui {

namespace {

using W = SettingsWidgets;
using Vm = SettingsWindowViewModel;

//! A text of the office, with where it is edited.
struct OfficeText {
    const char* label;
    // Property name handed to BindText along with the accessors. It is plain text, so the compiler
    // cannot tell when it no longer matches the member pointers next to it.
    const char* property;
    const std::string& (Vm::*get)() const;
    void (Vm::*set)(std::string);
};
constexpr OfficeText kName{"Denumire:", "AcctName", &Vm::AcctName, &Vm::SetAcctName};
constexpr OfficeText kCif{"CIF:", "AcctCif", &Vm::AcctCif, &Vm::SetAcctCif};
constexpr OfficeText kRegistryNumber{"Nr. Reg. Comerțului:", "AcctRegistryNumber", &Vm::AcctRegistryNumber,
                                     &Vm::SetAcctRegistryNumber};
constexpr OfficeText kAddress{"Adresă:", "AcctAddress", &Vm::AcctAddress, &Vm::SetAcctAddress};
constexpr OfficeText kPhone{"Telefon:", "AcctPhone", &Vm::AcctPhone, &Vm::SetAcctPhone};
constexpr OfficeText kEmail{"Email:", "AcctEmail", &Vm::AcctEmail, &Vm::SetAcctEmail};

//! A brand colour of the extended financial synthesis: its box, its swatch and whether it reads as one.
struct BrandColour {
    const char* label;
    const char* property;
    // Goes to W::TextBox when the box is made. The text in the box comes from the getter, so this
    // value is not written to the view model here.
    const char* standard;
    const std::string& (Vm::*get)() const;
    void (Vm::*set)(std::string);
    // Pasted into a style sheet as the background, so it has to be something Qt reads as a colour
    // whatever has been typed in the box.
    std::string (Vm::*swatch)() const;
    bool (Vm::*invalid)() const;
};
// The 3 has to match the entries. One entry too many does not compile, but one too few would leave
// a last element of null pointers, which ColourSection would then call through.
constexpr std::array<BrandColour, 3> kBrandColours{{
    {"Culoare principală:", "AcctAccentColor", "#1d4773", &Vm::AcctAccentColor, &Vm::SetAcctAccentColor,
     &Vm::AccentSwatch, &Vm::IsAccentInvalid},
    {"Culoare text:", "AcctInkColor", "#16263f", &Vm::AcctInkColor, &Vm::SetAcctInkColor, &Vm::InkSwatch,
     &Vm::IsInkInvalid},
    {"Culoare de evidențiere:", "AcctHighlightColor", "#c69749", &Vm::AcctHighlightColor, &Vm::SetAcctHighlightColor,
     &Vm::HighlightSwatch, &Vm::IsHighlightInvalid},
}};

//! A section with a text box of one office field.
QVBoxLayout* Field(Vm* vm, const OfficeText& text) {
    // The caller has to place the returned layout, either straight in the column or through Pair.
    return W::Section(QString::fromUtf8(text.label),
                      {W::BindText(W::TextBox(), vm, text.property, text.get, text.set)});
}

// Puts two sections side by side. Both get stretch 1, so they share the width equally, and the
// result is a widget, which is why callers use addWidget here and addLayout for a lone Field.
QWidget* Pair(QLayout* left, QLayout* right) {
    auto* row = new QHBoxLayout;
    // Without this the style's default margins could inset the pair against the full-width fields
    // above and below it.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(W::Holder(left), 1);
    row->addWidget(W::Holder(right), 1);
    return W::Holder(row);
}

//! What the footer of every report shows, and the texts of the office.
void AddOfficeDetails(QVBoxLayout* column, Vm* vm) {
    column->addWidget(W::Text(QString::fromUtf8("Datele firmei de contabilitate, afișate în subsolul fiecărui raport "
                                                "(aliniat stânga). Lăsați gol pentru a afișa doar numărul paginii."),
                              0, 0, W::Medium(), true));
    column->addLayout(Field(vm, kName));
    column->addWidget(Pair(Field(vm, kCif), Field(vm, kRegistryNumber)));
    column->addLayout(Field(vm, kAddress));
    column->addWidget(Pair(Field(vm, kPhone), Field(vm, kEmail)));
}

// ---- The signatory ---------------------------------------------------------------------------------

QLabel* AccountantMissing(Vm* vm) {
    QLabel* missing = W::WarningText(QString::fromUtf8(
        "⚠  Necompletat. Dacă nici operatorul din Saga nu are un nume configurat, rapoartele vor tipări acest rând gol "
        "(punctat), pentru semnătură de mână."));
    missing->setObjectName("AccountantMissing");
    // Bound to the notification of IsAccountantNameMissing, not of AcctAccountantName, so the view
    // model has to raise that name as well when the accountant's name changes.
    W::BindVisible(missing, vm, {"IsAccountantNameMissing"}, [vm] { return vm->IsAccountantNameMissing(); });
    return missing;
}

QVBoxLayout* SignatorySection(Vm* vm) {
    QLabel* missing = AccountantMissing(vm);
    // The order in this list is the order on screen: the warning is made first but stands last,
    // below both hints.
    return W::Section(
        QString::fromUtf8("Contabil / Întocmit (semnătură rapoarte):"),
        {W::BindText(W::TextBox(), vm, "AcctAccountantName", &Vm::AcctAccountantName, &Vm::SetAcctAccountantName),
         W::Hint(QString::fromUtf8("Numele afișat la „Întocmit (financiar-contabil)” pe balanțe, jurnale, registre și "
                                   "statele de plată — peste tot unde firma nu are o semnătură configurată în Saga.")),
         W::Check(vm, "Folosește această semnătură pentru toate firmele (ignoră semnăturile din Saga)",
                  "AcctAccountantOverrides", &Vm::AcctAccountantOverrides, &Vm::SetAcctAccountantOverrides),
         W::Hint(QString::fromUtf8(
             "Bifat, numele de mai sus înlocuiește semnătura configurată în Saga pentru fiecare firmă. Lăsați "
             "nebifat dacă doriți ca fiecare firmă să își păstreze semnatarul propriu.")),
         missing});
}

// ---- The logo --------------------------------------------------------------------------------------

//! The frame the logo is shown in, or "fără siglă" while there is none.
struct LogoFrame {
    QFrame* frame;
    QLabel* logo;
    QLabel* none;
};

// Both labels become children of the frame through its grid. The frame has no parent yet, so the
// caller has to put it in a layout.
LogoFrame MakeLogoFrame() {
    auto* frame = new QFrame;
    frame->setObjectName("LogoFrame");
    // Less the margin of 4 on each side this gives 152 by 56, the size FollowLogo scales the
    // picture to. Change the three together.
    frame->setFixedSize(160, 64);
    // The rule names the frame by its object name. QLabel derives from QFrame, so a plain QFrame
    // rule would draw the border around both labels inside as well.
    frame->setStyleSheet(QString("QFrame#LogoFrame { background: #FFFFFF; border: 1px solid %1; }").arg(W::Border()));
    auto* stack = new QGridLayout(frame);
    stack->setContentsMargins(4, 4, 4, 4);
    auto* logo = new QLabel;
    logo->setObjectName("LogoPreview");
    logo->setAlignment(Qt::AlignCenter);
    QLabel* none = W::Text(QString::fromUtf8("fără siglă"), 12, 0, W::Medium());
    none->setAlignment(Qt::AlignCenter);
    // Both labels share one cell, so the text stands exactly where the picture would. FollowLogo
    // shows one of them at a time.
    stack->addWidget(logo, 0, 0);
    stack->addWidget(none, 0, 0);
    return {frame, logo, none};
}

//! The frame and the remove button follow the view model's logo.
void FollowLogo(Vm* vm, const LogoFrame& shown, QPushButton* remove) {
    // Copies the pointers out of the struct. The struct is a local of LogoSection and is gone by
    // the time a later signal runs this lambda.
    const auto show_logo = [vm, logo = shown.logo, none = shown.none, remove] {
        QPixmap pixmap;
        const auto png = vm->LogoPng();
        if (png && pixmap.loadFromData(reinterpret_cast<const uchar*>(png->data()), static_cast<uint>(png->size()))) {
            // Fits the picture inside the box without distorting it: 400 by 160 is scaled by 0.35,
            // the smaller of 152/400 and 56/160, to 140 by 56. A picture smaller than the box is
            // enlarged the same way.
            logo->setPixmap(pixmap.scaled(QSize(152, 56), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        } else {
            // With no bytes, or bytes that do not decode, the label is emptied. Otherwise it would
            // keep the previous picture.
            logo->setPixmap({});
        }
        // Visibility goes by HasLogo and not by the decoding above, so the picture, the text and
        // the remove button change together.
        W::Show(logo, vm->HasLogo());
        W::Show(none, !vm->HasLogo());
        W::Show(remove, vm->HasLogo());
    };
    // The signal only tells of later changes, so the state at opening has to be drawn once by
    // hand.
    show_logo();
    // With the label as context, the connection ends when the label is destroyed, even if the view
    // model lives on.
    QObject::connect(vm, &Vm::PropertyChanged, shown.logo, [show_logo](const QString& name) {
        // Several of these names may come from one change. Drawing again is then just a repeat,
        // because show_logo reads everything afresh.
        if (name == QLatin1String("HasLogo") || name == QLatin1String("LogoPreview") ||
            name == QLatin1String("AcctLogoDataUri"))
            show_logo();
    });
}

QVBoxLayout* LogoSection(Vm* vm) {
    const LogoFrame shown = MakeLogoFrame();
    QPushButton* import = W::CommandButton("Alege imagine...", vm->ImportLogoCommand(), 140, 34);
    QPushButton* remove = W::CommandButton(QString::fromUtf8("Elimină sigla"), vm->RemoveLogoCommand(), 110, 34);
    // Needs the remove button to exist already, since its visibility follows the logo too.
    FollowLogo(vm, shown, remove);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(shown.frame);
    row->addWidget(import, 0, Qt::AlignVCenter);
    row->addWidget(remove, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The frame and buttons form a layout, not a widget, so they are added after Section has made
    // the label, followed by the hint and the error line.
    QVBoxLayout* section = W::Section(QString::fromUtf8("Siglă:"), {});
    section->addLayout(row);
    section->addWidget(
        W::Hint(QString::fromUtf8("PNG sau JPG. Imaginea se micșorează automat (cel mult 160 px înălțime).")));
    section->addWidget(W::BindLabel(
        W::WarningText({}), vm, {"LogoError"}, [vm] { return vm->LogoError(); }, true));
    return section;
}

// ---- The brand colours -----------------------------------------------------------------------------

QLabel* ColourWarning() {
    QLabel* warning = W::Text(QString::fromUtf8("⚠  Format #rrggbb"), 12, 0, W::Warning());
    // Its place is kept while hidden, so the boxes do not jump when it shows.
    QSizePolicy keep = warning->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    // sizePolicy() returned a copy, so the change counts only once it is set back.
    warning->setSizePolicy(keep);
    return warning;
}

//! The box, the swatch and the warning follow the view model's colour.
void FollowColour(Vm* vm, const BrandColour& colour, QLineEdit* edit, QFrame* swatch, QLabel* warning) {
    // Takes the colour by value, so the lambda carries its own member pointers and does not lean
    // on the caller's reference.
    const auto refresh = [vm, edit, swatch, warning, colour] {
        const QString text = W::Q((vm->*colour.get)());
        // While the user types, the change comes back here with the text already in the box. An
        // unconditional setText would then throw the caret to the end on each key, for instance
        // when correcting the second digit of #1d4773.
        if (edit->text() != text) edit->setText(text);
        swatch->setStyleSheet(QString("QFrame#Swatch { background: %1; border: 1px solid %2; border-radius: 4px; }")
                                  .arg(W::Q((vm->*colour.swatch)()), W::Border()));
        W::Show(warning, (vm->*colour.invalid)());
    };
    refresh();
    // Only the text's own property is listened for, so the swatch and the validity have to be up
    // to date when the view model raises that name.
    QObject::connect(vm, &Vm::PropertyChanged, edit, [refresh, property = colour.property](const QString& name) {
        if (name == QLatin1String(property)) refresh();
    });
}

QWidget* ColourSection(Vm* vm, const BrandColour& colour) {
    auto* swatch = new QFrame;
    swatch->setFixedSize(34, 34);
    swatch->setObjectName("Swatch");
    QLineEdit* edit = W::TextBox(colour.standard, 34);
    edit->setFixedWidth(110);
    edit->setText(W::Q((vm->*colour.get)()));
    // textEdited fires for the user's edits and not for setText, so the text that FollowColour
    // writes does not run back into the setter.
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [vm, set = colour.set](const QString& text) { (vm->*set)(text.toStdString()); });
    QLabel* warning = ColourWarning();
    FollowColour(vm, colour, edit, swatch, warning);
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(8);
    boxes->addWidget(swatch);
    boxes->addWidget(edit);
    boxes->addStretch(1);
    QVBoxLayout* section = W::Section(QString::fromUtf8(colour.label), {});
    section->addLayout(boxes);
    section->addWidget(warning);
    return W::Holder(section);
}

QHBoxLayout* ColourRow(Vm* vm) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // Equal stretch gives each colour the same share of the row, whatever the length of its label.
    for (const BrandColour& colour : kBrandColours) row->addWidget(ColourSection(vm, colour), 1);
    return row;
}

//! The branding of the extended financial synthesis: the logo and the colours.
QFrame* BrandingBlock(Vm* vm) {
    QVBoxLayout* brand = nullptr;
    // Block fills in brand, which is null until then, so it has to run before the first widget is
    // added.
    QFrame* block = W::Block(brand, 12);
    brand->addWidget(W::Heading(QString::fromUtf8("Identitate vizuală — Sinteza Financiară Extinsă")));
    brand->addWidget(W::Hint(QString::fromUtf8(
        "Sigla și culorile cabinetului, tipărite pe «Sinteza Financiară Extinsă» în locul mențiunii „Generat cu "
        "Tallyvane”. Celelalte rapoarte nu se schimbă. Câmpurile goale păstrează culorile standard.")));
    brand->addLayout(LogoSection(vm));
    brand->addLayout(ColourRow(vm));
    QPushButton* standard = W::CommandButton("Culori standard", vm->ResetBrandColoursCommand(), 130, 34);
    QLabel* fixed = W::Hint(QString::fromUtf8("Verde și roșu (plus / minus) rămân fixe: au înțeles pe pagină."));
    brand->addLayout(W::Row(8, {{standard}, {fixed, -1}}));
    return block;
}

//! The privacy text: a paragraph each, its opening words in bold.
constexpr std::pair<const char*, const char*> kPrivacyParagraphs[] = {
    {"Ce NU trimitem niciodată către noi:",
     " datele contabile ale firmelor — denumiri, CUI-uri, sume sau angajați. Rapoartele se generează local, pe "
     "calculatorul dumneavoastră."},
    {"Trimiterea pe e-mail:",
     " dacă o folosiți (Setări › E-mail), rapoartele pleacă din contul de e-mail al cabinetului, prin serverul "
     "configurat de dumneavoastră, direct la destinatarii aleși de dumneavoastră — nu trec prin serverele noastre. "
     "Parola contului de e-mail este criptată pe acest calculator și nu ne este transmisă; orice cont de "
     "utilizator de "
     "pe el poate trimite și, tehnic, o poate citi. Pe un server cu mai mulți utilizatori, folosiți un cont de "
     "e-mail dedicat trimiterii."},
    {"Ce trimitem:",
     " cum folosiți aplicația — de exemplu ce rapoarte generați, pentru câte firme, cât durează o rulare, dacă un "
     "raport a eșuat (doar motivul, dintr-o listă fixă, niciodată textul erorii), dacă ați testat sau folosit "
     "trimiterea pe e-mail și câte mesaje au plecat sau au eșuat (tot doar motivul, dintr-o listă fixă — niciodată "
     "adrese, destinatari sau conținut), versiunea aplicației și a sistemului de operare. Adresa IP nu se "
     "păstrează "
     "și nu se deduce din ea nicio localizare — nici țară, nici localitate, nici coordonate."},
    {"Legătura cu descărcarea:",
     " dacă fișierul de instalare a purtat în nume un cod aleatoriu, aplicația îl trimite o singură dată, numai la "
     "prima pornire pe acest calculator, ca să știm din ce campanie a venit. Evenimentele poartă și un "
     "identificator al calculatorului: datele nu sunt anonime, ci pseudonimizate."},
    {"Debifați caseta de mai jos:",
     " se aplică imediat — din acel moment nu se mai înregistrează și nu se mai trimite nimic."},
};

QLabel* PrivacyText() {
    QString rich;
    for (const auto& [bold, normal] : kPrivacyParagraphs) {
        if (!rich.isEmpty()) rich += "<br><br>";
        // Both parts are escaped before the tags go around them, so a character such as & or < in
        // a text shows as itself. A search in the label's text has to escape its words too.
        rich += "<b>" + QString::fromUtf8(bold).toHtmlEscaped() + "</b>" + QString::fromUtf8(normal).toHtmlEscaped();
    }
    QLabel* explanation = W::Text({}, 0, 0, W::Medium(), true);
    explanation->setObjectName("PrivacyText");
    // Set explicitly, so Qt does not have to guess from the content whether the text is markup.
    explanation->setTextFormat(Qt::RichText);
    explanation->setText(rich);
    return explanation;
}

}  // namespace

QWidget* SettingsWindow::BuildOfficeTab() {
    QVBoxLayout* column = nullptr;
    // Page fills in column, which is null until then, so nothing can be added before this call.
    QWidget* page = Page(column, 14);
    // The bindings made below keep this raw pointer, so the view model has to live for as long as
    // the page's widgets can send edits.
    Vm* vm = view_model_;
    AddOfficeDetails(column, vm);
    column->addLayout(SignatorySection(vm));
    column->addWidget(BrandingBlock(vm));
    // Takes up the spare height, so the sections stay together at the top.
    column->addStretch(1);
    return page;
}

QWidget* SettingsWindow::BuildPrivacyTab() {
    QVBoxLayout* column = nullptr;
    QWidget* page = Page(column, 14);
    Vm* vm = view_model_;
    column->addWidget(W::Heading("Statistici de utilizare", 700));
    column->addWidget(PrivacyText());
    // The text above promises that clearing this tick works at once, so the setter has to keep to
    // that and not wait for the window to be saved.
    column->addWidget(W::Check(vm, "Trimite statistici de utilizare", "AnalyticsEnabled", &Vm::AnalyticsEnabled,
                               &Vm::SetAnalyticsEnabled));
    // The left alignment keeps the button at its own width. Without it the column would stretch it
    // across the page.
    column->addWidget(W::CommandButton(QString::fromUtf8("Deschide Politica de confidențialitate"),
                                       vm->OpenPrivacyPolicyCommand(), 0, 34),
                      0, Qt::AlignLeft);
    column->addStretch(1);
    return page;
}

}  // namespace tallyvane::ui
