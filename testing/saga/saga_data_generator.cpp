#include "testing/saga/saga_data_generator.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "testing/saga/fixture_random.h"
#include "testing/saga/operations_data_generator.h"
#include "testing/saga/saga_company_email.h"
#include "testing/saga/saga_d112_generator.h"
#include "testing/saga/saga_payroll_generator.h"
#include "testing/saga/saga_stock_generator.h"

namespace tallyvane::testing {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month;
using std::chrono::year_month_day;

// The texts use today's Romanian spelling (ș and ț with a comma below); the
// builder folds them to what the columns can hold.

struct County {
    std::string_view name;
    std::string_view registry_code;  //!< the county's number in trade-registry numbers
    std::string_view phone_prefix;
    std::array<std::string_view, 2> localities;
};

constexpr County kCounties[] = {
    {"București", "40", "021", {"București", "București"}},
    {"Ilfov", "23", "021", {"Voluntari", "Otopeni"}},
    {"Cluj", "12", "0264", {"Cluj-Napoca", "Turda"}},
    {"Timiș", "35", "0256", {"Timișoara", "Lugoj"}},
    {"Iași", "22", "0232", {"Iași", "Pașcani"}},
    {"Constanța", "13", "0241", {"Constanța", "Mangalia"}},
    {"Brașov", "08", "0268", {"Brașov", "Făgăraș"}},
    {"Bihor", "05", "0259", {"Oradea", "Salonta"}},
    {"Prahova", "29", "0244", {"Ploiești", "Câmpina"}},
    {"Sibiu", "32", "0269", {"Sibiu", "Mediaș"}},
    {"Mureș", "26", "0265", {"Târgu Mureș", "Sighișoara"}},
    {"Argeș", "03", "0248", {"Pitești", "Curtea de Argeș"}},
    {"Bacău", "04", "0234", {"Bacău", "Onești"}},
    {"Galați", "17", "0236", {"Galați", "Tecuci"}},
    {"Suceava", "33", "0230", {"Suceava", "Fălticeni"}},
    {"Dâmbovița", "15", "0245", {"Târgoviște", "Moreni"}},
    {"Maramureș", "24", "0262", {"Baia Mare", "Sighetu Marmației"}},
    {"Neamț", "27", "0233", {"Piatra Neamț", "Târgu Neamț"}},
    {"Vâlcea", "38", "0250", {"Râmnicu Vâlcea", "Drăgășani"}},
    {"Bistrița-Năsăud", "06", "0263", {"Bistrița", "Năsăud"}},
};

constexpr std::string_view kFamilyNames[] = {
    "Popescu", "Ionescu",  "Popa",       "Stan",     "Dumitru", "Stoica",     "Gheorghe", "Matei",    "Ciobanu",
    "Rusu",    "Munteanu", "Constantin", "Moldovan", "Lungu",   "Ștefănescu", "Țurcanu",  "Răducanu", "Bălan",
    "Mureșan", "Drăgan",   "Tănase",     "Șerban",   "Nistor",  "Cârstea",    "Țăranu",   "Vlădescu",
};
constexpr std::string_view kGivenNames[] = {
    "Ion",      "Maria",  "Andrei", "Elena",  "Mihai", "Ioana",  "Alexandru", "Ana",   "Gheorghe", "Cristina", "Ștefan",
    "Mădălina", "Vasile", "Raluca", "Bogdan", "Irina", "Răzvan", "Oana",      "Tudor", "Cătălina", "Florin",   "Corina",
};
constexpr std::string_view kPlaces[] = {
    "Carpați",     "Bucegi",    "Someș",    "Mureș",   "Dunărea",      "Ceahlău",    "Retezat", "Făgăraș",
    "Țara Bârsei", "Siret",     "Bistrița", "Măgura",  "Stejarul",     "Izvorul",    "Albina",  "Șoimul",
    "Bănățeana",   "Ardeleana", "Dobrogea", "Vrancea", "Câmpia Verde", "Lacul Roșu", "Poiana",  "Țibleș",
};
constexpr std::string_view kTrades[] = {
    "Construcții", "Transport", "Distribuție",       "Comerț",    "Consultanță",  "Panificație",
    "Mobilă",      "Agro",      "Instalații",        "Turism",    "Imobiliare",   "Tâmplărie",
    "Software",    "Textile",   "Prestări Servicii", "Logistică", "Auto Service", "Legume și Fructe",
    "Țesături",
};
constexpr std::string_view kStreets[] = {
    "Str. Mihai Eminescu",
    "Bd. Unirii",
    "Str. Ștefan cel Mare",
    "Calea Victoriei",
    "Str. Avram Iancu",
    "Str. Tudor Vladimirescu",
    "Aleea Trandafirilor",
    "Str. Republicii",
    "Bd. Independenței",
    "Str. Gheorghe Doja",
    "Șos. Pantelimon",
    "Str. Mărășești",
    "Str. Horea",
    "Calea Moșilor",
    "Str. Țebei",
    "Str. Câmpului",
    // Typed without the street's kind, as Saga keeps whatever the user wrote.
    "Memorandumului",
    "Mihai Viteazu",
    "Libertății",
};
constexpr std::string_view kSoleTraderKinds[] = {"PFA", "Întreprindere Individuală", "II"};
constexpr std::string_view kReportCodes[] = {"BAL", "REG", "CASA", "JCUMP", "JVANZ", "NIR", "BC", "STAT_"};

//! What the office buys for a firm: the expense or stock account and how much
//! an invoice is for, in lei.
struct PurchaseKind {
    std::string_view account;
    std::string_view what;
    int min_lei, max_lei;
};
constexpr PurchaseKind kPurchaseKinds[] = {
    {"371", "Marfă", 300, 25000},
    {"6022", "Combustibil", 100, 1500},
    {"605", "Energie electrică", 200, 3000},
    {"612", "Chirie", 800, 6000},
    {"626", "Servicii telecomunicații", 50, 400},
    {"628", "Servicii prestate de terți", 150, 8000},
    {"6028", "Materiale consumabile", 50, 1200},
};

template <class T, std::size_t N>
const T& Pick(FixtureRandom& random, const T (&items)[N]) {
    return random.Pick(std::span<const T>(items, N));
}

std::string Digits(FixtureRandom& random, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random.Between(i == 0 ? 1 : 0, 9));
    return text;
}

std::string Code(int number, int width) {
    std::string text = std::to_string(number);
    return std::string(static_cast<std::size_t>(std::max<int>(0, width - static_cast<int>(text.size()))), '0') + text;
}

std::string MakeCif(FixtureRandom& random) {
    std::string digits = Digits(random, static_cast<int>(random.Between(6, 8)));
    return digits + static_cast<char>('0' + CifControlDigit(digits));
}

year_month_day Day(year_month month, int day) {
    const auto last = static_cast<unsigned>(year_month_day{month / std::chrono::last}.day());
    return year_month_day{month / std::chrono::day{std::min(static_cast<unsigned>(day), last)}};
}

year_month_day EndOf(year_month month) { return year_month_day{month / std::chrono::last}; }

//! Romania's standard VAT rate, in percent, on a date.
int VatRate(year_month_day date) {
    using std::chrono::year;
    if (date < year{2016} / 1 / 1) return 24;
    if (date < year{2017} / 1 / 1) return 20;
    if (date < year{2025} / 8 / 1) return 19;
    return 21;
}

Bani Percent(Bani base, int percent) { return (base * percent + 50) / 100; }

std::string Clip(std::string text, std::size_t chars) {
    // Cuts on a character boundary, counting UTF-8 lead bytes.
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == chars) return text.substr(0, i);
    }
    return text;
}

//! The standard accounts every double-entry firm's chart holds, with the
//! function letter Saga gives them.
struct ChartEntry {
    std::string_view code, name, type;
};
constexpr ChartEntry kChart[] = {
    {"1012", "Capital subscris vărsat", "P"},
    {"117", "Rezultatul reportat", "B"},
    {"121", "Profit sau pierdere", "B"},
    {"2131", "Echipamente tehnologice (mașini, utilaje și instalații de lucru)", "A"},
    {"2813", "Amortizarea instalațiilor și mijloacelor de transport", "P"},
    {"371", "Mărfuri", "A"},
    {"401", "Furnizori", "P"},
    {"403", "Efecte de plătit", "P"},
    {"404", "Furnizori de imobilizări", "P"},
    {"4111", "Clienți", "A"},
    {"421", "Personal - salarii datorate", "P"},
    {"4315", "Contribuția de asigurări sociale", "P"},
    {"4316", "Contribuția de asigurări sociale de sănătate", "P"},
    {"4423", "TVA de plată", "P"},
    {"4424", "TVA de recuperat", "A"},
    {"4426", "TVA deductibilă", "A"},
    {"4427", "TVA colectată", "P"},
    {"4411", "Impozitul pe profit", "P"},
    {"4418", "Impozitul pe venit", "P"},
    {"444", "Impozitul pe venituri de natura salariilor", "P"},
    {"461", "Debitori diverși", "A"},
    {"462", "Creditori diverși", "P"},
    {"471", "Cheltuieli înregistrate în avans", "A"},
    {"472", "Venituri înregistrate în avans", "P"},
    {"473", "Decontări din operații în curs de clarificare", "B"},
    {"5121", "Conturi la bănci în lei", "A"},
    {"5124", "Conturi la bănci în valută", "A"},
    {"5311", "Casa în lei", "A"},
    {"6022", "Cheltuieli privind combustibilii", "A"},
    {"6028", "Cheltuieli privind alte materiale consumabile", "A"},
    {"607", "Cheltuieli privind mărfurile", "A"},
    {"605", "Cheltuieli privind utilitățile", "A"},
    {"612", "Cheltuieli cu redevențele, locațiile de gestiune și chiriile", "A"},
    {"613", "Cheltuieli cu primele de asigurare", "A"},
    {"626", "Cheltuieli poștale și taxe de telecomunicații", "A"},
    {"627", "Cheltuieli cu serviciile bancare și asimilate", "A"},
    {"628", "Alte cheltuieli cu serviciile executate de terți", "A"},
    {"641", "Cheltuieli cu salariile personalului", "A"},
    {"665", "Cheltuieli din diferențe de curs valutar", "A"},
    {"691", "Cheltuieli cu impozitul pe profit", "A"},
    {"698", "Cheltuieli cu impozitul pe venit și cu alte impozite care nu apar în elementele de mai sus", "A"},
    {"6811", "Cheltuieli de exploatare privind amortizarea imobilizărilor", "A"},
    {"704", "Venituri din servicii prestate", "P"},
    {"706", "Venituri din redevențe, locații de gestiune și chirii", "P"},
    {"707", "Venituri din vânzarea mărfurilor", "P"},
    {"765", "Venituri din diferențe de curs valutar", "P"},
    {"8035", "Stocuri de natura obiectelor de inventar date în folosință", "A"},
    {"891", "Bilanț de deschidere", "B"},
};

//! Accounts only some firms' books name (a global-value shop's markup and
//! VAT, dividends and their tax): a chart lists them when its books do.
constexpr ChartEntry kFurtherAccounts[] = {
    {"378", "Diferențe de preț la mărfuri", "B"},
    {"4428", "TVA neexigibilă", "B"},
    {"446", "Alte impozite, taxe și vărsăminte asimilate", "P"},
    {"457", "Dividende de plată", "P"},
    {"463", "Creanțe reprezentând dividende repartizate în cursul exercițiului financiar", "A"},
};

const ChartEntry* FindChartEntry(std::string_view code) {
    for (const ChartEntry& entry : kChart) {
        if (entry.code == code) return &entry;
    }
    for (const ChartEntry& entry : kFurtherAccounts) {
        if (entry.code == code) return &entry;
    }
    return nullptr;
}

constexpr std::string_view kAssetNames[] = {
    "Autoutilitară", "Strung CNC", "Server", "Linie de ambalare", "Stivuitor", "Cuptor industrial", "Compresor",
};

//! The euro's rate in lei on a date, in ten-thousandths: 4.9000 to 4.9599,
//! moving from day to day without a random draw.
Rate4 RateOn(year_month_day date) {
    const auto day = sys_days{date}.time_since_epoch().count();
    return 49000 + (day * 37 % 600 + 600) % 600;
}

//! Euro cents at a rate, in bani, halves away from zero.
Bani ToLei(Bani cents, Rate4 rate) {
    const Bani scaled = cents * rate;
    return (scaled + (scaled >= 0 ? 5000 : -5000)) / 10000;
}

//! Mixed into a firm's seed for its VAT stream.
constexpr std::uint64_t kVatStream = 0x5641545f4a524e4cULL;
//! Mixed into a firm's seed for its tax-regime stream.
constexpr std::uint64_t kTaxStream = 0x5441585f52454749ULL;
//! The stream of the modification log and the partners missing from the lists.
constexpr std::uint64_t kOperationsStream = 0x4f50455241544f52ULL;
//! Mixed into a firm's seed for the address of its company record.
constexpr std::uint64_t kEmailStream = 0x454d41494c5f534fULL;
//! Mixed into a firm's seed for its payroll stream.
constexpr std::uint64_t kPayrollStream = 0x5041595f524f4c4cULL;
//! Mixed into a firm's seed for its stock books' stream.
constexpr std::uint64_t kStockStream = 0x53544f434b5f4d56ULL;

//! Main activities of the firms (SOCIET.COD_CAEN); 6201 and 5610 are among
//! those whose micro-enterprises paid 3% in 2024 and 2025.
constexpr std::string_view kCaenCodes[] = {"4719", "6201", "4941", "7022", "5610", "4321", "4690", "7112"};

//! How a double-entry firm pays its income tax.
enum class TaxKind {
    Micro,             //!< the micro-enterprise tax on its revenue, every quarter
    ProfitTax,         //!< the profit tax
    MovedToProfitTax,  //!< a micro-enterprise until 30 June of the books' year, then profit tax (D700)
};

//! An invoice not yet settled in full, and its date: no payment settles it
//! before. Currency purchases are kept in euro cents, with the lei they were
//! booked at.
struct OpenInvoice {
    enum Kind { Lei, Associated, Currency };
    Kind kind = Lei;
    int id = 0;
    year_month_day date;
    Bani remaining = 0;
    Bani booked = 0;
};

//! An export invoice not yet collected: its client, date, euro cents and booked lei.
struct OpenExport {
    std::size_t client = 0;
    int id = 0;
    year_month_day date;
    Bani value = 0;
    Bani booked = 0;
};

//! A fixed asset in use and its monthly straight-line depreciation.
struct HeldAsset {
    SagaFixedAsset asset;
    Bani monthly = 0;
};

class FirmGenerator {
public:
    FirmGenerator(const SagaFixtureOptions& options, std::uint64_t seed, std::string accountant,
                  std::set<std::string>& used_names)
        : options_(options),
          random_(seed),
          vat_random_(seed ^ kVatStream),
          tax_random_(seed ^ kTaxStream),
          email_random_(seed ^ kEmailStream),
          stock_seed_(seed ^ kStockStream),
          accountant_(std::move(accountant)),
          used_names_(used_names) {}

    SagaFirm Make(int id, bool blocked) {
        SagaFirm firm;
        firm.id = id;
        firm.code = Code(id, 4);
        firm.blocked = blocked;
        MakeIdentity(firm);
        firm.company.email = DrawCompanyEmail(email_random_, firm, accountant_);
        MakeSignatures(firm);
        MakeVatRegime(firm);
        MakeTaxRegime(firm);
        MakeBooks(firm);
        FileUnderOperationTypes(firm);
        stock_->Finish();
        return firm;
    }

private:
    void MakeIdentity(SagaFirm& firm) {
        const County& county = Pick(random_, kCounties);
        const bool single_entry = options_.product == FixtureProduct::PartidaSimpla;
        const bool association = single_entry && random_.Chance(20);
        const bool sole_trader = single_entry && !association;
        const bool joint_stock = !single_entry && random_.Chance(10);
        const std::string year = std::to_string(random_.Between(1995, options_.year - 1));
        const std::string registry = std::to_string(random_.Between(1, 9999));

        // Names are drawn again until no other firm of the installation has
        // the same one, as an office would not keep two firms of one name.
        std::string family, given;
        for (int attempt = 0; attempt == 0 || (used_names_.contains(firm.name) && attempt < 100); ++attempt) {
            family = std::string(Pick(random_, kFamilyNames));
            given = std::string(Pick(random_, kGivenNames));
            if (association) {
                firm.name =
                    "Asociația " + std::string(Pick(random_, kPlaces)) + " " + std::string(county.localities[0]);
            } else if (sole_trader) {
                firm.name = family + " " + given + " " + std::string(Pick(random_, kSoleTraderKinds));
            } else {
                switch (random_.Between(0, 4)) {
                    case 0:
                        firm.name = std::string(Pick(random_, kPlaces)) + " " + std::string(Pick(random_, kTrades));
                        break;
                    case 1:
                        firm.name = std::string(Pick(random_, kTrades)) + " " + std::string(Pick(random_, kPlaces));
                        break;
                    case 2: firm.name = family + " " + std::string(Pick(random_, kTrades)); break;
                    case 3: firm.name = family + " & Fiii"; break;
                    default: firm.name = std::string(Pick(random_, kPlaces)) + " Impex"; break;
                }
                firm.name += joint_stock ? " SA" : " SRL";
            }
        }
        used_names_.insert(firm.name);

        SagaCompanyRecord& company = firm.company;
        if (association) {
            firm.taxpayer_kind = "J";
            company.is_association = true;
            company.capital = 0;
        } else if (sole_trader) {
            firm.taxpayer_kind = "F";
            firm.registry_number = "F" + std::string(county.registry_code) + "/" + registry + "/" + year;
        } else {
            firm.taxpayer_kind = "J";
            firm.registry_number = "J" + std::string(county.registry_code) + "/" + registry + "/" + year;
            constexpr Bani kCapitals[] = {20000, 20000, 100000, 500000, 4500000};
            company.capital = joint_stock ? Bani{12000000} : Pick(random_, kCapitals);
        }
        firm.cif = (random_.Chance(sole_trader || association ? 20 : 75) ? "RO" : "") + MakeCif(random_);

        company.street = std::string(Pick(random_, kStreets));
        company.number = std::to_string(random_.Between(1, 180)) + (random_.Chance(10) ? "A" : "");
        if (random_.Chance(30)) {
            company.block =
                std::string(1, static_cast<char>('A' + random_.Between(0, 7))) + std::to_string(random_.Between(1, 20));
            if (random_.Chance(50)) company.entrance = std::to_string(random_.Between(1, 4));
            company.floor = random_.Chance(15) ? "P" : std::to_string(random_.Between(1, 10));
            company.apartment = std::to_string(random_.Between(1, 120));
        }
        company.locality = std::string(random_.Pick(std::span<const std::string_view>(county.localities)));
        company.county = std::string(county.name);
        if (random_.Chance(85)) {
            company.phone =
                random_.Chance(60)
                    ? "07" + Digits(random_, 2) + " " + Digits(random_, 3) + " " + Digits(random_, 3)
                    : std::string(county.phone_prefix) + " " + Digits(random_, 3) + " " + Digits(random_, 3);
        }
        company.admin_family_name = family;
        company.admin_given_name = given;
        if (single_entry) firm.taxpayer_kind.clear();  // Saga PS masters have no TIP_P
    }

    //! The names typed under Saga's reports: the reports print the roles
    //! ("Întocmit", "Verificat" …) themselves, so the lines hold names alone,
    //! the one who draws the report up first (the office's accountant), the
    //! one who checks it second (the firm's administrator). Rows kept from
    //! before carry the accountant the firm had then.
    void MakeSignatures(SagaFirm& firm) {
        if (!random_.Chance(60)) return;
        const std::string admin = *firm.company.admin_family_name + " " + *firm.company.admin_given_name;
        const std::string former =
            std::string(kFamilyNames[static_cast<std::size_t>(firm.id) % std::size(kFamilyNames)]) + " " +
            std::string(kGivenNames[static_cast<std::size_t>(firm.id) % std::size(kGivenNames)]);
        int id = 0;
        for (std::string_view report : kReportCodes) {
            if (!random_.Chance(50)) continue;
            if (random_.Chance(30)) {
                SagaSignatureRow old;
                old.id = ++id;
                old.report = std::string(report);
                old.line1 = former;
                old.is_last = false;
                firm.signatures.push_back(std::move(old));
            }
            SagaSignatureRow row;
            row.id = ++id;
            row.report = (random_.Chance(10) ? " " : "") + std::string(report);
            row.line1 = accountant_;
            if (random_.Chance(70)) row.line2 = admin;
            if (random_.Chance(25)) row.line3 = random_.Chance(50) ? former : std::string("   ");
            firm.signatures.push_back(std::move(row));
        }
    }

    //! How the firm stands for VAT, as its O_TVA events record it: a VAT
    //! payer registered monthly or quarterly some years back, now and then
    //! under VAT on receipt since the January before the books' year; a
    //! firm without the RO prefix either never registered or had its
    //! registration cancelled. Drawn from the VAT stream, as everything the
    //! VAT journals alone read, so that the rest of the books keep their draws.
    void MakeVatRegime(SagaFirm& firm) {
        firm.tables.vat_events = vat_random_.Chance(85);
        if (!firm.tables.vat_events) return;
        int id = 0;
        auto add = [&](std::optional<year_month_day> date, std::string text) {
            firm.vat_events.push_back({++id, date, std::move(text)});
        };
        const year_month_day registered{
            std::chrono::year{options_.year - static_cast<int>(vat_random_.Between(2, 12))} /
            static_cast<unsigned>(vat_random_.Between(1, 12)) / 1};
        if (firm.cif.starts_with("RO")) {
            add(registered, vat_random_.Chance(70) ? "Inregistrare in scopuri de TVA lunara"
                                                   : "Inregistrare in scopuri de TVA trimestriala");
            if (vat_random_.Chance(30)) {
                cash_vat_since_ = std::chrono::year{options_.year - 1} / 1 / 1;
                add(cash_vat_since_, "Aplica sistemul TVA la incasare");
            }
        } else if (vat_random_.Chance(30)) {
            add(registered, "Inregistrare in scopuri de TVA lunara");
            add(year_month_day{registered.year() + std::chrono::years{1}, registered.month(), registered.day()},
                "Anulare inregistrare in scopuri de TVA");
        }
        if (vat_random_.Chance(10)) add(std::nullopt, "Inregistrare in scopuri de TVA lunara");  // kept without a date
    }

    //! Whether the firm pays the micro-enterprise tax or the profit tax, as
    //! Saga records it: the micro-enterprise box and the main activity of its
    //! settings (SOCIET), and the D700 change among its O_TVA events. Most
    //! small companies are micro-enterprises, some pay profit tax, and a few
    //! (always the third firm, when it is neither blocked nor without O_TVA)
    //! moved to profit tax on 1 July of the books' year, after which Saga's
    //! box is no longer ticked. Drawn from a stream of its own, so that the
    //! rest of the books keep their draws.
    void MakeTaxRegime(SagaFirm& firm) {
        if (options_.product == FixtureProduct::PartidaSimpla) {
            MakeIncomeTaxSettings(firm);
            return;
        }
        firm.company.caen_code = std::string(Pick(tax_random_, kCaenCodes));
        const auto roll = tax_random_.Between(0, 99);
        if (firm.tables.vat_events && !firm.blocked && (firm.id == 3 || roll >= 92)) {
            tax_kind_ = TaxKind::MovedToProfitTax;
            profit_tax_since_ = std::chrono::year{options_.year} / 7 / 1;
            firm.company.micro = 0;
            firm.vat_events.push_back(
                {static_cast<int>(firm.vat_events.size()) + 1, profit_tax_since_, "Trecere la impozit pe profit"});
        } else if (roll < 65) {
            tax_kind_ = TaxKind::Micro;
            firm.company.micro = 1;
        } else {
            tax_kind_ = TaxKind::ProfitTax;
            firm.company.micro = 0;
        }
    }

    //! A single-entry firm's income-tax settings (SOCIET): 10 % tax, protocol
    //! deductible up to 2 %, sponsorship 5 %, its main activity; and Saga's
    //! operation types (TIP_O), whose category sorts register entries into
    //! the income-tax statement. Drawn from the tax stream.
    void MakeIncomeTaxSettings(SagaFirm& firm) {
        firm.company.caen_code = std::string(Pick(tax_random_, kCaenCodes));
        firm.company.tax_percent = 1000;
        firm.company.protocol_percent = 200;
        firm.company.sponsorship_percent = 500;
        firm.operation_types = {
            {"V01", "Încasări din activitate", "Venit impozabil"},
            {"C01", "Plăți pentru activitate", "Chelt. deductibile"},
            {"C02", "Protocol", "Chelt. protocol"},
            {"C03", "Amenzi și penalități", "Chelt. nedeductibile"},
            {"T01", "Transfer casă-bancă", ""},
        };
    }

    //! A single-entry firm files each entry that moves money under an
    //! operation type: takings as taxable income, payments as deductible
    //! expenses (protocol and fines apart), a move between its own cash and
    //! bank accounts under a type without a category, a revaluation under
    //! none; depreciation as Saga's amortisation type. Chosen by the accounts,
    //! not drawn, so the books keep their draws.
    void FileUnderOperationTypes(SagaFirm& firm) const {
        if (options_.product != FixtureProduct::PartidaSimpla) return;
        const auto treasury = [](const std::string& account) {
            return account.starts_with("53") || account.starts_with("512");
        };
        for (SagaLedgerLine& line : firm.ledger) {
            const std::string& debit = line.ResolvedDebit();
            const std::string& credit = line.ResolvedCredit();
            // A revaluation of a currency account moves no money.
            const bool revaluation = debit.starts_with("665") || credit.starts_with("765");
            if (line.null_accounts || revaluation) continue;
            if (treasury(debit) && treasury(credit)) {
                line.operation_type = "T01";
            } else if (treasury(debit)) {
                line.operation_type = "V01";
            } else if (treasury(credit)) {
                line.operation_type = debit.starts_with("623") ? "C02" : debit.starts_with("658") ? "C03" : "C01";
            } else if (debit.starts_with("681")) {
                line.operation_type = "XXX";
            }
        }
    }

    void MakeBooks(SagaFirm& firm) {
        MakePartners(firm);
        MakeSettings(firm);
        if (options_.months <= 0) {
            stock_ = std::make_unique<SagaStockGenerator>(firm, options_, stock_seed_);
            MakeChart(firm);
            return;
        }
        const year_month first = std::chrono::year{options_.year} / std::chrono::January;
        const year_month last = first + std::chrono::months{options_.months - 1};

        // Most firms are worked up to the last month; some lag behind, a rare
        // new one has nothing posted yet, and a blocked firm stopped early.
        int lag = 0;
        if (const auto roll = random_.Between(0, 99); roll >= 95) {
            lag = options_.months;
        } else if (roll >= 80) {
            lag = 2;
        } else if (roll >= 60) {
            lag = 1;
        }
        lag = std::min(lag, options_.months);
        if (firm.id == 1) lag = 0;  // the first firm is worked up to date, for the simplest tests
        year_month active_through = last;
        if (firm.blocked) active_through = first;
        if (lag < options_.months) firm.posted_through = std::min(active_through, last - std::chrono::months{lag});
        stock_ = std::make_unique<SagaStockGenerator>(firm, options_, stock_seed_);

        for (int i = 0; i < 3; ++i) series_ += static_cast<char>('A' + random_.Between(0, 25));
        // A firm with books in Saga starts them with a take-over note; one
        // with nothing posted is new and has no earlier years either.
        year_month start = first;
        if (firm.posted_through) {
            start -= std::chrono::years{random_.Between(0, std::max(0, options_.history_years))};
            firm.first_year = static_cast<int>(start.year());
            MakeTakeOver(firm, year_month_day{start / 1});
        }
        for (year_month month = start; month <= active_through; month += std::chrono::months{1}) {
            const bool posted = firm.posted_through && month <= *firm.posted_through;
            if (month.month() == std::chrono::January && month != start && posted) CarryResult(firm, month);
            MakeMonth(firm, month, posted);
        }
        MakeFixedAssetRecords(firm);
        MakeFormulas(firm);
        MakeChart(firm);
        RecordClientAgain(firm);
    }

    // ---- partners, settings, chart ----------------------------------------

    void MakePartners(SagaFirm& firm) {
        SagaOptionalTables& tables = firm.tables;
        tables.export_sales = random_.Chance(70);
        tables.currency_purchases = random_.Chance(60);
        tables.associated_purchases = random_.Chance(50);
        tables.revaluations = tables.export_sales && random_.Chance(70);
        tables.formulas = random_.Chance(40);
        // Saga writes its profit-tax closings (INCH_CV) for double-entry firms only.
        tables.fiscal_closing_lines = options_.product != FixtureProduct::PartidaSimpla;
        tables.apartments = options_.product == FixtureProduct::PartidaSimpla;

        const int suppliers = static_cast<int>(random_.Between(3, 6));
        for (int i = 1; i <= suppliers; ++i) firm.suppliers.push_back(MakePartner(Code(i, 5), "401"));
        if (random_.Chance(40)) firm.suppliers[1].tax_code = "2";  // an individual, whose income tax the firm withholds
        if (tables.currency_purchases) {
            SagaPartner foreign = MakePartner(Code(suppliers + 1, 5), "401");
            foreign.name = Clip(std::string(Pick(random_, kPlaces)) + " GmbH", 100);
            foreign.cif = "DE" + Digits(random_, 9);
            foreign.county.reset();
            foreign.kind = "I";  // within the EU: its invoices are intra-community acquisitions
            firm.suppliers.push_back(std::move(foreign));
        }
        const int clients = static_cast<int>(random_.Between(3, 6));
        for (int i = 1; i <= clients; ++i) firm.clients.push_back(MakePartner(Code(i, 5), "4111"));
        // A walk-in client kept on the common account, as shops record cash sales.
        if (random_.Chance(40)) {
            SagaPartner common = MakePartner(Code(clients + 1, 5), "4111");
            common.name = "Clienți diverși";
            common.cif.reset();
            common.account = "4111";
            common.common_account = true;
            firm.clients.push_back(std::move(common));
        }
        open_sales_.resize(firm.clients.size());
        open_purchases_.resize(firm.suppliers.size());
    }

    //! A single-entry firm's first client typed in again under a new code,
    //! as happens in Saga PS: the two records share one analytic account and
    //! print as one row. Every other firm keeps one record per account; the
    //! draw of every other value is left as it was.
    void RecordClientAgain(SagaFirm& firm) {
        if (options_.product != FixtureProduct::PartidaSimpla || firm.id % 2 != 0 || firm.clients.empty()) return;
        SagaPartner again = firm.clients.front();
        again.code = Code(static_cast<int>(firm.clients.size()) + 1, 5);
        firm.clients.push_back(std::move(again));
    }

    SagaPartner MakePartner(std::string code, std::string_view root) {
        SagaPartner partner;
        partner.account = std::string(root) + "." + code;
        partner.code = std::move(code);
        partner.name = PartnerName();
        partner.cif = (random_.Chance(60) ? "RO" : "") + MakeCif(random_);
        partner.county = std::string(Pick(random_, kCounties).name);
        if (root == "401") {
            partner.kind = "";  // domestic
            partner.tax_code = "";
        }
        return partner;
    }

    std::string PartnerName() {
        switch (random_.Between(0, 2)) {
            case 0: return std::string(Pick(random_, kPlaces)) + " " + std::string(Pick(random_, kTrades)) + " SRL";
            case 1:
                return std::string(Pick(random_, kFamilyNames)) + " " + std::string(Pick(random_, kTrades)) + " SRL";
            default: return std::string(Pick(random_, kTrades)) + " " + std::string(Pick(random_, kPlaces)) + " SA";
        }
    }

    int Jitter(int average) {
        if (average <= 0) return 0;
        return static_cast<int>(random_.Between(average - average / 2, average + average / 2));
    }

    void MakeSettings(SagaFirm& firm) {
        if (random_.Chance(5)) return;  // never configured: no C_CONF row
        SagaAccountSettings settings;
        if (random_.Chance(10)) settings.clients = "";  // the client root left blank
        if (random_.Chance(20)) settings.other_creditors.reset();
        firm.settings = settings;
    }

    //! The chart: the firm's standard accounts, the analytics its partners
    //! use and every other account its books name. A single-entry firm's
    //! chart holds its cash and bank accounts only, typed as Saga PS types
    //! them: "C" a cash account, "B" a bank account.
    void MakeChart(SagaFirm& firm) {
        const bool single_entry = options_.product == FixtureProduct::PartidaSimpla;
        const bool old_chart = random_.Chance(20);  // BLOCAT null, as charts of older versions have it
        std::set<std::string> listed;
        auto add = [&](std::string code, std::optional<std::string> name, std::optional<std::string> type) {
            if (!listed.insert(code).second) return;
            SagaAccount account;
            if (single_entry) type = code.starts_with("53") ? "C" : "B";
            account.code = std::move(code);
            account.name = std::move(name);
            account.type = std::move(type);
            if (!old_chart) account.blocked = 0;
            if (account.code == "5124" || account.code == "5314") account.currency = "EUR";
            firm.chart.push_back(std::move(account));
        };
        for (const ChartEntry& entry : kChart) {
            if (single_entry && !entry.code.starts_with("53") && !entry.code.starts_with("512")) continue;
            add(std::string(entry.code), std::string(entry.name), std::string(entry.type));
        }
        // Points of sale with a till of their own and a currency till that saw
        // no money: Saga keeps an empty register for each. Chosen by the
        // firm's number, not from the random stream, so the books stay as they were.
        if (firm.id % 3 == 0) {
            add("5311.01", "Casa punct de lucru 1", "A");
            add("5311.02", "Casa punct de lucru 2", "A");
        }
        if (firm.id % 4 == 1) add("5314", "Casa în valută", "A");
        if (!single_entry) {
            SagaAccount closed{"5125", "Sume în curs de decontare", "A", 1, std::nullopt};  // an account Saga blocked
            listed.insert(closed.code);
            firm.chart.push_back(std::move(closed));
            for (const SagaPartner& partner : firm.suppliers) add(partner.account, partner.name, "P");
            for (const SagaPartner& partner : firm.clients) add(partner.account, partner.name, "A");
            for (const SagaLedgerLine& line : firm.ledger) {
                for (const std::string& code : {line.ResolvedDebit(), line.ResolvedCredit()}) {
                    if (code.empty() || code == "%" || listed.contains(code)) continue;
                    const std::string synthetic = code.substr(0, code.find('.'));
                    const ChartEntry* entry = FindChartEntry(synthetic);
                    add(code, entry ? std::optional<std::string>(entry->name) : std::nullopt,
                        entry ? std::optional<std::string>(entry->type) : std::nullopt);
                }
            }
        }
        std::sort(firm.chart.begin(), firm.chart.end(),
                  [](const SagaAccount& a, const SagaAccount& b) { return a.code < b.code; });
    }

    // ---- the books --------------------------------------------------------

    //! The take-over note that starts the firm's books in Saga: opening
    //! balances against 891, with the invoices still open taken over as
    //! documents that have no note of their own, and the fixed assets.
    void MakeTakeOver(SagaFirm& firm, year_month_day date) {
        const int note = NextNote();
        Bani into_891 = 0;  // credits of 891 less its debits
        auto asset = [&](std::string account, Bani amount, std::string number = "PRELUARE", std::string partner = "") {
            AddLine(firm, note, std::move(number), date, "Preluare sold " + account, account, "891", amount, "Preluare",
                    std::move(partner));
            into_891 += amount;
        };
        auto liability = [&](std::string account, Bani amount, std::string number = "PRELUARE",
                             std::string partner = "") {
            AddLine(firm, note, std::move(number), date, "Preluare sold " + account, "891", account, amount, "Preluare",
                    std::move(partner));
            into_891 -= amount;
        };
        asset("5121", random_.Between(5000, 90000) * 100);
        asset("5311", random_.Between(200, 5000) * 100);
        // One firm took over a warehouse of more than a million lei, so its reports print the wide amounts.
        // A global-value shop takes its goods over at their retail price, with the markup and VAT it holds.
        const bool wholesaler = firm.id == 4;
        const Bani stock_cost = (wholesaler ? random_.Between(1200000, 3900000) : random_.Between(1000, 60000)) * 100;
        const SagaStockValue stock = stock_->TakeOver(date, stock_cost, VatRate(date));
        asset("371", stock.Total());
        if (KeepsStockAccounts() && stock.markup > 0) liability(std::string(kRetailMarkupAccount), stock.markup);
        if (KeepsStockAccounts() && stock.vat > 0) liability(std::string(kRetailVatAccount), stock.vat);
        for (int i = static_cast<int>(random_.Between(1, 3)); i > 0; --i) {
            SagaFixedAsset fixed;
            fixed.inventory_number = Code(static_cast<int>(fixed_assets_.size()) + 1, 5);
            fixed.name = std::string(Pick(random_, kAssetNames));
            fixed.account = "2131";
            fixed.depreciation_account = "2813";
            fixed.date = year_month_day{sys_days{date} - days{random_.Between(60, 1500)}};
            fixed.value = random_.Between(50, 400) * 10000;
            const int life = static_cast<int>(random_.Between(3, 8)) * 12;
            const int used = std::min(life - 1, static_cast<int>((sys_days{date} - sys_days{fixed.date}).count() / 30));
            fixed.remaining_months = life;
            fixed.depreciation = 0;
            fixed_assets_.push_back({fixed, fixed.value / life});
            DepreciateMonths(fixed_assets_.back(), used);
            asset("2131", fixed.value);
        }
        Bani depreciation = 0;
        for (const auto& held : fixed_assets_) depreciation += held.asset.depreciation;
        if (depreciation > 0) liability("2813", depreciation);
        // Invoices open at the take-over, booked in Saga as documents whose
        // only note is this one.
        for (std::size_t i = 0; i < firm.clients.size() && i < 2; ++i) {
            const Bani base = random_.Between(500, 8000) * 100;
            SagaDocument invoice = MakeDocument(firm.NextDocumentId(), series_ + "P" + Code(static_cast<int>(i) + 1, 3),
                                                date, 30, firm.clients[i], base, firm.clients[i].account, true);
            invoice.validated = true;
            AddSingleLine(invoice, "Sold preluat", "707");
            asset(invoice.account, invoice.total, invoice.number, invoice.partner_code);
            open_sales_[i].push_back({OpenInvoice::Lei, invoice.id, invoice.date, invoice.total});
            firm.sales.push_back(std::move(invoice));
        }
        for (std::size_t i = 0; i < firm.suppliers.size() && i < 2; ++i) {
            if (firm.suppliers[i].kind == "E") continue;
            const Bani base = random_.Between(300, 6000) * 100;
            SagaDocument invoice = MakeDocument(firm.NextDocumentId(), Digits(random_, 5), date, 30, firm.suppliers[i],
                                                base, firm.suppliers[i].account, true);
            invoice.validated = true;
            AddSingleLine(invoice, "Sold preluat", "371");
            invoice.partner_name = firm.suppliers[i].name;
            liability(invoice.account, invoice.total, invoice.number, invoice.partner_code);
            open_purchases_[i].push_back({OpenInvoice::Lei, invoice.id, invoice.date, invoice.total});
            firm.purchases.push_back(std::move(invoice));
        }
        const Bani capital = firm.company.capital.value_or(0) > 0 ? *firm.company.capital : Bani{20000};
        liability("1012", capital);
        // What is left is the result the firm carried into Saga.
        if (into_891 > 0) liability("117", into_891);
        if (into_891 < 0) asset("117", -into_891);
    }

    //! The previous year's result moves from 121 to 117 on 1 January.
    void CarryResult(SagaFirm& firm, year_month month) {
        const year_month_day date{month / 1};
        if (result_ > 0)
            AddLine(firm, NextNote(), "INCH", date, "Rezultatul reportat", "121", "117", result_, "Inchidere", "");
        if (result_ < 0)
            AddLine(firm, NextNote(), "INCH", date, "Rezultatul reportat", "117", "121", -result_, "Inchidere", "");
        result_ = 0;
    }

    void MakeMonth(SagaFirm& firm, year_month month, bool posted) {
        month_start_ = firm.ledger.size();
        if ((static_cast<unsigned>(month.month()) - 1) % 3 == 0) quarter_start_ = month_start_;
        if (month.month() == std::chrono::January) year_start_ = month_start_;
        // Documents are made in date order, so that sales invoices are
        // numbered as they were issued.
        std::vector<std::pair<int, int>> documents;  // day, kind
        for (int i = Jitter(options_.documents_per_month); i > 0; --i) {
            documents.emplace_back(static_cast<int>(random_.Between(1, 28)),
                                   random_.Chance(45) ? 0 : 1);  // purchase, sale
        }
        // Now and then, besides: a sale in euro, a purchase in euro, an
        // associated purchase, each in the table only some firms have.
        if (firm.tables.export_sales && random_.Chance(40))
            documents.emplace_back(static_cast<int>(random_.Between(1, 28)), 2);
        if (firm.tables.currency_purchases && random_.Chance(40))
            documents.emplace_back(static_cast<int>(random_.Between(1, 28)), 3);
        if (firm.tables.associated_purchases && random_.Chance(30))
            documents.emplace_back(static_cast<int>(random_.Between(1, 28)), 4);
        std::stable_sort(documents.begin(), documents.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [day, kind] : documents) {
            const year_month_day date = Day(month, day);
            switch (kind) {
                case 0: MakePurchase(firm, date, posted); break;
                case 1: MakeSale(firm, date, posted); break;
                case 2: MakeExport(firm, date, posted); break;
                case 3: MakeCurrencyPurchase(firm, date, posted); break;
                default: MakeAssociatedPurchase(firm, date, posted); break;
            }
        }
        const std::vector<SagaStockDischarge> discharges = stock_->MoveThrough(month, [this] { return NextNote(); });
        if (!posted) return;
        PostDischarges(firm, discharges);
        bank_booked_ = !BankStatementsPending(firm, month);
        const int notes = Jitter(options_.notes_per_month);
        for (int i = 0; i < notes; ++i) MakeTreasuryNote(firm, month);
        MakeClosingFaults(firm, month);
        if (random_.Chance(30)) MakeOffBalanceSheet(firm, month);
        MakePayroll(firm, month);
        MakeDepreciation(firm, month);
        MakeDeferrals(firm, month);
        MakeRevaluation(firm, month);
        MakeVatClosing(firm, month);
        if (static_cast<unsigned>(month.month()) % 3 == 0) MakeQuarterTax(firm, month, *firm.posted_through);
        MakeDividends(firm, month);
        MakeTaxPayments(firm, month);
        MakeMonthEndClosing(firm, month);
    }

    //! What the month's sales and vouchers took out of stock leaves the stock
    //! account at its cost, as Saga posts it: a sale's discharge in the sale's
    //! note, a voucher's in a note of its own; out of a global-value shop the
    //! markup and the VAT its retail price held leave with it.
    void PostDischarges(SagaFirm& firm, const std::vector<SagaStockDischarge>& discharges) {
        if (!KeepsStockAccounts()) return;
        for (const SagaStockDischarge& discharge : discharges) {
            const bool voucher = discharge.document_type == "BC";
            const int note = voucher ? discharge.document_id : sale_notes_.at(discharge.document_id);
            const std::string journal = voucher ? "Diverse" : discharge.document_type == "EXP" ? "Export" : "Iesiri";
            const std::string text = (voucher ? "Bon de consum " : "Descărcare gestiune ") + discharge.number;
            for (const auto& [debit, amount] : {std::pair<std::string, Bani>{"607", discharge.value.cost},
                                                {std::string(kRetailMarkupAccount), discharge.value.markup},
                                                {std::string(kRetailVatAccount), discharge.value.vat}}) {
                if (amount > 0)
                    AddLine(firm, note, discharge.number, discharge.date, text, debit, discharge.stock_account, amount,
                            journal, "");
            }
        }
    }

    //! A single-entry firm keeps no stock accounts.
    bool KeepsStockAccounts() const { return options_.product != FixtureProduct::PartidaSimpla; }

    //! What goods received into a global-value shop add to the stock account
    //! besides their cost: their markup and their VAT, posted under the
    //! receipt's note as Saga posts them.
    void PostRetailValue(SagaFirm& firm, int note, const std::string& number, year_month_day date,
                         const SagaStockValue& goods, const std::string& partner) {
        if (!KeepsStockAccounts()) return;
        if (goods.markup > 0)
            AddLine(firm, note, number, date, "Adaos comercial", "371", std::string(kRetailMarkupAccount), goods.markup,
                    "Intrari", partner);
        if (goods.vat > 0)
            AddLine(firm, note, number, date, "TVA neexigibilă", "371", std::string(kRetailVatAccount), goods.vat,
                    "Intrari", partner);
    }

    //! A document with its VAT at the day's standard rate; validated as users
    //! do: nearly always in a worked month, often not yet in a later one.
    SagaDocument MakeDocument(int id, std::string number, year_month_day date, int due_days, const SagaPartner& partner,
                              Bani base, std::string account, bool posted) {
        SagaDocument document;
        document.id = id;
        document.number = std::move(number);
        document.date = date;
        document.due = year_month_day{sys_days{date} + days{due_days}};
        document.partner_code = partner.code;
        document.base = base;
        document.vat = Percent(base, VatRate(date));
        document.total = base + document.vat;
        document.account = std::move(account);
        document.validated = random_.Chance(posted ? 97 : 60);
        if (cash_vat_since_ && date >= *cash_vat_since_) document.cash_vat = 1;
        // A VAT return filed locks the journal at its month's end; a later
        // period's journal still lists the document as long as it counts there.
        if (vat_random_.Chance(5)) document.lock_date = EndOf(year_month{date.year(), date.month()});
        return document;
    }

    //! The document's one line: all its base and VAT on one account.
    static void AddSingleLine(SagaDocument& document, std::string name, std::string account) {
        document.lines.push_back({std::move(name), std::move(account), document.base, VatRate(document.date),
                                  document.vat, std::nullopt, 0});
    }

    //! What a purchase in lei does with its VAT.
    struct PurchaseVat {
        Bani deductible = 0;  //!< to 4426
        Bani expensed = 0;    //!< the part that is not deductible, to the expense account
        bool reverse_charge = false;
        //! What its goods bring to the stock account besides their cost (a global-value shop's markup and VAT).
        SagaStockValue goods;
    };

    //! The lines of a purchase in lei and what its VAT is, from the VAT stream:
    //! a rent now and then exempt, fuel for a car also used privately half
    //! deductible ("N50"), goods now and then under domestic reverse charge
    //! (type "T"), and goods sometimes bought as two articles. Goods are
    //! bought in whole units at their price: the document's value is theirs,
    //! each line with its VAT.
    PurchaseVat DescribePurchase(SagaDocument& document, const PurchaseKind& kind) {
        PurchaseVat vat;
        bool half_deductible = false;
        SagaDocumentLine line{std::string(kind.what),
                              std::string(kind.account),
                              document.base,
                              VatRate(document.date),
                              document.vat,
                              std::nullopt,
                              0};
        if (kind.account == "612" && vat_random_.Chance(40)) {
            line.rate = 0;
            line.vat = document.vat = 0;
            document.total = document.base;
        } else if (kind.account == "6022" && vat_random_.Chance(50)) {
            line.deductibility = "N50";
            half_deductible = true;
        } else if (kind.account == "371" && vat_random_.Chance(12)) {
            document.type = "T";
            vat.reverse_charge = true;
        }
        document.document_date = year_month_day{sys_days{document.date} - days{vat_random_.Between(0, 4)}};
        if (kind.account == "371" && document.base >= 200 && vat_random_.Chance(30)) {
            SagaDocumentLine second = line;
            second.value = document.base / 3;
            second.name = "Marfă, al doilea articol";
            line.value -= second.value;
            document.lines.push_back(std::move(line));
            document.lines.push_back(std::move(second));
        } else {
            document.lines.push_back(std::move(line));
        }
        if (kind.account == "371") {
            document.base = document.vat = 0;
            for (SagaDocumentLine& goods : document.lines) {
                const SagaStockValue value = stock_->DescribeGoods(goods, goods.value);
                vat.goods.markup += value.markup;
                vat.goods.vat += value.vat;
                goods.vat = Percent(goods.value, goods.rate);
                document.base += goods.value;
                document.vat += goods.vat;
            }
            document.total = document.base + document.vat;
        }
        if (half_deductible) vat.expensed = document.vat / 2;
        vat.deductible = document.vat - vat.expensed;
        return vat;
    }

    //! A purchase in lei: one line per account against the supplier, or now
    //! and then, when it names more than one account, a compound article
    //! ("% = 401.x" with its legs, see AddCompoundCredit).
    void MakePurchase(SagaFirm& firm, year_month_day date, bool posted) {
        const PurchaseKind& kind = Pick(random_, kPurchaseKinds);
        const std::size_t index = PickSupplier(firm);
        const SagaPartner& supplier = firm.suppliers[index];
        std::string number = Digits(random_, static_cast<int>(random_.Between(4, 7)));
        const Bani base = random_.Between(kind.min_lei * 100, kind.max_lei * 100);
        SagaDocument document =
            MakeDocument(firm.NextDocumentId(), std::move(number), date, 30, supplier, base, supplier.account, posted);
        document.partner_name = supplier.name;
        const PurchaseVat vat = DescribePurchase(document, kind);
        if (posted && document.validated) {
            const int note = NextNote();
            const std::string text =
                Clip("Factură " + document.number + " " + supplier.name + ", " + std::string(kind.what), 100);
            const std::string account(kind.account);
            // Under reverse charge the supplier is owed the base alone and the
            // buyer both deducts and collects the VAT.
            const Bani owed = vat.reverse_charge ? document.base : document.total;
            std::vector<std::pair<std::string, Bani>> legs{{account, document.base}};
            if (!vat.reverse_charge && vat.deductible > 0) legs.emplace_back("4426", vat.deductible);
            if (vat.expensed > 0) legs.emplace_back(account, vat.expensed);
            if (random_.Chance(35) && legs.size() > 1) {
                AddCompoundCredit(firm, note, document.number, date, text, supplier.account, legs, "Intrari",
                                  supplier.code);
            } else {
                for (const auto& [debit, amount] : legs)
                    AddLine(firm, note, document.number, date, text, debit, supplier.account, amount, "Intrari",
                            supplier.code);
            }
            PostRetailValue(firm, note, document.number, date, vat.goods, supplier.code);
            if (vat.reverse_charge) {
                AddLine(firm, note, document.number, date, "TVA taxare inversă", "4426", "4427", document.vat,
                        "Intrari", supplier.code);
                vat_collected_ += document.vat;
            }
            open_purchases_[index].push_back({OpenInvoice::Lei, document.id, document.date, owed});
            vat_deductible_ += vat.deductible;
        }
        firm.purchases.push_back(std::move(document));
    }

    void MakeSale(SagaFirm& firm, year_month_day date, bool posted) {
        const std::size_t index =
            static_cast<std::size_t>(random_.Between(0, static_cast<std::int64_t>(firm.clients.size()) - 1));
        const SagaPartner& client = firm.clients[index];
        // Sales are numbered in their own series, one after the other.
        const int number = static_cast<int>(firm.sales.size()) + 1;
        const int due_days = random_.Chance(50) ? 15 : 30;
        const Bani base = random_.Between(200 * 100, 40000 * 100);
        SagaDocument document = MakeDocument(firm.NextDocumentId(), series_ + Code(number, 4), date, due_days, client,
                                             base, client.account, posted);
        // Now and then a supply exempt without the right of deduction, from the VAT stream.
        if (vat_random_.Chance(6)) {
            document.vat = 0;
            document.total = document.base;
        }
        const bool booked = posted && document.validated;
        std::string revenue = (booked ? random_ : vat_random_).Chance(60) ? "704" : "707";
        AddSingleLine(document, revenue == "704" ? "Servicii prestate" : "Mărfuri", revenue);
        if (document.vat == 0) document.lines.back().rate = 0;
        if (booked) {
            const int note = NextNote();
            sale_notes_[document.id] = note;
            const std::string text = Clip("Factură " + document.number + " " + client.name, 100);
            AddLine(firm, note, document.number, date, text, client.account, revenue, document.base, "Iesiri",
                    client.code);
            if (document.vat > 0)
                AddLine(firm, note, document.number, date, text, client.account, "4427", document.vat, "Iesiri",
                        client.code);
            open_sales_[index].push_back({OpenInvoice::Lei, document.id, document.date, document.total});
            vat_collected_ += document.vat;
        }
        firm.sales.push_back(std::move(document));
    }

    //! A sale invoiced in euro (EXPORT), without VAT, booked in lei at the
    //! day's rate; collected later into the euro account.
    void MakeExport(SagaFirm& firm, year_month_day date, bool posted) {
        const std::size_t index =
            static_cast<std::size_t>(random_.Between(0, static_cast<std::int64_t>(firm.clients.size()) - 1));
        const SagaPartner& client = firm.clients[index];
        SagaCurrencyDocument document;
        document.id = firm.NextDocumentId();
        document.number = "EXP" + Code(static_cast<int>(firm.export_sales.size()) + 1, 4);
        document.date = date;
        document.due = year_month_day{sys_days{date} + days{30}};
        document.partner_code = client.code;
        document.type = random_.Chance(70) ? "E" : "F";
        document.value = random_.Between(500, 20000) * 100;
        document.rate = RateOn(date);
        document.account = client.account;
        document.validated = random_.Chance(posted ? 97 : 60);
        // A client invoiced in euro buys from within the EU; the line is in lei.
        firm.clients[index].kind = "I";
        document.total = ToLei(document.value, document.rate);
        document.lines.push_back(
            {"Mărfuri livrate intracomunitar", std::string("707"), document.total, 0, 0, std::nullopt, 0});
        if (posted && document.validated) {
            const Bani lei = ToLei(document.value, document.rate);
            const int note = NextNote();
            sale_notes_[document.id] = note;
            AddCurrencyLine(firm, note, document.number, date, Clip("Factură export " + client.name, 100),
                            client.account, "707", lei, "Export", client.code, document.value, document.rate);
            open_exports_.push_back({index, document.id, document.date, document.value, lei});
        }
        firm.export_sales.push_back(std::move(document));
    }

    //! An intra-community purchase in euro (INTRD) from the foreign supplier:
    //! VAT by reverse charge (type "T"), paid later from the euro account.
    //! Now and then (from the VAT stream) the invoice also bills a service,
    //! on a line of its own.
    void MakeCurrencyPurchase(SagaFirm& firm, year_month_day date, bool posted) {
        const auto foreign = std::find_if(firm.suppliers.begin(), firm.suppliers.end(),
                                          [](const SagaPartner& p) { return p.kind == "I"; });
        if (foreign == firm.suppliers.end()) return MakePurchase(firm, date, posted);
        const std::size_t index = static_cast<std::size_t>(foreign - firm.suppliers.begin());
        SagaCurrencyDocument document;
        document.id = firm.NextDocumentId();
        document.number = "DE" + Digits(random_, 6);
        document.date = date;
        document.due = random_.Chance(80) ? std::optional(year_month_day{sys_days{date} + days{30}}) : std::nullopt;
        document.partner_code = foreign->code;
        const Bani about = random_.Between(300, 9000) * 100;
        document.rate = RateOn(date);
        document.vat_rate = document.rate;
        document.account = foreign->account;
        document.validated = random_.Chance(posted ? 97 : 60);
        document.type = "T";
        document.partner_name = foreign->name;
        document.document_date = year_month_day{sys_days{date} - days{vat_random_.Between(1, 6)}};
        // Goods on 371, bought in whole units at their price, and a service
        // on 628 when there is one; each line's lei and VAT are what its euro
        // make at the invoice's rates.
        const Bani service = vat_random_.Chance(30) ? about / 4 : 0;
        SagaDocumentLine goods{"Mărfuri", std::string("371"), 0, VatRate(date), 0, std::nullopt, 0};
        const SagaStockValue received = stock_->DescribeGoodsInCurrency(goods, about - service, service, document.rate);
        document.value = goods.value + service;
        const Bani lei = ToLei(document.value, document.rate);
        document.vat = Percent(lei, VatRate(date));
        const Bani service_lei = ToLei(service, document.rate);
        const Bani service_vat = Percent(service_lei, VatRate(date));
        goods.vat = document.vat - service_vat;
        document.lines.push_back(std::move(goods));
        if (service > 0)
            document.lines.push_back(
                {"Transport", std::string("628"), service, VatRate(date), service_vat, std::nullopt, 0});
        if (posted && document.validated) {
            const int note = NextNote();
            const std::string text = Clip("Achiziție intracomunitară " + foreign->name, 100);
            AddCurrencyLine(firm, note, document.number, date, text, "371", foreign->account, lei - service_lei,
                            "Intrari", foreign->code, document.value - service, document.rate);
            if (service > 0)
                AddCurrencyLine(firm, note, document.number, date, text, "628", foreign->account, service_lei,
                                "Intrari", foreign->code, service, document.rate);
            PostRetailValue(firm, note, document.number, date, received, foreign->code);
            AddLine(firm, note, document.number, date, "TVA taxare inversă", "4426", "4427", document.vat, "Intrari",
                    foreign->code);
            open_purchases_[index].push_back({OpenInvoice::Currency, document.id, document.date, document.value, lei});
        }
        firm.currency_purchases.push_back(std::move(document));
    }

    //! A purchase in lei recorded with an associated invoice (INTRARI_ASOC).
    void MakeAssociatedPurchase(SagaFirm& firm, year_month_day date, bool posted) {
        const std::size_t index = PickSupplier(firm);
        const SagaPartner& supplier = firm.suppliers[index];
        SagaCurrencyDocument document;
        document.id = firm.NextDocumentId();
        document.number = "A" + Digits(random_, 5);
        document.date = date;
        document.due = year_month_day{sys_days{date} + days{30}};
        document.partner_code = supplier.code;
        document.currency = "RON";
        document.value_lei = random_.Between(100, 3000) * 100;
        document.vat = Percent(document.value_lei, VatRate(date));
        document.total = document.value_lei + document.vat;
        document.account = supplier.account;
        document.validated = random_.Chance(posted ? 97 : 60);
        document.document_date = date;
        if (cash_vat_since_ && date >= *cash_vat_since_) document.cash_vat = 1;
        // Most name the invoice they go with: the supplier's latest in lei.
        if (vat_random_.Chance(60)) {
            for (auto it = firm.purchases.rbegin(); it != firm.purchases.rend(); ++it) {
                if (it->partner_code == supplier.code) {
                    document.linked_invoice = it->id;
                    break;
                }
            }
        }
        if (posted && document.validated) {
            const int note = NextNote();
            const std::string text = Clip("Factură " + document.number + " " + supplier.name, 100);
            AddLine(firm, note, document.number, date, text, "628", supplier.account, document.value_lei, "Intrari",
                    supplier.code);
            AddLine(firm, note, document.number, date, text, "4426", supplier.account, document.vat, "Intrari",
                    supplier.code);
            open_purchases_[index].push_back({OpenInvoice::Associated, document.id, document.date, document.total});
            vat_deductible_ += document.vat;
        }
        firm.associated_purchases.push_back(std::move(document));
    }

    std::size_t PickSupplier(const SagaFirm& firm) {
        // The foreign supplier sells in euro only.
        const std::int64_t domestic =
            static_cast<std::int64_t>(firm.suppliers.size()) - (firm.tables.currency_purchases ? 2 : 1);
        return static_cast<std::size_t>(random_.Between(0, domestic));
    }

    //! A bank or cash note: a payment, a collection, a withdrawal or a fee.
    void MakeTreasuryNote(SagaFirm& firm, year_month month) {
        const year_month_day date = Day(month, static_cast<int>(random_.Between(1, 28)));
        const std::string number = "OP" + Digits(random_, 3);
        const auto kind = random_.Between(0, 5);
        if (!bank_booked_ && kind != 3) return;  // only the till's receipts are in
        switch (kind) {
            case 0:
                if (PaySupplier(firm, number, date)) return;
                break;
            case 1:
                if (CollectFromClient(firm, number, date)) return;
                break;
            case 2:
                AddLine(firm, NextNote(), "DP" + Digits(random_, 3), date, "Ridicare numerar", "5311", "5121",
                        random_.Between(5, 30) * 10000, "Casa", "");
                return;
            case 3:
                AddLine(firm, NextNote(), "BF" + Digits(random_, 4), date, "Bon fiscal combustibil", "6022", "5311",
                        random_.Between(8000, 60000), "Casa", "");
                return;
            case 4:
                if (SettleInCurrency(firm, number, date)) return;
                break;
            default: break;
        }
        AddLine(firm, NextNote(), "EXTRAS", date, "Comision bancar", "627", "5121", random_.Between(500, 9000), "Banca",
                "");
    }

    //! Pays part or all of what a supplier's oldest open invoices in lei
    //! dated by the payment still carry, by bank order or now and then by
    //! promissory note; false when nothing is open with the supplier drawn.
    bool PaySupplier(SagaFirm& firm, const std::string& number, year_month_day date) {
        const std::size_t index = PickSupplier(firm);
        const SagaPartner& supplier = firm.suppliers[index];
        Bani owed = 0;
        for (const OpenInvoice& invoice : open_purchases_[index])
            owed += invoice.kind == OpenInvoice::Currency || invoice.date > date ? 0 : invoice.remaining;
        if (owed < 100) return false;
        const Bani amount = random_.Chance(60) ? owed : random_.Between(1, owed / 100) * 100;
        const int note = NextNote();
        const std::string text = Clip("Plată " + supplier.name, 100);
        if (random_.Chance(8)) {
            // The promissory note settles the invoices now; the bank pays it
            // at the month's end under a note of its own.
            AddLine(firm, note, "BO" + Digits(random_, 4), date, text, supplier.account, "403", amount, "Banca",
                    supplier.code);
            const year_month_day due = EndOf(year_month{date.year(), date.month()});
            const int paid = NextNote();
            AddLine(firm, paid, "EXTRAS", due, "Plată bilet la ordin", "403", "5121", amount, "Banca", supplier.code);
            firm.instruments.push_back({note, paid, "BO" + std::to_string(note)});
        } else {
            AddLine(firm, note, number, date, text, supplier.account, "5121", amount, "Banca", supplier.code);
        }
        Allocate(firm.settlements, open_purchases_[index], note, date, amount, false);
        return true;
    }

    bool CollectFromClient(SagaFirm& firm, const std::string& number, year_month_day date) {
        const std::size_t index =
            static_cast<std::size_t>(random_.Between(0, static_cast<std::int64_t>(firm.clients.size()) - 1));
        const SagaPartner& client = firm.clients[index];
        Bani owed = 0;
        for (const OpenInvoice& invoice : open_sales_[index]) owed += invoice.date > date ? 0 : invoice.remaining;
        if (owed < 100) return false;
        const Bani amount = random_.Chance(60) ? owed : random_.Between(1, owed / 100) * 100;
        const int note = NextNote();
        AddLine(firm, note, number, date, Clip("Încasare " + client.name, 100), "5121", client.account, amount, "Banca",
                client.code);
        Allocate(firm.settlements, open_sales_[index], note, date, amount, false);
        return true;
    }

    //! Collects the oldest open export invoice or pays the oldest open euro
    //! purchase, either dated by the day, through the euro account, at the
    //! day's rate, booking the difference to the invoice's rate on 665 or 765.
    bool SettleInCurrency(SagaFirm& firm, const std::string& number, year_month_day date) {
        const Rate4 rate = RateOn(date);
        const auto due = std::find_if(open_exports_.begin(), open_exports_.end(),
                                      [date](const OpenExport& invoice) { return invoice.date <= date; });
        if (due != open_exports_.end() && (random_.Chance(50) || !HasOpenCurrencyPurchase(date))) {
            const OpenExport invoice = *due;
            open_exports_.erase(due);
            const SagaPartner& client = firm.clients[invoice.client];
            const Bani lei = ToLei(invoice.value, rate);
            const int note = NextNote();
            AddCurrencyLine(firm, note, number, date, Clip("Încasare " + client.name, 100), "5124", client.account, lei,
                            "Banca", client.code, invoice.value, rate);
            if (lei > invoice.booked)
                AddLine(firm, note, number, date, "Diferență de curs", client.account, "765", lei - invoice.booked,
                        "Banca", client.code);
            if (lei < invoice.booked)
                AddLine(firm, note, number, date, "Diferență de curs", "665", client.account, invoice.booked - lei,
                        "Banca", client.code);
            euro_ += invoice.value;
            euro_lei_ += lei;
            firm.currency_settlements.push_back(
                {static_cast<int>(firm.currency_settlements.size()) + 1, note, invoice.id, date, invoice.value});
            return true;
        }
        for (std::size_t index = 0; index < open_purchases_.size(); ++index) {
            for (OpenInvoice& invoice : open_purchases_[index]) {
                if (invoice.kind != OpenInvoice::Currency || invoice.remaining == 0 || invoice.remaining > euro_ ||
                    invoice.date > date)
                    continue;
                const SagaPartner& supplier = firm.suppliers[index];
                const Bani lei = ToLei(invoice.remaining, rate);
                const int note = NextNote();
                AddCurrencyLine(firm, note, number, date, Clip("Plată " + supplier.name, 100), supplier.account, "5124",
                                lei, "Banca", supplier.code, invoice.remaining, rate);
                if (lei > invoice.booked)
                    AddLine(firm, note, number, date, "Diferență de curs", "665", supplier.account,
                            lei - invoice.booked, "Banca", supplier.code);
                if (lei < invoice.booked)
                    AddLine(firm, note, number, date, "Diferență de curs", supplier.account, "765",
                            invoice.booked - lei, "Banca", supplier.code);
                euro_ -= invoice.remaining;
                euro_lei_ -= lei;
                firm.currency_settlements.push_back({static_cast<int>(firm.currency_settlements.size()) + 1, note,
                                                     invoice.id, date, invoice.remaining});
                invoice.remaining = 0;
                return true;
            }
        }
        return false;
    }

    bool HasOpenCurrencyPurchase(year_month_day date) const {
        for (const auto& invoices : open_purchases_) {
            for (const OpenInvoice& invoice : invoices) {
                if (invoice.kind == OpenInvoice::Currency && invoice.remaining > 0 && invoice.remaining <= euro_ &&
                    invoice.date <= date)
                    return true;
            }
        }
        return false;
    }

    //! Spreads a payment over the oldest open invoices in lei dated by the
    //! payment, one settlement row per invoice it reaches.
    void Allocate(std::vector<SagaSettlement>& settlements, std::vector<OpenInvoice>& invoices, int note,
                  year_month_day date, Bani amount, bool currency) {
        for (OpenInvoice& invoice : invoices) {
            if (amount == 0) break;
            if ((invoice.kind == OpenInvoice::Currency) != currency || invoice.remaining == 0 || invoice.date > date)
                continue;
            const Bani part = std::min(amount, invoice.remaining);
            invoice.remaining -= part;
            amount -= part;
            settlements.push_back({static_cast<int>(settlements.size()) + 1, note, invoice.id, date, part});
        }
    }

    //! What the check before closing finds in a few firms, chosen by their
    //! number so the other books keep their draws: in the last worked month
    //! a cash payment on the 20th that takes the till below zero, the till
    //! refilled from the bank the next day (one day with negative cash); in
    //! December of the books' year a bank receipt nobody has identified yet,
    //! left on 473 at the year's end. Unvalidated documents and partners
    //! missing from the lists come with the operations data.
    void MakeClosingFaults(SagaFirm& firm, year_month month) {
        if (options_.product == FixtureProduct::PartidaSimpla) return;  // the check is for double-entry books
        if (firm.id % 6 == 4 && month == *firm.posted_through) {
            const year_month_day day = Day(month, 20);
            Bani cash = 0;
            for (const SagaLedgerLine& line : firm.ledger) {
                if (line.date > day) continue;
                if (line.ResolvedDebit() == "5311") cash += line.amount;
                if (line.ResolvedCredit() == "5311") cash -= line.amount;
            }
            const Bani shortfall = Bani{15000} + firm.id * 1000;
            const Bani paid = std::max<Bani>(cash, 0) + shortfall;
            AddLine(firm, NextNote(), "DP" + Code(firm.id, 3), day, "Servicii plătite în numerar", "628", "5311", paid,
                    "Casa", "");
            AddLine(firm, NextNote(), "DP" + Code(firm.id + 1, 3), Day(month, 21), "Alimentare casă", "5311", "5121",
                    paid, "Casa", "");
        }
        if (firm.id % 6 == 5 && month == std::chrono::year{options_.year} / std::chrono::December) {
            AddLine(firm, NextNote(), "EXTRAS", Day(month, 15), "Încasare neidentificată, în curs de clarificare",
                    "5121", "473", Bani{123456} + firm.id * 10000, "Banca", "");
        }
    }

    //! Inventory items handed out for use, kept on 8035 outside the
    //! balance sheet: one-sided lines, entering on the debit, leaving on the credit.
    void MakeOffBalanceSheet(SagaFirm& firm, year_month month) {
        const year_month_day date = Day(month, static_cast<int>(random_.Between(1, 28)));
        const Bani amount = random_.Between(50, 900) * 100;
        AddLine(firm, NextNote(), "BC" + Digits(random_, 3), date, "Obiecte de inventar date în folosință", "8035", "",
                amount, "Diverse", "");
        if (off_balance_ > 0 && random_.Chance(40)) {
            const Bani out = std::min(off_balance_, random_.Between(10, 300) * 100);
            AddLine(firm, NextNote(), "PV" + Digits(random_, 3), date, "Obiecte de inventar scoase din folosință", "",
                    "8035", out, "Diverse", "");
            off_balance_ -= out;
        }
        off_balance_ += amount;
    }

    void MakePayroll(SagaFirm& firm, year_month month) {
        const year_month_day date = EndOf(month);
        const Bani gross = random_.Between(1, 6) * 400000;
        const Bani pension = Percent(gross, 25), health = Percent(gross, 10);
        const Bani tax = Percent(gross - pension - health, 10);
        const int note = NextNote();
        const std::string number = "STAT" + Code(static_cast<int>(static_cast<unsigned>(month.month())), 2);
        AddLine(firm, note, number, date, "Salarii datorate", "641", "421", gross, "Salarii", "");
        AddLine(firm, note, number, date, "Contribuția la pensii", "421", "4315", pension, "Salarii", "");
        AddLine(firm, note, number, date, "Contribuția la sănătate", "421", "4316", health, "Salarii", "");
        AddLine(firm, note, number, date, "Impozit pe salarii", "421", "444", tax, "Salarii", "");
        if (bank_booked_) {
            AddLine(firm, NextNote(), number, date, "Plată salarii", "421", "5121", gross - pension - health - tax,
                    "Banca", "");
        }
    }

    void MakeDepreciation(SagaFirm& firm, year_month month) {
        Bani total = 0;
        for (HeldAsset& held : fixed_assets_) total += DepreciateMonths(held, 1);
        if (total > 0)
            AddLine(firm, NextNote(), "AMORT", EndOf(month), "Amortizare lunară", "6811", "2813", total, "Diverse", "");
    }

    //! Expenses and income paid for the rest of the year at its first worked
    //! month and spread evenly over its months: an insurance policy on 471
    //! for two firms in three, a rent received in advance on 472 for one in
    //! four. Amounts follow from the firm alone, so the other books keep
    //! their random draws.
    void MakeDeferrals(SagaFirm& firm, year_month month) {
        if (options_.product == FixtureProduct::PartidaSimpla) return;
        const int months_left = 13 - static_cast<int>(static_cast<unsigned>(month.month()));
        const auto spread = [&](Deferral& deferral, std::string_view account, Bani monthly, std::string_view paid_text,
                                std::string_view paid_debit, std::string_view paid_credit, std::string_view share_text,
                                std::string_view share_debit, std::string_view share_credit) {
            if (deferral.year != month.year()) {
                deferral.year = month.year();
                deferral.left = monthly * months_left;
                AddLine(firm, NextNote(), "AV" + Code(static_cast<int>(static_cast<unsigned>(month.month())), 2),
                        Day(month, 5), std::string(paid_text), std::string(paid_debit), std::string(paid_credit),
                        deferral.left, "Banca", "");
            }
            const Bani share = std::min(monthly, deferral.left);
            if (share <= 0) return;
            AddLine(firm, NextNote(),
                    std::string(account) + "-" + Code(static_cast<int>(static_cast<unsigned>(month.month())), 2),
                    EndOf(month), std::string(share_text), std::string(share_debit), std::string(share_credit), share,
                    "Diverse", "");
            deferral.left -= share;
        };
        if (firm.id % 3 != 0) {
            spread(insurance_, "471", Bani{10000} * (1 + firm.id % 4), "Poliță de asigurare plătită în avans", "471",
                   "5121", "Asigurare — cota lunară", "613", "471");
        }
        if (firm.id % 4 == 1) {
            spread(rent_, "472", Bani{25000} * (1 + firm.id % 3), "Chirie încasată în avans", "5121", "472",
                   "Venit din chirie — cota lunară", "472", "706");
        }
    }

    //! Books `months` of straight-line depreciation, never beyond the value;
    //! returns the amount.
    static Bani DepreciateMonths(HeldAsset& held, int months) {
        Bani booked = 0;
        for (int i = 0; i < months && held.asset.remaining_months > 0; ++i) {
            const Bani amount = held.asset.remaining_months == 1
                                    ? held.asset.value - held.asset.depreciation
                                    : std::min(held.monthly, held.asset.value - held.asset.depreciation);
            held.asset.depreciation += amount;
            --held.asset.remaining_months;
            booked += amount;
        }
        held.asset.remaining = held.asset.value - held.asset.depreciation;
        return booked;
    }

    //! Saga's month-end revaluation of the euro account, saved in DC under
    //! the note that posts the difference. Now and then Saga cannot validate
    //! the currency balance: it then saves the row with no difference (the
    //! balance kept as it was) and posts nothing.
    void MakeRevaluation(SagaFirm& firm, year_month month) {
        if (!firm.tables.revaluations || euro_ == 0 || !bank_booked_) return;
        const year_month_day date = EndOf(month);
        const Rate4 rate = RateOn(date);
        const bool validated = random_.Chance(90);
        const Bani recalculated = validated ? ToLei(euro_, rate) : euro_lei_;
        const Bani difference = recalculated - euro_lei_;
        const int note = NextNote();
        if (difference > 0)
            AddLine(firm, note, "REEV", date, "Reevaluare 5124", "5124", "765", difference, "Diverse", "");
        if (difference < 0)
            AddLine(firm, note, "REEV", date, "Reevaluare 5124", "665", "5124", -difference, "Diverse", "");
        SagaRevaluation saved;
        saved.note = note;
        saved.year = static_cast<int>(month.year());
        saved.month = static_cast<int>(static_cast<unsigned>(month.month()));
        saved.account = "5124";
        saved.name = "Conturi la bănci în valută";
        saved.type = "A";
        saved.balance = euro_lei_;
        saved.balance_currency = euro_;
        saved.rate = rate;
        saved.recalculated = recalculated;
        saved.difference = euro_lei_ - recalculated;  // positive: a loss
        saved.ok = validated ? 1 : 0;
        firm.revaluations.push_back(std::move(saved));
        euro_lei_ = recalculated;
    }

    void MakeVatClosing(SagaFirm& firm, year_month month) {
        const year_month_day date = EndOf(month);
        const int note = NextNote();
        const Bani offset = std::min(vat_collected_, vat_deductible_);
        if (offset > 0) AddLine(firm, note, "TVA", date, "Regularizare TVA", "4427", "4426", offset, "Diverse", "");
        if (vat_collected_ > offset)
            AddLine(firm, note, "TVA", date, "TVA de plată", "4427", "4423", vat_collected_ - offset, "Diverse", "");
        if (vat_deductible_ > offset)
            AddLine(firm, note, "TVA", date, "TVA de recuperat", "4424", "4426", vat_deductible_ - offset, "Diverse",
                    "");
        vat_collected_ = vat_deductible_ = 0;
    }

    //! The income tax of the quarter ending with `month`, booked before the
    //! month's accounts are closed into 121: a micro-enterprise's tax on the
    //! quarter's turnover (698 = 4418) at 1%, or 3% for an activity that paid
    //! it from 2024, less the bonus that Saga's closing of a fourth quarter
    //! now and then grants; a profit-tax payer's 16% of the quarter's profit
    //! (691 = 4411). Saga's closing of the quarter (INCHIDERI) records the
    //! micro rate, or no rate under profit tax, when its account lines
    //! (INCH_CV) are written too; the last quarter of the books is often not
    //! closed yet, and a firm that moved to profit tax leaves its later
    //! quarters to the D700.
    void MakeQuarterTax(SagaFirm& firm, year_month month, year_month posted_through) {
        if (options_.product == FixtureProduct::PartidaSimpla) return;  // Saga PS keeps no such closings
        const year_month_day date = EndOf(month);
        const bool micro =
            tax_kind_ == TaxKind::Micro || (tax_kind_ == TaxKind::MovedToProfitTax && date < *profit_tax_since_);
        Bani turnover = 0;
        Bani profit = 0;
        for (std::size_t i = quarter_start_; i < firm.ledger.size(); ++i) {
            const SagaLedgerLine& line = firm.ledger[i];
            const std::string debit = line.ResolvedDebit();
            const std::string credit = line.ResolvedCredit();
            if (debit.starts_with("121") || credit.starts_with("121")) continue;
            if (credit.starts_with("70")) turnover += line.amount;
            if (debit.starts_with("70")) turnover -= line.amount;
            if (credit.starts_with("7")) profit += line.amount;
            if (debit.starts_with("6")) profit -= line.amount;
        }
        const int year = static_cast<int>(month.year());
        const int closed_month = static_cast<int>(static_cast<unsigned>(month.month()));
        const bool last_quarter = month + std::chrono::months{3} > posted_through;
        const bool closed = !(last_quarter && tax_random_.Chance(40));
        if (micro) {
            const std::string& caen = *firm.company.caen_code;
            const int rate = year >= 2024 && (caen == "6201" || caen == "5610") ? 3 : 1;
            const Bani tax = Percent(std::max<Bani>(turnover, 0), rate);
            Bani bonus = 0;
            if (closed) {
                SagaTaxClosing closing{.pk = static_cast<int>(firm.tax_closings.size()) + 1,
                                       .year = year,
                                       .month = closed_month,
                                       .micro_rate = rate * 100};
                if (closed_month == 12 && year >= 2021 && year <= 2025 && tax_random_.Chance(30)) {
                    bonus = Percent(tax, 3);
                    closing.bonus = bonus;
                    closing.bonus_type = "Bonificatie 3 %";
                }
                firm.tax_closings.push_back(std::move(closing));
            }
            if (tax - bonus > 0) {
                AddLine(firm, NextNote(), "IMP", date, "Impozit pe veniturile microîntreprinderilor", "698", "4418",
                        tax - bonus, "Diverse", "");
            }
            return;
        }
        if (profit > 0) {
            AddLine(firm, NextNote(), "IMP", date, "Impozit pe profit", "691", "4411", Percent(profit, 16), "Diverse",
                    "");
        }
        if (closed && tax_kind_ == TaxKind::ProfitTax) {
            firm.tax_closings.push_back({.pk = static_cast<int>(firm.tax_closings.size()) + 1,
                                         .year = year,
                                         .month = closed_month,
                                         .micro_rate = 0});
            MakeFiscalClosing(firm, year, closed_month);
        }
    }

    //! The account lines Saga's profit-tax closing writes (INCH_CV): every
    //! expense and revenue account with what it took from 1 January to the
    //! closing, before the month's accounts are closed into 121; the profit
    //! tax itself is not deductible, everything else is taxed whole.
    void MakeFiscalClosing(SagaFirm& firm, int year, int month) {
        if (!firm.tables.fiscal_closing_lines) return;
        std::map<std::string, Bani> amounts;
        for (std::size_t i = year_start_; i < firm.ledger.size(); ++i) {
            const SagaLedgerLine& line = firm.ledger[i];
            const std::string& debit = line.ResolvedDebit();
            const std::string& credit = line.ResolvedCredit();
            if (debit.starts_with("121") || credit.starts_with("121")) continue;
            if (debit.starts_with("6")) amounts[debit] += line.amount;
            if (credit.starts_with("6")) amounts[credit] -= line.amount;
            if (credit.starts_with("7")) amounts[credit] += line.amount;
            if (debit.starts_with("7")) amounts[debit] -= line.amount;
        }
        for (const auto& [account, amount] : amounts) {
            const ChartEntry* entry = FindChartEntry(account.substr(0, account.find('.')));
            const Bani non_deductible = account.starts_with("691") ? amount : 0;
            firm.fiscal_closing_lines.push_back({year, month, account,
                                                 entry ? std::optional<std::string>(entry->name) : std::nullopt, amount,
                                                 non_deductible, amount - non_deductible});
        }
    }

    //! One firm in six, chosen by its number, has the bank statements of its
    //! last worked month still to book when the books have at least four
    //! months: that month holds its invoices, payroll and VAT closing but no
    //! entry on a bank account, as when the office works a month before the
    //! bank's statements come in.
    bool BankStatementsPending(const SagaFirm& firm, year_month month) const {
        return options_.product != FixtureProduct::PartidaSimpla && options_.months >= 4 && firm.id % 6 == 3 &&
               firm.posted_through && month == *firm.posted_through;
    }

    //! The balance of the accounts starting with `prefix` from the lines dated
    //! up to `date`, on the credit side (credits less debits).
    static Bani CreditBalance(const SagaFirm& firm, std::string_view prefix, year_month_day date) {
        Bani balance = 0;
        for (const SagaLedgerLine& line : firm.ledger) {
            if (line.date > date) continue;
            if (line.ResolvedCredit().starts_with(prefix)) balance += line.amount;
            if (line.ResolvedDebit().starts_with(prefix)) balance -= line.amount;
        }
        return balance;
    }

    //! The dividend tax withheld in a year, in percent.
    static int DividendTaxPercent(int year) {
        if (year <= 2022) return 5;
        if (year <= 2024) return 8;
        if (year == 2025) return 10;
        return 16;
    }

    //! Dividends of a few firms, chosen by their number so that the others
    //! keep their draws. One in four declares in May half of the profit
    //! carried on 117 (117 = 457), withholds the dividend tax (457 = 446)
    //! and pays the rest in June when the bank holds it. Another one in four
    //! distributes interim dividends in September out of the year's result
    //! so far (463 = 457), withholds the tax and pays them at once, and the
    //! next May declares that much of the profit and regularises the interim
    //! dividends against it (457 = 463).
    void MakeDividends(SagaFirm& firm, year_month month) {
        if (options_.product == FixtureProduct::PartidaSimpla) return;
        const unsigned m = static_cast<unsigned>(month.month());
        const int year = static_cast<int>(month.year());
        const auto withhold = [&](year_month_day date, Bani gross) {
            const Bani tax = Percent(gross, DividendTaxPercent(year));
            AddLine(firm, NextNote(), "DIV", date, "Impozit pe dividende reținut", "457", "446", tax, "Diverse", "");
            return gross - tax;
        };
        const auto pay = [&](year_month_day date, Bani net) {
            if (!bank_booked_ || net <= 0 || -CreditBalance(firm, "5121", date) < net) return;
            AddLine(firm, NextNote(), "OP" + Code(m, 2), date, "Plată dividende asociați", "457", "5121", net, "Banca",
                    "");
        };
        if (firm.id % 4 == 3) {
            if (m == 5) {
                const year_month_day date = Day(month, 20);
                const Bani declared = std::max<Bani>(CreditBalance(firm, "117", date) / 2 / 10000 * 10000, 0);
                if (declared >= 100000) {
                    AddLine(firm, NextNote(), "AGA", date, "Dividende repartizate din profitul reportat", "117", "457",
                            declared, "Diverse", "");
                    dividends_due_ = withhold(date, declared);
                }
            }
            if (m == 6) {
                pay(Day(month, 10), dividends_due_);
                dividends_due_ = 0;
            }
        }
        if (firm.id % 4 == 0) {
            if (m == 5 && interim_ > 0) {
                const year_month_day date = Day(month, 20);
                AddLine(firm, NextNote(), "AGA", date, "Dividende repartizate din profitul reportat", "117", "457",
                        interim_, "Diverse", "");
                AddLine(firm, NextNote(), "AGA", date, "Regularizare dividende interimare", "457", "463", interim_,
                        "Diverse", "");
                interim_ = 0;
            }
            if (m == 9 && result_ >= 500000) {
                const year_month_day date = Day(month, 15);
                const Bani interim = result_ * 3 / 10 / 10000 * 10000;
                AddLine(firm, NextNote(), "DIV", date, "Dividende interimare", "463", "457", interim, "Diverse", "");
                pay(date, withhold(date, interim));
                interim_ += interim;
            }
        }
    }

    //! On the 25th of every worked month the firm pays from the bank what it
    //! owed the budget at the end of the month before: VAT, the payroll taxes
    //! and contributions, the income tax of the quarter and the dividend tax,
    //! each while the bank holds it. One firm in four, chosen by its number,
    //! leaves the VAT of its last three worked months unpaid, past its due date.
    void MakeTaxPayments(SagaFirm& firm, year_month month) {
        if (options_.product == FixtureProduct::PartidaSimpla || !bank_booked_) return;
        struct Obligation {
            std::string_view account, text;
        };
        static constexpr Obligation kObligations[] = {
            {"4423", "Plată TVA"},
            {"444", "Plată impozit pe salarii"},
            {"4315", "Plată CAS"},
            {"4316", "Plată CASS"},
            {"4411", "Plată impozit pe profit"},
            {"4418", "Plată impozit pe veniturile microîntreprinderilor"},
            {"446", "Plată impozit pe dividende"},
        };
        const year_month_day owed_at{sys_days{Day(month, 1)} - days{1}};
        const year_month_day date = Day(month, 25);
        const bool behind_with_vat = firm.id % 4 == 2 && month + std::chrono::months{3} > *firm.posted_through;
        Bani bank = -CreditBalance(firm, "5121", date);
        for (const Obligation& obligation : kObligations) {
            if (obligation.account == "4423" && behind_with_vat) continue;
            const Bani owed = CreditBalance(firm, obligation.account, owed_at);
            if (owed <= 0 || owed > bank) continue;
            AddLine(firm, NextNote(), "OP" + std::string(obligation.account), date, std::string(obligation.text),
                    std::string(obligation.account), "5121", owed, "Banca", "");
            bank -= owed;
        }
    }

    //! Closes the month's expense and revenue accounts into 121.
    void MakeMonthEndClosing(SagaFirm& firm, year_month month) {
        std::map<std::string, Bani> expenses, revenues;
        for (std::size_t i = month_start_; i < firm.ledger.size(); ++i) {
            const SagaLedgerLine& line = firm.ledger[i];
            if (line.ResolvedDebit().starts_with("6")) expenses[line.ResolvedDebit()] += line.amount;
            if (line.ResolvedCredit().starts_with("7")) revenues[line.ResolvedCredit()] += line.amount;
        }
        const year_month_day date = EndOf(month);
        const int note = NextNote();
        for (const auto& [account, amount] : expenses) {
            AddLine(firm, note, "INCH", date, "Închidere cheltuieli", "121", account, amount, "Inchidere", "");
            result_ -= amount;
        }
        for (const auto& [account, amount] : revenues) {
            AddLine(firm, note, "INCH", date, "Închidere venituri", account, "121", amount, "Inchidere", "");
            result_ += amount;
        }
    }

    void MakeFixedAssetRecords(SagaFirm& firm) {
        for (const HeldAsset& held : fixed_assets_) firm.fixed_assets.push_back(held.asset);
    }

    //! The formulas of the computed balance sheet, as Saga keeps them for a
    //! firm that set it up: a set for each of the two year ends before the
    //! books' year (the older one's key and row numbers padded with blanks,
    //! as some databases hold them), each row of the short balance sheet with
    //! its formula in Saga's own notation, and the rows Saga skips: line
    //! number 0 and a row without its balance-sheet row. One firm in six,
    //! chosen by its number, always has them.
    void MakeFormulas(SagaFirm& firm) {
        if (firm.id % 6 == 2 && options_.product != FixtureProduct::PartidaSimpla) firm.tables.formulas = true;
        if (!firm.tables.formulas) return;
        static constexpr std::pair<std::string_view, std::string_view> kRows[] = {
            {"1", "(201, d) + (203, d) + (205, d) + (208, d) - (280, c) - (290, c)"},
            {"2", "(211, d) + (212, d) + (213, d) + (214, d) + (231, d) - (281, c) - (291, c)"},
            {"3", "(261, d) + (265, d) + (267, d) - (296, c)"},
            {"4", "r1 + r2 + r3"},
            {"5",
             "(301, d) + (302, d) + (303, d) + (331, d) + (345, d) + (371, d) + (378, d) - (378, c) + (4091, d) - "
             "(391, c) - (397, c) - (4428.M, c)"},
            {"6a",
             "(411, d) + (418, d) + (4424, d) + (4428, d) + (445, d) + (446, d) + (461, d) + (473, d) - (491, c)"},
            {"6b", "(463, d)"},
            {"6", "r6a + r6b"},
            {"7", "(501, d) + (505, d) + (508, d) - (591, c)"},
            {"8", "(5112, d) + (512, d) - (512, c) + (531, d) + (532, d) + (542, d)"},
            {"9", "r5 + r6 + r7 + r8"},
            {"10", "r11 + r12"},
            {"11", "(471, d)"},
            {"12", ""},
            {"13",
             "(401, c) + (403, c) + (404, c) + (408, c) + (419, c) + (421, c) + (431, c) + (436, c) + (4423, c) + "
             "(441, c) + (444, c) + (446, c) + (447, c) + (4481, c) + (455, c) + (457, c) + (462, c) + (473, c) + "
             "(519, c)"},
            {"14", "r9 + r11 - r13 - r20 - r23 - r26"},
            {"15", "r4 + r12 + r14"},
            {"16", "(162, c) + (167, c) + (168, c) - (169, c)"},
            {"17", "(151, c)"},
            {"18", "r19 + r22 + r25 + r28"},
            {"19", "(475, c)"},
            {"20", "(475, c)"},
            {"21", ""},
            {"22", "r23 + r24"},
            {"23", "(472, c)"},
            {"24", ""},
            {"25", "r26 + r27"},
            {"26", ""},
            {"27", ""},
            {"28", "(2075, c)"},
            {"29", "r30 + r31 + r32 + r33 + r34"},
            {"30", "(1012, c)"},
            {"31", "(1011, c)"},
            {"32", "(1015, c)"},
            {"33", ""},
            {"34", "(1031, c)"},
            {"35", "(104, c)"},
            {"36", "(105, c)"},
            {"37", "(106, c)"},
            {"38", "(109, c)"},
            {"39", ""},
            {"40", ""},
            {"41", "max[ (117, c) , 0 ]"},
            {"42", "max[ (117, d) , 0 ]"},
            {"43", "max[ (121, c) , 0 ]"},
            {"44", "max[ (121, d) , 0 ]"},
            {"45", "(129, d)"},
            {"46", "r29+r35+r36+r37-r38+r39-r40+r41-r42+r43-r44-r45"},
            {"47", "(1016, c)"},
            {"48", "(1017, c)"},
            {"49", "r46 + r47 + r48"},
        };
        firm.formulas.clear();
        for (const int year : {options_.year - 2, options_.year - 1}) {
            const bool padded = year == options_.year - 2;
            const std::string set = (padded ? " 12" : "12") + std::to_string(year);
            int line = 0;
            for (const auto& [row, formula] : kRows) {
                firm.formulas.push_back(
                    {set, ++line, padded ? " " + std::string(row) + " " : std::string(row), std::string(formula)});
            }
            firm.formulas.push_back({set, 0, "99", "nefolosit"});
            firm.formulas.push_back({set, ++line, std::nullopt, "(8035, d)"});
        }
    }

    int NextNote() { return ++notes_; }

    SagaLedgerLine& AddLine(SagaFirm& firm, int note, std::string number, year_month_day date, std::string text,
                            std::string debit, std::string credit, Bani amount, std::string journal,
                            std::string partner) {
        SagaLedgerLine& line = firm.ledger.emplace_back();
        line.pk = static_cast<int>(firm.ledger.size());
        line.note = note;
        line.document_number = std::move(number);
        line.date = date;
        line.explanation = std::move(text);
        line.debit_account = std::move(debit);
        line.credit_account = std::move(credit);
        line.amount = amount;
        line.journal = std::move(journal);
        line.partner_code = std::move(partner);
        return line;
    }

    void AddCurrencyLine(SagaFirm& firm, int note, std::string number, year_month_day date, std::string text,
                         std::string debit, std::string credit, Bani amount, std::string journal, std::string partner,
                         Bani currency_amount, Rate4 rate) {
        SagaLedgerLine& line = AddLine(firm, note, std::move(number), date, std::move(text), std::move(debit),
                                       std::move(credit), amount, std::move(journal), std::move(partner));
        line.currency = "EUR";
        line.currency_amount = currency_amount;
        line.rate = rate;
    }

    //! A compound article as Saga keeps it: a total line "% = credit" for the
    //! sum, then one line per leg "debit = %". The posted columns show "%" on
    //! the compound side and each leg's real account on the other; the
    //! resolved columns give each leg its real pair and the total line "%" on
    //! both sides, so a reader of either pair of columns counts the article once.
    void AddCompoundCredit(SagaFirm& firm, int note, const std::string& number, year_month_day date,
                           const std::string& text, const std::string& credit,
                           const std::vector<std::pair<std::string, Bani>>& legs, const std::string& journal,
                           const std::string& partner) {
        Bani total = 0;
        for (const auto& leg : legs) total += leg.second;
        SagaLedgerLine& head = AddLine(firm, note, number, date, text, "%", credit, total, journal, partner);
        head.resolved_credit = "%";
        for (const auto& [debit, amount] : legs)
            AddLine(firm, note, number, date, text, debit, "%", amount, journal, partner).resolved_credit = credit;
    }

    const SagaFixtureOptions& options_;
    FixtureRandom random_;
    //! The draws of what only the VAT journals read (document lines beyond
    //! the one every document has, VAT regimes, reverse charge, exemptions),
    //! kept apart so that the rest of the books draw as they always did.
    FixtureRandom vat_random_;
    //! The draws of the firm's income-tax regime and its quarter closings.
    FixtureRandom tax_random_;
    //! The draw of the address in the firm's company record.
    FixtureRandom email_random_;
    std::uint64_t stock_seed_;  //!< the stock books' own stream (SagaStockGenerator)
    std::unique_ptr<SagaStockGenerator> stock_;
    std::map<int, int> sale_notes_;  //!< the note of each booked sale, by the sale's id
    TaxKind tax_kind_ = TaxKind::Micro;
    std::optional<year_month_day> profit_tax_since_;  //!< a firm that moved to profit tax: from then on
    std::size_t quarter_start_ = 0;                   //!< the first ledger line of the quarter being made
    std::size_t year_start_ = 0;                      //!< the first ledger line of the year being made
    std::optional<year_month_day> cash_vat_since_;    //!< the firm applies VAT on receipt from then on
    std::string accountant_;
    std::set<std::string>& used_names_;
    std::string series_;
    std::vector<std::vector<OpenInvoice>> open_sales_;      //!< per client
    std::vector<std::vector<OpenInvoice>> open_purchases_;  //!< per supplier
    std::vector<OpenExport> open_exports_;
    std::vector<HeldAsset> fixed_assets_;
    Bani vat_collected_ = 0, vat_deductible_ = 0;
    Bani euro_ = 0, euro_lei_ = 0;  //!< the euro account's balance in euro cents and in bani
    //! A payment spread over the months of its year, and what is not yet spread.
    struct Deferral {
        std::chrono::year year{0};
        Bani left = 0;
    };
    Deferral insurance_;           //!< on 471
    Deferral rent_;                //!< on 472
    Bani off_balance_ = 0;         //!< what 8035 holds
    Bani result_ = 0;              //!< the year's result closed into 121 so far, profit positive
    Bani dividends_due_ = 0;       //!< dividends declared, net of their tax, not paid yet
    Bani interim_ = 0;             //!< interim dividends (463) not yet regularised
    bool bank_booked_ = true;      //!< the bank statements of the month being made are booked
    std::size_t month_start_ = 0;  //!< the first ledger line of the month being made
    int notes_ = 0;
};

}  // namespace

int CifControlDigit(std::string_view digits) {
    constexpr std::string_view kKey = "753217532";
    if (digits.size() > kKey.size())
        throw std::invalid_argument("a CIF has at most nine digits before its control digit");
    const std::string_view key = kKey.substr(kKey.size() - digits.size());
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * (key[i] - '0');
    const int control = sum * 10 % 11;
    return control == 10 ? 0 : control;
}

SagaInstallationData SagaDataGenerator::Generate() const {
    SagaInstallationData data;
    data.product = options_.product;
    data.blocat_column = options_.blocat_column;
    data.caen_catalogue = StandardCaenCatalogue();
    FixtureRandom random(options_.seed);

    const std::string accountant_family(Pick(random, kFamilyNames));
    const std::string accountant_given(Pick(random, kGivenNames));
    data.people = {
        {1, "", "Supervizor"},
        {2, accountant_family, accountant_given},
        {3, std::string(Pick(random, kFamilyNames)), std::string(Pick(random, kGivenNames))},
    };
    for (SagaPerson& person : data.people) GiveLogin(person);

    const int blocked =
        options_.blocat_column && options_.firms >= 2 ? static_cast<int>(random.Between(2, options_.firms)) : 0;
    std::set<std::string> used_names;
    for (int id = 1; id <= options_.firms; ++id) {
        const std::uint64_t seed = random.Fork();
        FirmGenerator generator(options_, seed, data.Accountant(), used_names);
        data.firms.push_back(generator.Make(id, options_.blocks_a_firm && id == blocked));
        AddOperationsData(data.firms.back(), data.people, options_, seed ^ kOperationsStream);
        data.firms.back().payroll = SagaPayrollGenerator(options_, seed ^ kPayrollStream).Make(data.firms.back());
        AddD112Books(data.firms.back());
    }
    return data;
}

}  // namespace tallyvane::testing
