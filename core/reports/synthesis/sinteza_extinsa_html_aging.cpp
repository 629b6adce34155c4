// The overdue-invoice cards: the overdue amount spread over six brackets of
// days past due, and the partners with the largest overdue amounts, for the
// clients here and for the suppliers on their own page.

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/number_format.h"
#include "core/common/ro_culture.h"
#include "core/common/romanian_numerals.h"
#include "core/common/text.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_identity.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {

using common::Decimal;
using common::RoCulture;
using common::RomanianNumerals;
using namespace std::chrono;
using repositories::OpenItemRow;

namespace {

// Rounds an amount to whole lei. Comparisons and differences below go through it first, so that a
// decision rests on whole lei and not on bani the reader never sees.
Decimal R(const Decimal& value) { return value.Round(0, common::RoundingMode::AwayFromZero); }

// Gives the amount as printed text. Comparing the result with "0" asks whether the reader would
// see a zero, which also catches small remainders that an exact zero test would let through.
std::string N0(const Decimal& value) { return SintezaHtml::WholeLei(value); }

}  // namespace

// Designated initializers must follow the order in which PartnerWords declares its fields.
// BalanceSentence quotes the words «sold în cont» that LatePartnersCard writes beside a partner,
// so the two texts have to change together.
const SintezaExtinsaHtml::PartnerWords SintezaExtinsaHtml::ClientLateWords = {
    .LateTitle = "Clienți cu facturi scadente neîncasate",
    .Partner = "Client",
    .One = "client",
    .Many = "clienți",
    .OneMore = "Încă un client",
    .LateSentence =
        "Clienții sunt ordonați după suma scadentă și neîncasată la această dată. Suma unui client cuprinde "
        "toate facturile lui din tabelul de vechime de mai sus.",
    .BalanceSentence =
        "La clienții la care apare «sold în cont», facturile scadente depășesc soldul din contabilitate: "
        "diferența sunt încasări sau alte sume care nu au fost legate de o factură anume.",
};

// The supplier wording for the same card. LateSentence points to the aging table above ("de mai
// sus"), as it does for clients, so this card belongs after the aging card on the page.
const SintezaExtinsaHtml::PartnerWords SintezaExtinsaHtml::SupplierLateWords = {
    .LateTitle = "Furnizori cu facturi scadente neachitate",
    .Partner = "Furnizor",
    .One = "furnizor",
    .Many = "furnizori",
    .OneMore = "Încă un furnizor",
    .LateSentence =
        "Furnizorii sunt ordonați după suma scadentă și neachitată la această dată. Suma unui furnizor "
        "cuprinde toate facturile lui din tabelul de vechime de mai sus.",
    .BalanceSentence =
        "La furnizorii la care apare «sold în cont», facturile scadente depășesc soldul din "
        "contabilitate: diferența sunt plăți sau alte sume care nu au fost legate de o factură anume.",
};

// Works out part / total * 100 as a whole percentage: 250 of 1000 gives "25%". A zero or negative
// total yields a dash, which also prevents a division by zero. Each share is rounded on its own,
// so the shares in a row need not add up to exactly 100.
std::string SintezaExtinsaHtml::Share(const Decimal& part, const Decimal& total) {
    if (total.Sign() <= 0) return "–";
    return fmt::format("{}%", R(part / total * Decimal(100)).ToInt64());
}

// Expects a positive difference, since the sentence says the invoices exceed the account balance.
// The clients flag picks both the account, 411 or 401, and the matching word for receipts or
// payments.
std::string SintezaExtinsaHtml::UnallocatedSentence(year_month_day as_of, const Decimal& difference,
                                                    const Decimal& balance, bool clients) {
    return fmt::format(
        "Totalul se calculează pe facturi, nu din balanță: la {} el este cu {} mai mare decât soldul contului {} ({}), "
        "din cauza {} sau a altor sume din cont care nu au fost legate de o factură anume (diferență nealocată).",
        RoCulture::ShortDate(as_of), SintezaHtml::MoneyLei(difference), clients ? "411" : "401",
        SintezaHtml::MoneyLei(balance), clients ? "încasărilor" : "plăților");
}

// Describes the invoices whose id is in take_over_ids, or returns an empty string when there is
// nothing visible to describe. The caller must leave out the paragraph in that case.
std::string SintezaExtinsaHtml::TakenOverInvoicesSentence(std::span<const OpenItemRow> invoices,
                                                          const std::set<std::int32_t>& take_over_ids) {
    Decimal amount;
    std::vector<const OpenItemRow*> kept;
    for (const OpenItemRow& invoice : invoices) {
        if (!take_over_ids.contains(invoice.id)) continue;
        amount += invoice.amount;
        // An invoice that rounds to zero lei still adds to the amount but is neither counted nor
        // dated. The pointers refer into the caller's span, so nothing is copied.
        if (!R(invoice.amount).IsZero()) kept.push_back(&invoice);
    }
    // The second test covers amounts that cancel out: 500 and -500 leave two kept invoices but a
    // sum of zero.
    if (kept.empty() || N0(amount) == "0") return {};
    // The set removes repeated dates and sorts them, so three invoices from two days name just
    // those two days, earliest first.
    std::set<year_month_day> days;
    for (const OpenItemRow* invoice : kept) days.insert(invoice->date);
    std::vector<std::string> worded;
    for (const year_month_day day : days) worded.push_back(RoCulture::ShortDate(day));
    const std::string dates = JoinRo(worded);
    // One invoice needs its own sentence, because the verbs and pronouns change along with the
    // noun.
    if (kept.size() == 1)
        return "Din acestea, o factură (" + SintezaHtml::MoneyLei(amount) + ") este un sold preluat la " + dates +
               " și are ca dată și scadență ziua preluării, așa că vechimea ei reală este cel puțin cea arătată.";
    return "Din acestea, " + RomanianNumerals::WithNoun(static_cast<std::int64_t>(kept.size()), "facturi") + " (" +
           SintezaHtml::MoneyLei(amount) + ") sunt solduri preluate la " + dates +
           " și au ca dată și scadență ziua preluării, așa că vechimea lor reală este cel puțin cea arătată.";
}

std::string SintezaExtinsaHtml::AgingBlock(const SintezaModel& model) {
    // An empty list still gets its card: it says that no invoice is overdue.
    if (!model.open_items) return {};
    // Stays empty when the model has no collection data, and AgingCard then keeps the default
    // note. A zero in its place would be compared as a real balance and present the whole total as
    // unallocated.
    std::optional<Decimal> balance;
    if (model.collection) balance = model.collection->closing;
    return AgingCard(model.open_items->Items(), model.to, "Facturi scadente neîncasate la",
                     "Nicio factură de vânzare scadentă și neîncasată la " + RoCulture::ShortDate(model.to) + ".",
                     "Facturile de vânzare cu scadența la această dată sau depășită și rest de încasat, grupate după "
                     "numărul de zile trecute de la scadență, ca în scadențarul clienților.",
                     "Totalul se calculează pe facturi, nu din balanță, și poate diferi de soldul contului 411: acesta "
                     "cuprinde și facturile încă nescadente și încasările care nu sunt legate de o factură.",
                     balance, true, model.preluare_facturi_clienti.Items());
}

// Builds the bracket table and its notes for clients or suppliers. The title and the texts go into
// the HTML unescaped, so callers must pass them ready for output.
std::string SintezaExtinsaHtml::AgingCard(std::span<const OpenItemRow> invoices, year_month_day as_of,
                                          std::string_view title, std::string_view empty_text,
                                          std::string_view introduction, std::string_view default_note,
                                          const std::optional<Decimal>& ledger_balance, bool clients,
                                          const std::set<std::int32_t>& take_over_ids) {
    const ReceivablesAging::Aging aging = ReceivablesAging::Compute(invoices, as_of);
    const Decimal total = aging.Total();
    std::string out = fmt::format("<div class=\"card ag\">\r\n<h2>{} {}<span class=\"tot num\">{}</span></h2>\r\n",
                                  title, RoCulture::ShortDate(as_of), SintezaHtml::MoneyLei(total));
    // The heading is already written, so this only adds the message and closes the card. The total
    // is tested besides the count because invoices may exist and still sum to zero lei.
    if (aging.Count() == 0 || N0(total) == "0")
        return out + "<div class=\"none\">" + std::string(empty_text) + "</div>\r\n</div>\r\n";

    // The heading and the three rows walk the same brackets in the same order, which keeps the
    // columns aligned.
    out += "<table><tr><th>Zile de la scadență</th>";
    for (const ReceivablesAging::Bracket& bracket : aging.brackets)
        out += "<th>" + SintezaHtml::Escape(bracket.label) + "</th>";
    out += "<th>Total</th></tr>\r\n<tr><td>Lei</td>";
    for (const ReceivablesAging::Bracket& bracket : aging.brackets)
        out += "<td class=\"num\">" + N0(bracket.amount) + "</td>";
    out += "<td class=\"num t\">" + N0(total) + "</td></tr>\r\n<tr><td>Facturi</td>";
    for (const ReceivablesAging::Bracket& bracket : aging.brackets)
        out += "<td class=\"num\">" + common::FormatNumber(bracket.count, 0) + "</td>";
    out += "<td class=\"num t\">" + common::FormatNumber(aging.Count(), 0) + "</td></tr>\r\n<tr><td>% din total</td>";
    for (const ReceivablesAging::Bracket& bracket : aging.brackets)
        out += "<td class=\"num\">" + Share(bracket.amount, total) + "</td>";
    out += "<td class=\"num t\">100%</td></tr>\r\n</table>\r\n";

    std::string closing(default_note);
    if (ledger_balance) {
        // Both sides are rounded before subtracting, so the difference agrees with whole lei: 1200
        // against 1000 gives 200.
        const Decimal difference = R(total) - R(*ledger_balance);
        // Only an excess over the ledger replaces the default note. A larger ledger balance is
        // normal, as the account may also hold invoices that are not yet due.
        if (difference.Sign() > 0) closing = UnallocatedSentence(as_of, difference, *ledger_balance, clients);
    }
    const std::string taken_over =
        take_over_ids.empty() ? std::string() : TakenOverInvoicesSentence(invoices, take_over_ids);
    out += "<div class=\"note\"><p>" + std::string(introduction) + "</p>";
    if (!taken_over.empty()) out += "<p>" + taken_over + "</p>";
    out += "<p>" + closing + "</p></div>\r\n</div>\r\n";
    return out;
}

// Unlike AgingBlock, an empty list produces no card here, since that block already reports that
// nothing is overdue.
std::string SintezaExtinsaHtml::LateClientsBlock(const SintezaModel& model) {
    if (!model.open_items || model.open_items->empty()) return {};
    return LatePartnersCard(model.open_items->Items(), model.to, ClientLateWords);
}

std::string SintezaExtinsaHtml::LatePartnersCard(std::span<const OpenItemRow> invoices, year_month_day as_of,
                                                 const PartnerWords& words) {
    const ReceivablesAging::LateClientList list = ReceivablesAging::LateClients(invoices, as_of, 10);
    const Decimal total = list.Total();
    if (N0(total) == "0") return {};
    // A remainder that prints as zero gets no row of its own, and the heading then counts only the
    // partners shown.
    const bool others = list.others_count > 0 && N0(list.others_amount) != "0";
    const int shown = static_cast<int>(list.shown.size());
    std::string phrase;
    // With 10 shown and a ClientCount of 13, the heading reads "primii 10 din 13". Otherwise it
    // gives a plain count with the noun in the right form.
    if (others && shown > 0) {
        phrase = fmt::format("primii {} din {}", shown, common::FormatNumber(list.ClientCount(), 0));
    } else {
        const int count = others ? list.ClientCount() : shown;
        phrase = RomanianNumerals::WithNoun(count, words.One, words.Many);
    }
    std::string out = fmt::format(
        "<div class=\"card ag lc\">\r\n<h2>{} · {}<span class=\"tot num\">{}</span></h2>\r\n<table><tr><th>{}</th>"
        "<th>Facturi</th><th>Zile de la scadență, cea mai veche</th><th>Lei</th><th>% din total</th></tr>\r\n",
        words.LateTitle, phrase, SintezaHtml::MoneyLei(total), words.Partner);
    // Set once any row prints a ledger balance, so the sentence explaining it appears only when
    // there is something to explain.
    bool balance_note = false;
    for (const ReceivablesAging::LateClient& partner : list.shown) {
        // A partner without a name is identified by its code, as in "Client cod" followed by the
        // code.
        const std::string name = common::IsBlank(partner.name) ? std::string(words.Partner) + " cod " + partner.cod
                                                               : common::Trim(partner.name);
        std::vector<std::string> small;
        if (const std::optional<std::string> cif = SintezaIdentity::PrintableCif(partner.cif))
            small.push_back("CUI " + SintezaHtml::Escape(*cif));
        // A missing balance adds nothing, while a balance of zero is compared like any other. With
        // 800 overdue and 500 in the ledger, the row shows "sold în cont 500".
        if (partner.balance && R(partner.amount) > R(*partner.balance)) {
            const std::string number = N0(*partner.balance);
            small.push_back("sold în cont " + number + " " + std::string(SintezaHtml::LeiWord(number)));
            balance_note = true;
        }
        // The cell is assembled as HTML: the name is escaped here and the CUI when it was added,
        // so the finished cell must not be escaped again.
        std::string cell = SintezaHtml::Escape(name);
        if (!small.empty()) {
            cell += " <small>";
            for (std::size_t i = 0; i < small.size(); ++i) cell += (i > 0 ? " · " : "") + small[i];
            cell += "</small>";
        }
        out += fmt::format(
            "<tr><td>{}</td><td class=\"num\">{}</td><td class=\"num\">{}</td><td class=\"num\">{}</td><td "
            "class=\"num\">{}</td></tr>\r\n",
            cell, common::FormatNumber(partner.invoices, 0), common::FormatNumber(partner.oldest_days, 0),
            N0(partner.amount), Share(partner.amount, total));
    }
    // The row for the remaining partners leaves the oldest-days cell empty but keeps it, so that
    // the amounts stay under their headings.
    if (others) {
        // "Alți" is plural, so a single remaining partner takes the fixed OneMore text instead of
        // a counted phrase.
        const std::string label = list.others_count == 1
                                      ? std::string(words.OneMore)
                                      : "Alți " + RomanianNumerals::WithNoun(list.others_count, words.Many);
        out += fmt::format(
            "<tr><td>{}</td><td class=\"num\">{}</td><td></td><td class=\"num\">{}</td><td class=\"num\">{}</td></tr>"
            "\r\n",
            label, common::FormatNumber(list.others_invoices, 0), N0(list.others_amount),
            Share(list.others_amount, total));
    }
    out += "</table>\r\n<div class=\"note\"><p>" + std::string(words.LateSentence) + "</p>";
    if (balance_note) out += "<p>" + std::string(words.BalanceSentence) + "</p>";
    out += "</div>\r\n</div>\r\n";
    return out;
}

}  // namespace tallyvane::reports
