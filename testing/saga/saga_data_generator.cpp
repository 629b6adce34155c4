#include "testing/saga/saga_data_generator.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "testing/saga/fixture_random.h"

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
    "Popescu", "Ionescu", "Popa", "Stan", "Dumitru", "Stoica", "Gheorghe", "Matei", "Ciobanu", "Rusu",
    "Munteanu", "Constantin", "Moldovan", "Lungu", "Ștefănescu", "Țurcanu", "Răducanu", "Bălan", "Mureșan",
    "Drăgan", "Tănase", "Șerban", "Nistor", "Cârstea", "Țăranu", "Vlădescu",
};
constexpr std::string_view kGivenNames[] = {
    "Ion", "Maria", "Andrei", "Elena", "Mihai", "Ioana", "Alexandru", "Ana", "Gheorghe", "Cristina", "Ștefan",
    "Mădălina", "Vasile", "Raluca", "Bogdan", "Irina", "Răzvan", "Oana", "Tudor", "Cătălina", "Florin", "Corina",
};
constexpr std::string_view kPlaces[] = {
    "Carpați", "Bucegi", "Someș", "Mureș", "Dunărea", "Ceahlău", "Retezat", "Făgăraș", "Țara Bârsei", "Siret",
    "Bistrița", "Măgura", "Stejarul", "Izvorul", "Albina", "Șoimul", "Bănățeana", "Ardeleana", "Dobrogea",
    "Vrancea", "Câmpia Verde", "Lacul Roșu", "Poiana", "Țibleș",
};
constexpr std::string_view kTrades[] = {
    "Construcții", "Transport", "Distribuție", "Comerț", "Consultanță", "Panificație", "Mobilă", "Agro",
    "Instalații", "Turism", "Imobiliare", "Tâmplărie", "Software", "Textile", "Prestări Servicii", "Logistică",
    "Auto Service", "Legume și Fructe", "Țesături",
};
constexpr std::string_view kStreets[] = {
    "Str. Mihai Eminescu", "Bd. Unirii", "Str. Ștefan cel Mare", "Calea Victoriei", "Str. Avram Iancu",
    "Str. Tudor Vladimirescu", "Aleea Trandafirilor", "Str. Republicii", "Bd. Independenței", "Str. Gheorghe Doja",
    "Șos. Pantelimon", "Str. Mărășești", "Str. Horea", "Calea Moșilor", "Str. Țebei", "Str. Câmpului",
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
    {"371", "Marfă", 300, 25000}, {"6022", "Combustibil", 100, 1500}, {"605", "Energie electrică", 200, 3000},
    {"612", "Chirie", 800, 6000}, {"626", "Servicii telecomunicații", 50, 400}, {"628", "Servicii prestate de terți", 150, 8000},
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

struct Partner {
    std::string code;
    std::string name;
};

//! Builds one firm from its own random stream.
class FirmGenerator {
public:
    FirmGenerator(const SagaFixtureOptions& options, std::uint64_t seed, std::string accountant,
                  std::set<std::string>& used_names)
        : options_(options), random_(seed), accountant_(std::move(accountant)), used_names_(used_names) {}

    SagaFirm Make(int id, bool blocked) {
        SagaFirm firm;
        firm.id = id;
        firm.code = Code(id, 4);
        firm.blocked = blocked;
        MakeIdentity(firm);
        MakeSignatures(firm);
        MakeBooks(firm);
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
                firm.name = "Asociația " + std::string(Pick(random_, kPlaces)) + " " + std::string(county.localities[0]);
            } else if (sole_trader) {
                firm.name = family + " " + given + " " + std::string(Pick(random_, kSoleTraderKinds));
            } else {
                switch (random_.Between(0, 4)) {
                    case 0: firm.name = std::string(Pick(random_, kPlaces)) + " " + std::string(Pick(random_, kTrades)); break;
                    case 1: firm.name = std::string(Pick(random_, kTrades)) + " " + std::string(Pick(random_, kPlaces)); break;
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
            company.block = std::string(1, static_cast<char>('A' + random_.Between(0, 7))) + std::to_string(random_.Between(1, 20));
            if (random_.Chance(50)) company.entrance = std::to_string(random_.Between(1, 4));
            company.floor = random_.Chance(15) ? "P" : std::to_string(random_.Between(1, 10));
            company.apartment = std::to_string(random_.Between(1, 120));
        }
        company.locality = std::string(random_.Pick(std::span<const std::string_view>(county.localities)));
        company.county = std::string(county.name);
        if (random_.Chance(85)) {
            company.phone = random_.Chance(60) ? "07" + Digits(random_, 2) + " " + Digits(random_, 3) + " " + Digits(random_, 3)
                                               : std::string(county.phone_prefix) + " " + Digits(random_, 3) + " " + Digits(random_, 3);
        }
        company.admin_family_name = family;
        company.admin_given_name = given;
        if (single_entry) firm.taxpayer_kind.clear();  // Saga PS masters have no TIP_P
    }

    void MakeSignatures(SagaFirm& firm) {
        if (!random_.Chance(60)) return;
        const std::string admin = *firm.company.admin_family_name + " " + *firm.company.admin_given_name;
        int id = 0;
        for (std::string_view report : kReportCodes) {
            if (!random_.Chance(50)) continue;
            if (random_.Chance(30)) {
                SagaSignatureRow old;
                old.id = ++id;
                old.report = std::string(report);
                old.line1 = "Director";
                old.is_last = false;
                firm.signatures.push_back(std::move(old));
            }
            SagaSignatureRow row;
            row.id = ++id;
            row.report = (random_.Chance(10) ? " " : "") + std::string(report);
            row.line1 = "Administrator " + admin;
            if (random_.Chance(70)) row.line2 = "Întocmit " + accountant_;
            if (random_.Chance(25)) row.line3 = random_.Chance(50) ? std::string("Verificat") : std::string("   ");
            firm.signatures.push_back(std::move(row));
        }
    }

    void MakeBooks(SagaFirm& firm) {
        if (options_.months <= 0) return;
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
        year_month active_through = last;
        if (firm.blocked) active_through = first;
        if (lag < options_.months) firm.posted_through = std::min(active_through, last - std::chrono::months{lag});

        MakePartners();
        for (int i = 0; i < 3; ++i) series_ += static_cast<char>('A' + random_.Between(0, 25));
        for (year_month month = first; month <= active_through; month += std::chrono::months{1}) {
            const bool posted = firm.posted_through && month <= *firm.posted_through;
            MakeMonth(firm, month, posted);
        }
    }

    void MakePartners() {
        const int suppliers = static_cast<int>(random_.Between(3, 6));
        for (int i = 1; i <= suppliers; ++i) suppliers_.push_back({Code(i, 5), PartnerName()});
        const int clients = static_cast<int>(random_.Between(3, 6));
        for (int i = 1; i <= clients; ++i) clients_.push_back({Code(i, 5), PartnerName()});
    }

    std::string PartnerName() {
        switch (random_.Between(0, 2)) {
            case 0: return std::string(Pick(random_, kPlaces)) + " " + std::string(Pick(random_, kTrades)) + " SRL";
            case 1: return std::string(Pick(random_, kFamilyNames)) + " " + std::string(Pick(random_, kTrades)) + " SRL";
            default: return std::string(Pick(random_, kTrades)) + " " + std::string(Pick(random_, kPlaces)) + " SA";
        }
    }

    int Jitter(int average) {
        if (average <= 0) return 0;
        return static_cast<int>(random_.Between(average - average / 2, average + average / 2));
    }

    void MakeMonth(SagaFirm& firm, year_month month, bool posted) {
        // Documents are made in date order, so that sales invoices are
        // numbered as they were issued.
        std::vector<std::pair<int, bool>> documents;  // day, is a purchase
        for (int i = Jitter(options_.documents_per_month); i > 0; --i) {
            const bool purchase = random_.Chance(45);
            documents.emplace_back(static_cast<int>(random_.Between(1, 28)), purchase);
        }
        std::stable_sort(documents.begin(), documents.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [day, purchase] : documents) {
            if (purchase) {
                MakePurchase(firm, Day(month, day), posted);
            } else {
                MakeSale(firm, Day(month, day), posted);
            }
        }
        if (!posted) return;
        const int notes = Jitter(options_.notes_per_month);
        for (int i = 0; i < notes; ++i) MakeTreasuryNote(firm, month);
        MakePayroll(firm, month);
        MakeVatClosing(firm, month);
        MakeMonthEndClosing(firm, month);
    }

    //! A document with its VAT at the day's standard rate; validated as users
    //! do: nearly always in a worked month, often not yet in a later one.
    SagaDocument MakeDocument(int id, std::string number, year_month_day date, int due_days, const Partner& partner,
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
        return document;
    }

    void MakePurchase(SagaFirm& firm, year_month_day date, bool posted) {
        const PurchaseKind& kind = Pick(random_, kPurchaseKinds);
        const Partner& supplier = random_.Pick(std::span<const Partner>(suppliers_));
        std::string number = Digits(random_, static_cast<int>(random_.Between(4, 7)));
        const Bani base = random_.Between(kind.min_lei * 100, kind.max_lei * 100);
        SagaDocument document = MakeDocument(static_cast<int>(firm.purchases.size()) + 1, std::move(number), date, 30, supplier,
                                             base, "401", posted);
        document.partner_name = supplier.name;
        if (posted && document.validated) {
            const int note = NextNote();
            const std::string text = Clip("Factură " + document.number + " " + supplier.name + ", " + std::string(kind.what), 100);
            AddLine(firm, note, document.number, date, text, std::string(kind.account), "401", document.base, "Intrari", supplier.code);
            AddLine(firm, note, document.number, date, text, "4426", "401", document.vat, "Intrari", supplier.code);
            payables_[supplier.code] += document.total;
            vat_deductible_ += document.vat;
        }
        firm.purchases.push_back(std::move(document));
    }

    void MakeSale(SagaFirm& firm, year_month_day date, bool posted) {
        const Partner& client = random_.Pick(std::span<const Partner>(clients_));
        const int id = static_cast<int>(firm.sales.size()) + 1;
        const int due_days = random_.Chance(50) ? 15 : 30;
        const Bani base = random_.Between(200 * 100, 40000 * 100);
        SagaDocument document = MakeDocument(id, series_ + Code(id, 4), date, due_days, client, base, "4111", posted);
        if (posted && document.validated) {
            const int note = NextNote();
            const std::string text = Clip("Factură " + document.number + " " + client.name, 100);
            const std::string revenue = random_.Chance(60) ? "704" : "707";
            AddLine(firm, note, document.number, date, text, "4111", revenue, document.base, "Iesiri", client.code);
            AddLine(firm, note, document.number, date, text, "4111", "4427", document.vat, "Iesiri", client.code);
            receivables_[client.code] += document.total;
            vat_collected_ += document.vat;
        }
        firm.sales.push_back(std::move(document));
    }

    //! A bank or cash note: a payment, a collection, a withdrawal or a fee.
    void MakeTreasuryNote(SagaFirm& firm, year_month month) {
        const year_month_day date = Day(month, static_cast<int>(random_.Between(1, 28)));
        const std::string number = "OP" + Digits(random_, 3);
        const int note = NextNote();
        switch (random_.Between(0, 4)) {
            case 0:
                if (AddSettlement(firm, note, number, date, suppliers_, payables_, "Plată ", "401", "5121")) return;
                break;
            case 1:
                if (AddSettlement(firm, note, number, date, clients_, receivables_, "Încasare ", "5121", "4111")) return;
                break;
            case 2:
                AddLine(firm, note, "DP" + Digits(random_, 3), date, "Ridicare numerar", "5311", "5121",
                        random_.Between(5, 30) * 10000, "Casa", "");
                return;
            case 3:
                AddLine(firm, note, "BF" + Digits(random_, 4), date, "Bon fiscal combustibil", "6022", "5311",
                        random_.Between(8000, 60000), "Casa", "");
                return;
            default:
                break;
        }
        AddLine(firm, note, "EXTRAS", date, "Comision bancar", "627", "5121", random_.Between(500, 9000), "Banca", "");
    }

    //! A bank payment to a supplier or collection from a client of part or all
    //! of what is open with the partner, in whole lei; false when nothing is.
    bool AddSettlement(SagaFirm& firm, int note, const std::string& number, year_month_day date,
                       const std::vector<Partner>& partners, std::map<std::string, Bani>& open, std::string_view what,
                       std::string debit, std::string credit) {
        const Partner& partner = random_.Pick(std::span<const Partner>(partners));
        Bani& owed = open[partner.code];
        if (owed < 100) return false;
        const Bani amount = random_.Chance(60) ? owed : random_.Between(1, owed / 100) * 100;
        owed -= amount;
        AddLine(firm, note, number, date, Clip(std::string(what) + partner.name, 100), std::move(debit), std::move(credit),
                amount, "Banca", partner.code);
        return true;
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
        AddLine(firm, NextNote(), number, date, "Plată salarii", "421", "5121", gross - pension - health - tax, "Banca", "");
    }

    void MakeVatClosing(SagaFirm& firm, year_month month) {
        const year_month_day date = EndOf(month);
        const int note = NextNote();
        const Bani offset = std::min(vat_collected_, vat_deductible_);
        if (offset > 0) AddLine(firm, note, "TVA", date, "Regularizare TVA", "4427", "4426", offset, "Diverse", "");
        if (vat_collected_ > offset) AddLine(firm, note, "TVA", date, "TVA de plată", "4427", "4423", vat_collected_ - offset, "Diverse", "");
        if (vat_deductible_ > offset) AddLine(firm, note, "TVA", date, "TVA de recuperat", "4424", "4426", vat_deductible_ - offset, "Diverse", "");
        vat_collected_ = vat_deductible_ = 0;
    }

    //! Closes the month's expense and revenue accounts into 121.
    void MakeMonthEndClosing(SagaFirm& firm, year_month month) {
        std::map<std::string, Bani> expenses, revenues;
        for (const SagaLedgerLine& line : firm.ledger) {
            if (year_month{line.date.year(), line.date.month()} != month) continue;
            if (line.debit_account.starts_with("6")) expenses[line.debit_account] += line.amount;
            if (line.credit_account.starts_with("7")) revenues[line.credit_account] += line.amount;
        }
        const year_month_day date = EndOf(month);
        const int note = NextNote();
        for (const auto& [account, amount] : expenses) AddLine(firm, note, "INCH", date, "Închidere cheltuieli", "121", account, amount, "Inchidere", "");
        for (const auto& [account, amount] : revenues) AddLine(firm, note, "INCH", date, "Închidere venituri", account, "121", amount, "Inchidere", "");
    }

    int NextNote() { return ++notes_; }

    void AddLine(SagaFirm& firm, int note, std::string number, year_month_day date, std::string text, std::string debit,
                 std::string credit, Bani amount, std::string journal, std::string partner) {
        SagaLedgerLine line;
        line.pk = static_cast<int>(firm.ledger.size()) + 1;
        line.note = note;
        line.document_number = std::move(number);
        line.date = date;
        line.explanation = std::move(text);
        line.debit_account = std::move(debit);
        line.credit_account = std::move(credit);
        line.amount = amount;
        line.journal = std::move(journal);
        line.partner_code = std::move(partner);
        firm.ledger.push_back(std::move(line));
    }

    const SagaFixtureOptions& options_;
    FixtureRandom random_;
    std::string accountant_;
    std::set<std::string>& used_names_;
    std::string series_;
    std::vector<Partner> suppliers_, clients_;
    std::map<std::string, Bani> payables_, receivables_;
    Bani vat_collected_ = 0, vat_deductible_ = 0;
    int notes_ = 0;
};

}  // namespace

int CifControlDigit(std::string_view digits) {
    constexpr std::string_view kKey = "753217532";
    if (digits.size() > kKey.size()) throw std::invalid_argument("a CIF has at most nine digits before its control digit");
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
    FixtureRandom random(options_.seed);

    const std::string accountant_family(Pick(random, kFamilyNames));
    const std::string accountant_given(Pick(random, kGivenNames));
    data.people = {
        {1, "", "Supervizor"},
        {2, accountant_family, accountant_given},
        {3, std::string(Pick(random, kFamilyNames)), std::string(Pick(random, kGivenNames))},
    };

    const int blocked = options_.blocat_column && options_.firms >= 2 ? static_cast<int>(random.Between(2, options_.firms)) : 0;
    std::set<std::string> used_names;
    for (int id = 1; id <= options_.firms; ++id) {
        FirmGenerator generator(options_, random.Fork(), data.Accountant(), used_names);
        data.firms.push_back(generator.Make(id, id == blocked));
    }
    return data;
}

}  // namespace tallyvane::testing
