#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "ui/settings/settings_widgets.h"
#include "ui/settings/settings_window.h"

namespace tallyvane::ui {

namespace {

using W = SettingsWidgets;
using Vm = SettingsWindowViewModel;

//! A section with a text box of one office field.
QVBoxLayout* Field(Vm* vm, const char* label, const char* property, std::function<std::string()> get,
                   std::function<void(std::string)> set) {
    return W::Section(QString::fromUtf8(label),
                      {W::BindText(W::TextBox(), vm, property, std::move(get), std::move(set))});
}

QWidget* Pair(QLayout* left, QLayout* right) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(W::Holder(left), 1);
    row->addWidget(W::Holder(right), 1);
    return W::Holder(row);
}

}  // namespace

QWidget* SettingsWindow::BuildOfficeTab() {
    QVBoxLayout* column = nullptr;
    QWidget* page = Page(column, 14);
    Vm* vm = view_model_;

    column->addWidget(W::Text(QString::fromUtf8("Datele firmei de contabilitate, afișate în subsolul fiecărui raport "
                                                "(aliniat stânga). Lăsați gol pentru a afișa doar numărul paginii."),
                              0, 0, W::Medium(), true));
    column->addLayout(Field(
        vm, "Denumire:", "AcctName", [vm] { return vm->AcctName(); },
        [vm](std::string v) { vm->SetAcctName(std::move(v)); }));
    column->addWidget(
        Pair(Field(
                 vm, "CIF:", "AcctCif", [vm] { return vm->AcctCif(); },
                 [vm](std::string v) { vm->SetAcctCif(std::move(v)); }),
             Field(
                 vm, "Nr. Reg. Comerțului:", "AcctRegistryNumber", [vm] { return vm->AcctRegistryNumber(); },
                 [vm](std::string v) { vm->SetAcctRegistryNumber(std::move(v)); })));
    column->addLayout(Field(
        vm, "Adresă:", "AcctAddress", [vm] { return vm->AcctAddress(); },
        [vm](std::string v) { vm->SetAcctAddress(std::move(v)); }));
    column->addWidget(Pair(Field(
                               vm, "Telefon:", "AcctPhone", [vm] { return vm->AcctPhone(); },
                               [vm](std::string v) { vm->SetAcctPhone(std::move(v)); }),
                           Field(
                               vm, "Email:", "AcctEmail", [vm] { return vm->AcctEmail(); },
                               [vm](std::string v) { vm->SetAcctEmail(std::move(v)); })));

    // The signatory.
    QLabel* missing = W::WarningText(QString::fromUtf8(
        "⚠  Necompletat. Dacă nici operatorul din Saga nu are un nume configurat, rapoartele vor tipări acest rând gol "
        "(punctat), pentru semnătură de mână."));
    missing->setObjectName("AccountantMissing");
    W::BindVisible(missing, vm, {"IsAccountantNameMissing"}, [vm] { return vm->IsAccountantNameMissing(); });
    column->addLayout(W::Section(
        QString::fromUtf8("Contabil / Întocmit (semnătură rapoarte):"),
        {W::BindText(
             W::TextBox(), vm, "AcctAccountantName", [vm] { return vm->AcctAccountantName(); },
             [vm](std::string v) { vm->SetAcctAccountantName(std::move(v)); }),
         W::Hint(QString::fromUtf8("Numele afișat la „Întocmit (financiar-contabil)” pe balanțe, jurnale, registre și "
                                   "statele de plată — peste tot unde firma nu are o semnătură configurată în Saga.")),
         W::BindCheck(
             new QCheckBox(
                 QString::fromUtf8("Folosește această semnătură pentru toate firmele (ignoră semnăturile din Saga)")),
             vm, "AcctAccountantOverrides", [vm] { return vm->AcctAccountantOverrides(); },
             [vm](bool on) { vm->SetAcctAccountantOverrides(on); }),
         W::Hint(QString::fromUtf8(
             "Bifat, numele de mai sus înlocuiește semnătura configurată în Saga pentru fiecare firmă. Lăsați "
             "nebifat dacă doriți ca fiecare firmă să își păstreze semnatarul propriu.")),
         missing}));

    // The branding of the extended financial synthesis.
    QVBoxLayout* brand = nullptr;
    QFrame* block = W::Block(brand, 12);
    brand->addWidget(W::Heading(QString::fromUtf8("Identitate vizuală — Sinteza Financiară Extinsă")));
    brand->addWidget(W::Hint(QString::fromUtf8(
        "Sigla și culorile cabinetului, tipărite pe «Sinteza Financiară Extinsă» în locul mențiunii „Generat cu "
        "Tallyvane”. Celelalte rapoarte nu se schimbă. Câmpurile goale păstrează culorile standard.")));

    auto* frame = new QFrame;
    frame->setObjectName("LogoFrame");
    frame->setFixedSize(160, 64);
    frame->setStyleSheet(QString("QFrame#LogoFrame { background: #FFFFFF; border: 1px solid %1; }").arg(W::Border()));
    auto* frame_stack = new QGridLayout(frame);
    frame_stack->setContentsMargins(4, 4, 4, 4);
    auto* logo = new QLabel;
    logo->setObjectName("LogoPreview");
    logo->setAlignment(Qt::AlignCenter);
    QLabel* no_logo = W::Text(QString::fromUtf8("fără siglă"), 12, 0, W::Medium());
    no_logo->setAlignment(Qt::AlignCenter);
    frame_stack->addWidget(logo, 0, 0);
    frame_stack->addWidget(no_logo, 0, 0);
    QPushButton* import_logo = W::Button("Alege imagine...", 140, 34);
    W::BindCommand(import_logo, vm->ImportLogoCommand());
    QPushButton* remove_logo = W::Button(QString::fromUtf8("Elimină sigla"), 110, 34);
    W::BindCommand(remove_logo, vm->RemoveLogoCommand());
    const auto show_logo = [vm, logo, no_logo, remove_logo] {
        QPixmap pixmap;
        const auto png = vm->LogoPng();
        if (png && pixmap.loadFromData(reinterpret_cast<const uchar*>(png->data()), static_cast<uint>(png->size()))) {
            logo->setPixmap(pixmap.scaled(QSize(152, 56), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        } else {
            logo->setPixmap({});
        }
        W::Show(logo, vm->HasLogo());
        W::Show(no_logo, !vm->HasLogo());
        W::Show(remove_logo, vm->HasLogo());
    };
    show_logo();
    QObject::connect(vm, &Vm::PropertyChanged, logo, [show_logo](const QString& name) {
        if (name == QLatin1String("HasLogo") || name == QLatin1String("LogoPreview") ||
            name == QLatin1String("AcctLogoDataUri"))
            show_logo();
    });
    auto* logo_row = new QHBoxLayout;
    logo_row->setSpacing(12);
    logo_row->addWidget(frame);
    logo_row->addWidget(import_logo, 0, Qt::AlignVCenter);
    logo_row->addWidget(remove_logo, 0, Qt::AlignVCenter);
    logo_row->addStretch(1);
    QVBoxLayout* logo_section = W::Section(QString::fromUtf8("Siglă:"), {});
    logo_section->addLayout(logo_row);
    logo_section->addWidget(
        W::Hint(QString::fromUtf8("PNG sau JPG. Imaginea se micșorează automat (cel mult 160 px înălțime).")));
    logo_section->addWidget(W::BindLabel(
        W::WarningText({}), vm, {"LogoError"}, [vm] { return vm->LogoError(); }, true));
    brand->addLayout(logo_section);

    struct Colour {
        const char* label;
        const char* property;
        const char* standard;
        std::function<std::string()> get;
        std::function<void(std::string)> set;
        std::function<std::string()> swatch;
        std::function<bool()> invalid;
    };
    const std::vector<Colour> colours{
        {"Culoare principală:", "Accent", "#1d4773", [vm] { return vm->AcctAccentColor(); },
         [vm](std::string v) { vm->SetAcctAccentColor(std::move(v)); }, [vm] { return vm->AccentSwatch(); },
         [vm] { return vm->IsAccentInvalid(); }},
        {"Culoare text:", "Ink", "#16263f", [vm] { return vm->AcctInkColor(); },
         [vm](std::string v) { vm->SetAcctInkColor(std::move(v)); }, [vm] { return vm->InkSwatch(); },
         [vm] { return vm->IsInkInvalid(); }},
        {"Culoare de evidențiere:", "Highlight", "#c69749", [vm] { return vm->AcctHighlightColor(); },
         [vm](std::string v) { vm->SetAcctHighlightColor(std::move(v)); }, [vm] { return vm->HighlightSwatch(); },
         [vm] { return vm->IsHighlightInvalid(); }},
    };
    auto* colour_row = new QHBoxLayout;
    colour_row->setSpacing(12);
    for (const Colour& colour : colours) {
        const std::string property = std::string("Acct") + colour.property + "Color";
        auto* swatch = new QFrame;
        swatch->setFixedSize(34, 34);
        swatch->setObjectName("Swatch");
        QLineEdit* edit = W::TextBox(colour.standard, 34);
        edit->setFixedWidth(110);
        edit->setText(W::Q(colour.get()));
        QObject::connect(edit, &QLineEdit::textEdited, edit,
                         [set = colour.set](const QString& text) { set(text.toStdString()); });
        QLabel* warning = W::Text(QString::fromUtf8("⚠  Format #rrggbb"), 12, 0, W::Warning());
        // Its place is kept while hidden, so the boxes do not jump when it shows.
        QSizePolicy keep = warning->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        warning->setSizePolicy(keep);
        const auto refresh = [edit, swatch, warning, colour] {
            if (edit->text() != W::Q(colour.get())) edit->setText(W::Q(colour.get()));
            swatch->setStyleSheet(QString("QFrame#Swatch { background: %1; border: 1px solid %2; border-radius: 4px; }")
                                      .arg(W::Q(colour.swatch()), W::Border()));
            W::Show(warning, colour.invalid());
        };
        refresh();
        QObject::connect(vm, &Vm::PropertyChanged, edit, [refresh, property](const QString& name) {
            if (name.toStdString() == property) refresh();
        });
        auto* boxes = new QHBoxLayout;
        boxes->setSpacing(8);
        boxes->addWidget(swatch);
        boxes->addWidget(edit);
        boxes->addStretch(1);
        QVBoxLayout* section = W::Section(QString::fromUtf8(colour.label), {});
        section->addLayout(boxes);
        section->addWidget(warning);
        colour_row->addWidget(W::Holder(section), 1);
    }
    brand->addLayout(colour_row);
    QPushButton* standard = W::Button("Culori standard", 130, 34);
    W::BindCommand(standard, vm->ResetBrandColoursCommand());
    QLabel* fixed = W::Hint(QString::fromUtf8("Verde și roșu (plus / minus) rămân fixe: au înțeles pe pagină."));
    brand->addLayout(W::Row(8, {{standard}, {fixed, -1}}));
    column->addWidget(block);
    column->addStretch(1);
    return page;
}

QWidget* SettingsWindow::BuildPrivacyTab() {
    QVBoxLayout* column = nullptr;
    QWidget* page = Page(column, 14);
    Vm* vm = view_model_;
    column->addWidget(W::Heading("Statistici de utilizare", 700));

    const std::vector<std::pair<const char*, const char*>> paragraphs{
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
    QString rich;
    for (const auto& [bold, normal] : paragraphs) {
        if (!rich.isEmpty()) rich += "<br><br>";
        rich += "<b>" + QString::fromUtf8(bold).toHtmlEscaped() + "</b>" + QString::fromUtf8(normal).toHtmlEscaped();
    }
    QLabel* explanation = W::Text({}, 0, 0, W::Medium(), true);
    explanation->setObjectName("PrivacyText");
    explanation->setTextFormat(Qt::RichText);
    explanation->setText(rich);
    column->addWidget(explanation);

    column->addWidget(W::BindCheck(
        new QCheckBox("Trimite statistici de utilizare"), vm, "AnalyticsEnabled",
        [vm] { return vm->AnalyticsEnabled(); }, [vm](bool on) { vm->SetAnalyticsEnabled(on); }));
    QPushButton* policy = W::Button(QString::fromUtf8("Deschide Politica de confidențialitate"), 0, 34);
    W::BindCommand(policy, vm->OpenPrivacyPolicyCommand());
    column->addWidget(policy, 0, Qt::AlignLeft);
    column->addStretch(1);
    return page;
}

}  // namespace tallyvane::ui
