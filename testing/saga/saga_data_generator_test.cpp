/*
 * Runs SagaDataGenerator on fixed seeds and checks the returned SagaInstallationData in memory,
 * with no database behind it. Options() supplies the common settings, a test adjusts them where it
 * needs to, and Generate() returns the data whose firms the test then walks. Two sorts of
 * expectation are mixed: rules that must hold for a firm, line or document wherever it occurs, and
 * tallies over the whole installation, checked after the loop, which prove that a wanted case
 * occurs at all. The tallies depend on the seed, so a change in how the generator draws its
 * choices can bring one to zero while the rules still hold. The tests share no state and can run
 * in any order.
 */
#include "testing/saga/saga_data_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <tuple>

namespace tallyvane::testing {
namespace {

using std::chrono::year_month;
using std::chrono::year_month_day;

// The year is not set here, yet many tests spell out 2024, so they depend on the default year of
// SagaFixtureOptions. With 12 months the books then run to December 2024. The 25 firms give the
// tallies enough room for the rarer cases; fewer firms could leave some of them out.
SagaFixtureOptions Options(std::uint64_t seed, FixtureProduct product = FixtureProduct::ContabilitateFinanciara) {
    SagaFixtureOptions options;
    options.seed = seed;
    options.firms = 25;
    options.months = 12;
    options.product = product;
    return options;
}

//! One side of a ledger line: an account of at least three characters, "%"
//! facing a real account (a compound note), or blank facing an account of
//! classes 8 and 9 (a one-sided off-balance-sheet line).
bool IsAccountSide(const std::string& side, const std::string& other) {
    // Judges one side only, so callers ask twice with the arguments swapped. "%" against "401"
    // passes, while "%" against "%" fails because the other side is one character long.
    if (side == "%") return other.size() >= 3;
    // Two blank sides fail here, since an empty string starts with neither 8 nor 9. A blank side
    // against "8033" passes, and against "5121" it fails.
    if (side.empty()) return other.starts_with("8") || other.starts_with("9");
    return side.size() >= 3;
}

bool AllDigits(std::string_view text) {
    // all_of is true for an empty range, so emptiness is ruled out first. The lambda takes
    // unsigned char because std::isdigit is undefined for negative values, which a plain char
    // holding a byte of a Romanian letter can be.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

//! "J40/1234/2015": a letter, the county number, a number, a year.
bool LooksLikeRegistryNumber(const std::string& text, char letter) {
    // If there is no slash at all, first is npos and first + 1 wraps to 0, so the second search
    // merely repeats the first and also gives npos. Both results are tested on the next line,
    // before any substr uses them.
    const auto first = text.find('/'), second = text.find('/', first + 1);
    if (text.empty() || text[0] != letter || first == std::string::npos || second == std::string::npos) return false;
    // For "J40/1234/2015" first is 3 and second is 8, so the parts are "40", "1234" and "2015". An
    // empty middle part, as in "J40//2015", fails in AllDigits.
    return text.substr(1, first - 1).size() == 2 && AllDigits(text.substr(1, first - 1)) &&
           AllDigits(text.substr(first + 1, second - first - 1)) && text.substr(second + 1).size() == 4 &&
           AllDigits(text.substr(second + 1));
}

TEST(CifControlDigit, MatchesKnownTaxIds) {
    // The seven digits meet the weights 3, 2, 1, 7, 5, 3, 2 and sum to 154; 1540 is a multiple of
    // 11, so the remainder itself is 0. The last case below reaches 0 the other way, through a
    // remainder of 10.
    EXPECT_EQ(CifControlDigit("1439984"), 0);  // 14399840, a registered company
    EXPECT_EQ(CifControlDigit("1"), 9);        // 1 x 2 = 2; 20 mod 11 = 9
    EXPECT_EQ(CifControlDigit("10000"), 0);    // 1 x 1 = 1; 10 mod 11 = 10, written 0
}

TEST(SagaDataGenerator, SameSeedSameDataOtherSeedOtherData) {
    const SagaInstallationData first = SagaDataGenerator(Options(42)).Generate();
    // A fresh generator is built for each call, so equality here means that the result follows
    // from the options alone and not from state left by an earlier run. The comparison covers
    // whatever SagaInstallationData's operator== covers.
    EXPECT_EQ(first, SagaDataGenerator(Options(42)).Generate());
    EXPECT_NE(first, SagaDataGenerator(Options(43)).Generate());
}

TEST(SagaDataGenerator, DoubleEntryFirmsLookLikeRomanianCompanies) {
    const SagaInstallationData data = SagaDataGenerator(Options(7)).Generate();
    // Stops the test on a wrong count, because the code after the loop calls front(), which is
    // undefined on an empty vector.
    ASSERT_EQ(data.firms.size(), 25u);
    std::set<std::string> names;
    int blocked = 0, vat_payers = 0;
    for (const SagaFirm& firm : data.firms) {
        SCOPED_TRACE(firm.name);
        EXPECT_TRUE(names.insert(firm.name).second) << "two firms share a name";
        EXPECT_EQ(firm.code.size(), 4u);
        EXPECT_TRUE(firm.name.ends_with(" SRL") || firm.name.ends_with(" SA"));
        // A VAT payer's tax id carries the prefix "RO", which is not part of the number and must
        // go before the control digit is computed.
        const std::string digits = firm.cif.starts_with("RO") ? firm.cif.substr(2) : firm.cif;
        vat_payers += firm.cif.starts_with("RO") ? 1 : 0;
        // An assertion and not an expectation, because the next line takes back() and cuts off the
        // last digit, which needs a non-empty string. The upper limit of 10 leaves at most nine
        // digits once the control digit is removed, the most that CifControlDigit accepts.
        ASSERT_TRUE(AllDigits(digits) && digits.size() >= 7 && digits.size() <= 10);
        EXPECT_EQ(digits.back() - '0', CifControlDigit(digits.substr(0, digits.size() - 1)));
        // Must stop the test when the number is absent, as the next line dereferences the
        // optional.
        ASSERT_TRUE(firm.registry_number);
        EXPECT_TRUE(LooksLikeRegistryNumber(*firm.registry_number, 'J')) << *firm.registry_number;
        EXPECT_EQ(firm.taxpayer_kind, "J");
        EXPECT_TRUE(firm.company.capital && *firm.company.capital >= 20000);
        EXPECT_TRUE(firm.company.street && firm.company.locality && firm.company.county &&
                    firm.company.admin_family_name);
        blocked += firm.blocked ? 1 : 0;
    }
    EXPECT_EQ(blocked, 1);
    // Together with the next line this demands a mixture: at least one firm with the "RO" prefix
    // and at least one without.
    EXPECT_GT(vat_payers, 0);
    EXPECT_LT(vat_payers, 25);
    EXPECT_FALSE(data.firms.front().blocked) << "the first firm stays open for the simplest tests";
    EXPECT_EQ(data.firms.front().posted_through, std::chrono::year{2024} / std::chrono::December)
        << "and is worked up to date";
    // Fixes the order of the people: the built-in operator at index 0 and the accountant at index
    // 1. Accountant() joins the names with the family name first.
    EXPECT_EQ(data.Accountant(), data.people[1].family_name + " " + data.people[1].given_name);
    EXPECT_TRUE(data.people[0].family_name.empty()) << "the built-in operator has no family name";
}

TEST(SagaDataGenerator, SingleEntryFirmsAreSoleTradersAndAssociations) {
    SagaFixtureOptions options = Options(9, FixtureProduct::PartidaSimpla);
    // Simulates a master table without the BLOCAT column. The generator must then block no firm,
    // since there would be nowhere to record it.
    options.blocat_column = false;
    const SagaInstallationData data = SagaDataGenerator(options).Generate();
    int associations = 0;
    for (const SagaFirm& firm : data.firms) {
        SCOPED_TRACE(firm.name);
        EXPECT_TRUE(firm.taxpayer_kind.empty()) << "Saga PS masters have no TIP_P";
        EXPECT_FALSE(firm.blocked) << "no BLOCAT column, nothing blocked";
        EXPECT_FALSE(firm.tables.fiscal_closing_lines) << "Saga writes INCH_CV for double-entry firms only";
        for (const SagaSignatureRow& row : firm.signatures) {
            // The reports print the roles; Saga's lines hold the names.
            for (const auto& line : {row.line1, row.line2, row.line3}) {
                // Signature lines are optional, and an absent one has no text to check.
                if (!line) continue;
                for (const char* role : {"Întocmit", "Verificat", "Administrator", "Director"})
                    EXPECT_FALSE(line->starts_with(role)) << *line;
            }
        }
        // The two kinds of single-entry firm differ in more than the name: an association has no
        // registry number, while a sole trader needs one with the letter F and has no capital.
        if (firm.company.is_association) {
            ++associations;
            EXPECT_TRUE(firm.name.starts_with("Asociația"));
            EXPECT_FALSE(firm.registry_number);
        } else {
            EXPECT_TRUE(firm.name.ends_with(" PFA") || firm.name.ends_with(" II") ||
                        firm.name.ends_with(" Individuală"));
            ASSERT_TRUE(firm.registry_number);
            EXPECT_TRUE(LooksLikeRegistryNumber(*firm.registry_number, 'F')) << *firm.registry_number;
            EXPECT_FALSE(firm.company.capital);
        }
    }
    EXPECT_GT(associations, 0);
}

//! The books must tell the same story the freshness check reads: a note for
//! every validated document of a posted month, and for nothing else.
TEST(SagaDataGenerator, LedgerPostsExactlyTheValidatedDocumentsOfWorkedMonths) {
    const SagaInstallationData data = SagaDataGenerator(Options(11)).Generate();
    int lagging = 0, unvalidated = 0;
    const year_month last = std::chrono::year{2024} / std::chrono::December;
    for (const SagaFirm& firm : data.firms) {
        SCOPED_TRACE(firm.name);
        // A firm without posted_through has no worked month at all and counts as lagging too. The
        // empty optional is tested first so that the comparison reads a real month.
        if (!firm.posted_through || *firm.posted_through < last) ++lagging;
        // A document number alone is not enough as a key, because two suppliers can use the same
        // one. The several lines of one note repeat the same triple and collapse into one entry.
        std::set<std::tuple<std::string, year_month_day, std::string>> posted;  // number, date, partner
        for (const SagaLedgerLine& line : firm.ledger) {
            // Also states a rule: a firm with no posted month has an empty ledger. The next line
            // dereferences the value, hence the assertion.
            ASSERT_TRUE(firm.posted_through);
            // Dates are cut down to their month, since posted_through names a month and the whole
            // of it counts as worked.
            EXPECT_LE(year_month(line.date.year(), line.date.month()), *firm.posted_through);
            EXPECT_GT(line.amount, 0);
            // This call and the next swap the sides, so both the debit and the credit are judged
            // against their opposite.
            EXPECT_TRUE(IsAccountSide(line.debit_account, line.credit_account)) << line.pk;
            EXPECT_TRUE(IsAccountSide(line.credit_account, line.debit_account)) << line.pk;
            // Invoices open when the firm came to Saga are posted by the take-over note.
            if (line.journal == "Intrari" || line.journal == "Iesiri" || line.journal == "Preluare") {
                posted.emplace(line.document_number, line.date, line.partner_code);
            }
        }
        for (const auto* documents : {&firm.purchases, &firm.sales}) {
            for (const SagaDocument& document : *documents) {
                EXPECT_EQ(document.total, document.base + document.vat);
                // False for a firm that has posted nothing, and for a document dated after the
                // last worked month. In a firm posted through October, a validated invoice of
                // November is not worked and must have no note.
                const bool worked = firm.posted_through &&
                                    year_month(document.date.year(), document.date.month()) <= *firm.posted_through;
                // Comparing the two truth values tests both directions at once: a missing note
                // fails, and so does a note for a document that is unvalidated or falls in a month
                // not yet worked.
                EXPECT_EQ(posted.contains({document.number, document.date, document.partner_code}),
                          worked && document.validated)
                    << document.number;
                unvalidated += document.validated ? 0 : 1;
            }
        }
    }
    EXPECT_GT(lagging, 0) << "some firms must lag behind for the freshness warnings";
    EXPECT_GT(unvalidated, 0);
}

//! A side that counts in the balance sheet: not "%", not blank, not class 8 or 9.
bool OnBalanceSheet(const std::string& account) {
    // The emptiness test has to come first because account[0] is read later in the chain. "4111"
    // counts; "", "%" and "8033" do not.
    return !account.empty() && account != "%" && account[0] != '8' && account[0] != '9';
}

//! What a trial balance relies on: every posting has its debit and its
//! credit, compound notes and take-over included, so that the accounts of
//! the balance sheet sum to nothing and 891 closes.
TEST(SagaDataGenerator, DoubleEntryBooksBalance) {
    SagaFixtureOptions options = Options(13);
    // Two years of history let firms start in 2022, 2023 or 2024, which the checks on first_year
    // below depend on.
    options.history_years = 2;
    const SagaInstallationData data = SagaDataGenerator(options).Generate();
    std::set<int> first_years;
    int compound = 0, resolved_elsewhere = 0, off_balance = 0, currency_legs = 0;
    for (const SagaFirm& firm : data.firms) {
        SCOPED_TRACE(firm.name);
        // Debit less credit per account over the whole ledger of the firm. An ordinary line adds
        // and subtracts the same amount, so the grand total can only leave 0 when a line has one
        // side on the balance sheet and the other off it, blank or "%".
        std::map<std::string, Bani> net;
        std::map<int, Bani> posted;  // per note: what the journal register shows on the debit less the credit
        for (const SagaLedgerLine& line : firm.ledger) {
            // One-sided off-balance-sheet lines are left out, as they have no opposite amount and
            // would make their note look unbalanced.
            if (!line.debit_account.empty() && !line.credit_account.empty()) {
                // The length test makes "%" count as nothing. Take a purchase of 119 posted as % =
                // 401 for 119, 607 = % for 100 and 4426 = % for 19: the total line subtracts 119,
                // the legs add 100 and 19, and the note ends at 0.
                posted[line.note] += line.debit_account.size() > 2 ? line.amount : 0;
                posted[line.note] -= line.credit_account.size() > 2 ? line.amount : 0;
            }
            // The books balance on the accounts the lines resolve to, not on the posted ones.
            if (OnBalanceSheet(line.ResolvedDebit())) net[line.ResolvedDebit()] += line.amount;
            // In the same purchase the total line resolves to "%" on both sides and is ignored
            // here, while the legs resolve to 607 = 401 and 4426 = 401. So 401 receives its 119
            // once, from the legs; counting the total line as well would double it.
            if (OnBalanceSheet(line.ResolvedCredit())) net[line.ResolvedCredit()] -= line.amount;
            // A compound article's total line is "%" on both resolved sides;
            // each leg resolves its "%" to the account of the other side.
            if (line.debit_account == "%") {
                EXPECT_EQ(line.ResolvedDebit(), "%");
                EXPECT_EQ(line.ResolvedCredit(), "%");
                compound += 1;
            }
            // A leg keeps its own debit account and has to name a real credit account once
            // resolved. If "%" survived there, net would take the debit without any credit.
            if (line.credit_account == "%") {
                EXPECT_NE(line.debit_account, "%");
                EXPECT_EQ(line.ResolvedDebit(), line.debit_account);
                EXPECT_NE(line.ResolvedCredit(), "%");
                resolved_elsewhere += 1;
            }
            off_balance += line.debit_account.starts_with("8") ? 1 : 0;
            currency_legs += line.currency_amount ? 1 : 0;
        }
        Bani total = 0;
        for (const auto& [account, amount] : net) total += amount;
        EXPECT_EQ(total, 0);
        for (const auto& [note, difference] : posted) EXPECT_EQ(difference, 0) << "note " << note << " as posted";
        // For a firm with no ledger the lookup creates a zero entry, so the check passes without a
        // special case.
        EXPECT_EQ(net["891"], 0) << "the take-over note closes";
        // A firm that has never been worked has neither a ledger nor a first year. The continue
        // also keeps it away from ledger.front() below, which needs at least one line.
        if (!firm.posted_through) {
            EXPECT_TRUE(firm.ledger.empty());
            EXPECT_FALSE(firm.first_year);
            continue;
        }
        ASSERT_TRUE(firm.first_year);
        first_years.insert(*firm.first_year);
        EXPECT_GE(*firm.first_year, 2022);
        EXPECT_LE(*firm.first_year, 2024);
        // Relies on the order of the ledger: the take-over note stands first, dated 1 January of
        // the firm's first year, with 891 on one of its sides.
        const SagaLedgerLine& first = firm.ledger.front();
        EXPECT_EQ(first.date, std::chrono::year{*firm.first_year} / 1 / 1);
        EXPECT_TRUE(first.debit_account == "891" || first.credit_account == "891");
    }
    EXPECT_GT(first_years.size(), 1u) << "firms come to Saga in different years";
    EXPECT_GT(compound, 0);
    EXPECT_GT(resolved_elsewhere, compound) << "compound articles have two legs or more, resolved to their accounts";
    EXPECT_GT(off_balance, 0);
    EXPECT_GT(currency_legs, 0);
}

TEST(SagaDataGenerator, ChartNamesTheAccountsOfTheBooks) {
    for (FixtureProduct product : {FixtureProduct::ContabilitateFinanciara, FixtureProduct::PartidaSimpla}) {
        const SagaInstallationData data = SagaDataGenerator(Options(17, product)).Generate();
        for (const SagaFirm& firm : data.firms) {
            SCOPED_TRACE(firm.name);
            std::set<std::string> chart;
            for (const SagaAccount& account : firm.chart) {
                EXPECT_TRUE(chart.insert(account.code).second) << "one row per code: " << account.code;
                // The product decides what the type letter means. "B" marks a bank account in a
                // single-entry chart but is one of three types allowed in a double-entry one, so
                // the two cases can't share a check.
                if (product == FixtureProduct::PartidaSimpla) {
                    // Saga PS types its cash accounts "C" and its bank accounts "B".
                    EXPECT_EQ(account.type, account.code.starts_with("53") ? "C" : "B") << account.code;
                } else {
                    EXPECT_TRUE(account.type == "A" || account.type == "P" || account.type == "B") << account.code;
                }
            }
            // The chart has to be in ascending order of code, by plain string comparison. Since
            // duplicates are refused above, the order is strict.
            EXPECT_TRUE(std::is_sorted(firm.chart.begin(), firm.chart.end(),
                                       [](const SagaAccount& a, const SagaAccount& b) { return a.code < b.code; }));
            if (product == FixtureProduct::PartidaSimpla) {
                // A single-entry chart holds the cash and bank accounts only.
                for (const std::string& code : chart)
                    EXPECT_TRUE(code.starts_with("531") || code.starts_with("512")) << code;
                continue;
            }
            // Checks the accounts as posted and as resolved, because a leg of a compound note
            // names one of its accounts only after resolving. Blank and "%" sides are no accounts
            // and need no row in the chart.
            for (const SagaLedgerLine& line : firm.ledger) {
                for (const std::string& account :
                     {line.debit_account, line.credit_account, line.ResolvedDebit(), line.ResolvedCredit()}) {
                    if (!account.empty() && account != "%") EXPECT_TRUE(chart.contains(account)) << account;
                }
            }
            for (const auto* partners : {&firm.clients, &firm.suppliers}) {
                for (const SagaPartner& partner : *partners) {
                    EXPECT_TRUE(chart.contains(partner.account)) << partner.account;
                    // The flag and the shape of the code must agree: a partner on "4111" shares
                    // the common account, while one on a code with a dot, such as "4111.00001",
                    // has an account of its own.
                    EXPECT_EQ(partner.common_account, partner.account.find('.') == std::string::npos);
                }
            }
        }
    }
}

//! Settlement rows name the note that paid and an invoice of the partner
//! that note paid, dated on or before the payment, and never pay an invoice
//! beyond its total. A settlement names its invoice by id alone, so every
//! invoice of a firm, whatever its table, has an id of its own.
TEST(SagaDataGenerator, SettlementsPayInvoicesOfTheirPartner) {
    const SagaInstallationData data = SagaDataGenerator(Options(19)).Generate();
    int settled = 0, instruments = 0;
    for (const SagaFirm& firm : data.firms) {
        SCOPED_TRACE(firm.name);
        // Brings the five kinds of invoice to one shape, so that a settlement can be checked
        // without knowing which table its invoice came from.
        struct Invoice {
            bool client = false;
            std::string partner;
            year_month_day date;
            Bani total = 0;
        };
        std::map<int, Invoice> invoices;
        // emplace leaves an existing entry alone and reports false, so an id used twice within a
        // firm fails here, even when the two invoices lie in different tables.
        const auto add = [&](int id, Invoice invoice) {
            EXPECT_TRUE(invoices.emplace(id, std::move(invoice)).second) << "two invoices of id " << id;
        };
        for (const SagaDocument& sale : firm.sales) add(sale.id, {true, sale.partner_code, sale.date, sale.total});
        for (const SagaDocument& purchase : firm.purchases)
            add(purchase.id, {false, purchase.partner_code, purchase.date, purchase.total});
        // The amount that payments are held to differs by table: the value for export sales and
        // currency purchases, the total for associated purchases and for ordinary documents.
        for (const SagaCurrencyDocument& sale : firm.export_sales)
            add(sale.id, {true, sale.partner_code, sale.date, sale.value});
        for (const SagaCurrencyDocument& purchase : firm.currency_purchases)
            add(purchase.id, {false, purchase.partner_code, purchase.date, purchase.value});
        for (const SagaCurrencyDocument& purchase : firm.associated_purchases)
            add(purchase.id, {false, purchase.partner_code, purchase.date, purchase.total});
        // The partner a note paid, and whether it was a client (a
        // collection credits the client's 4111 account).
        std::map<int, std::pair<bool, std::string>> note_partner;
        for (const SagaLedgerLine& line : firm.ledger) {
            // Lines without a partner are skipped, so note_partner holds only notes that name one.
            // The lookups further down therefore test that as well as the existence of the note.
            if (line.partner_code.empty()) continue;
            // Binds by reference, so the two assignments below write into the map. A note seen for
            // the first time starts as false with an empty partner.
            auto& [client, partner] = note_partner[line.note];
            // Once one line of the note credits 4111 the mark stays, whatever the other lines do.
            // The partner, in contrast, is taken from the last line that names one, which presumes
            // a single partner per note.
            client = client || line.credit_account.starts_with("4111");
            partner = line.partner_code;
        }
        std::map<int, Bani> paid;
        for (const auto* settlements : {&firm.settlements, &firm.currency_settlements}) {
            for (const SagaSettlement& settlement : *settlements) {
                // These two checks must stop the test, because operator[] below would quietly
                // insert an empty note or invoice and compare against that.
                ASSERT_TRUE(note_partner.contains(settlement.note)) << settlement.note;
                ASSERT_TRUE(invoices.contains(settlement.invoice)) << settlement.invoice;
                const Invoice& invoice = invoices[settlement.invoice];
                // Compares the side as well as the code, so a payment to a supplier can't settle
                // the invoice of a client that happens to have the same code.
                EXPECT_EQ(note_partner[settlement.note], std::pair(invoice.client, invoice.partner));
                EXPECT_LE(invoice.date, settlement.date) << "invoice " << settlement.invoice;
                // Adds up over both settlement lists, because an invoice can be paid in parts.
                // Payments of 60 and 40 on an invoice of 100 are accepted; 60 and 50 exceed it and
                // fail after the loop.
                paid[settlement.invoice] += settlement.amount;
                ++settled;
            }
        }
        for (const auto& [id, amount] : paid) EXPECT_LE(amount, invoices[id].total) << id;
        // Both ids an instrument carries have to be notes of this firm's ledger that name a
        // partner.
        for (const SagaInstrument& instrument : firm.instruments) {
            EXPECT_TRUE(note_partner.contains(instrument.instrument));
            EXPECT_TRUE(note_partner.contains(instrument.note));
            ++instruments;
        }
    }
    EXPECT_GT(settled, 0);
}

TEST(SagaDataGenerator, OptionalTablesAreMissingFromSomeFirms) {
    const SagaInstallationData data = SagaDataGenerator(Options(23)).Generate();
    std::map<std::string, std::pair<int, int>> seen;  // table, firms with and without it
    for (const SagaFirm& firm : data.firms) {
        const SagaOptionalTables& tables = firm.tables;
        for (const auto& [name, present] : {std::pair{"EXPORT", tables.export_sales},
                                            {"INTRD", tables.currency_purchases},
                                            {"INTRARI_ASOC", tables.associated_purchases},
                                            {"DC", tables.revaluations},
                                            {"FB", tables.formulas}}) {
            (present ? seen[name].first : seen[name].second)++;
        }
        // A table the firm lacks must have no rows in the data, since there would be nothing to
        // write them to.
        if (!tables.export_sales) EXPECT_TRUE(firm.export_sales.empty());
        if (!tables.currency_purchases) EXPECT_TRUE(firm.currency_purchases.empty());
        if (!tables.associated_purchases) EXPECT_TRUE(firm.associated_purchases.empty());
        if (!tables.revaluations) EXPECT_TRUE(firm.revaluations.empty());
        if (!tables.formulas) EXPECT_TRUE(firm.formulas.empty());
        for (const SagaRevaluation& revaluation : firm.revaluations) {
            // The saved revaluation names the note that posted its difference.
            const bool posted = std::any_of(firm.ledger.begin(), firm.ledger.end(),
                                            [&](const SagaLedgerLine& line) { return line.note == revaluation.note; });
            // Holds both ways: a difference other than 0 needs a ledger line under its note, and a
            // difference of 0 must have none.
            EXPECT_EQ(posted, revaluation.difference != 0) << revaluation.note;
            // A balance Saga could not validate is saved with no difference.
            if (revaluation.ok == 0) EXPECT_EQ(revaluation.difference, 0) << revaluation.note;
        }
    }
    // Each of the five tables has to be present in one firm and missing from another, so that
    // readers meet both situations.
    for (const auto& [name, counts] : seen) {
        EXPECT_GT(counts.first, 0) << name;
        EXPECT_GT(counts.second, 0) << name;
    }
}

//! Every document's lines carry its base and VAT, and the books hold each
//! case the VAT journals tell apart: VAT on receipt, domestic reverse charge,
//! exempt and half-deductible lines, intra-community acquisitions of goods and
//! services, associated purchases naming their invoice, VAT events of every
//! kind, and firms without O_TVA.
TEST(SagaDataGenerator, DocumentsCarryTheVatJournalCases) {
    const SagaInstallationData data = SagaDataGenerator(Options(21)).Generate();
    // Tallies per case under a descriptive key. The comparisons are added as 0 or 1, so a case is
    // registered with 0 even where it does not occur.
    std::map<std::string, int> seen;
    for (const SagaFirm& firm : data.firms) {
        SCOPED_TRACE(firm.name);
        for (const auto* documents : {&firm.purchases, &firm.sales}) {
            for (const SagaDocument& document : *documents) {
                Bani base = 0, vat = 0;
                for (const SagaDocumentLine& line : document.lines) {
                    base += line.value;
                    vat += line.vat;
                    seen["zero-rate line"] += line.rate == 0;
                    seen["N50 line"] += line.deductibility == "N50";
                }
                // The header amounts must equal the sums of the lines, to the last unit; a
                // rounding difference between line and document is not tolerated.
                EXPECT_EQ(base, document.base) << document.number;
                EXPECT_EQ(vat, document.vat) << document.number;
                seen["VAT on receipt"] += document.cash_vat == 1;
                seen["reverse charge"] += document.type == "T";
                seen["locked"] += document.lock_date.has_value();
            }
        }
        for (const SagaCurrencyDocument& document : firm.currency_purchases) {
            Bani value = 0, vat = 0;
            for (const SagaDocumentLine& line : document.lines) {
                value += line.value;
                vat += line.vat;
            }
            EXPECT_EQ(value, document.value) << document.number;
            EXPECT_EQ(vat, document.vat) << document.number;
            // More than one line stands for an acquisition that combines goods with a service.
            seen["intra-community with a service"] += document.lines.size() > 1;
        }
        for (const SagaCurrencyDocument& document : firm.associated_purchases)
            seen["associated with its invoice"] += document.linked_invoice.has_value();
        for (const SagaCurrencyDocument& document : firm.export_sales) seen["export line"] += !document.lines.empty();
        seen["firm without O_TVA"] += !firm.tables.vat_events;
        for (const SagaVatEvent& event : firm.vat_events) {
            // An event without a date is tallied under a key of its own, so its text does not
            // count towards the dated kinds asked for below.
            seen[event.date ? event.text : "undated event"] += 1;
            // The cancellation of VAT registration must not appear for a firm whose tax id still
            // has the "RO" prefix.
            if (firm.cif.starts_with("RO")) EXPECT_FALSE(event.text.starts_with("Anulare")) << event.text;
        }
    }
    // The texts have to match those of the generator letter for letter. A name that was never
    // tallied reads as 0 and fails with that name in the message.
    for (const char* name :
         {"zero-rate line", "N50 line", "VAT on receipt", "reverse charge", "locked", "intra-community with a service",
          "associated with its invoice", "export line", "firm without O_TVA", "undated event",
          "Inregistrare in scopuri de TVA lunara", "Inregistrare in scopuri de TVA trimestriala",
          "Anulare inregistrare in scopuri de TVA", "Aplica sistemul TVA la incasare"}) {
        EXPECT_GT(seen[name], 0) << name;
    }
}

TEST(SagaDataGenerator, SalesInvoicesAreNumberedInDateOrder) {
    const SagaInstallationData data = SagaDataGenerator(Options(5)).Generate();
    for (const SagaFirm& firm : data.firms) {
        // Looks at the order of the list: dates may repeat, because the comparison is strict, but
        // they may not step back.
        EXPECT_TRUE(std::is_sorted(firm.sales.begin(), firm.sales.end(),
                                   [](const SagaDocument& a, const SagaDocument& b) { return a.date < b.date; }))
            << firm.name;
    }
}

TEST(SagaDataGenerator, CountsOfASpan) {
    const SagaInstallationData data = SagaDataGenerator(Options(3)).Generate();
    const SagaFirm& firm = data.firms.front();
    // Both ends belong to the span, here and in the methods under test, so documents of 1 and 31
    // March count.
    const year_month_day from = std::chrono::year{2024} / 3 / 1, to = std::chrono::year{2024} / 3 / 31;
    int lines = 0, validated = 0, unvalidated = 0;
    for (const SagaLedgerLine& line : firm.ledger) lines += from <= line.date && line.date <= to;
    for (const auto* documents : {&firm.purchases, &firm.sales}) {
        for (const SagaDocument& document : *documents) {
            if (from <= document.date && document.date <= to) (document.validated ? validated : unvalidated)++;
        }
    }
    // The methods are compared with plain loops over the same data. The last argument of
    // DocumentsIn chooses between validated and unvalidated documents.
    EXPECT_EQ(firm.LedgerLinesIn(from, to), lines);
    EXPECT_EQ(firm.DocumentsIn(from, to, true), validated);
    EXPECT_EQ(firm.DocumentsIn(from, to, false), unvalidated);
    // Guards against a span in which there is nothing to count, where the comparisons above would
    // agree on 0 and prove nothing.
    EXPECT_GT(lines + validated, 0);
}

//! Double-entry firms pay the micro-enterprise tax or the profit tax, with
//! the micro box, the quarter closings and the booked tax agreeing, and one
//! moved to profit tax on 1 July by a D700 change; single-entry firms have
//! neither box nor closings.
TEST(SagaDataGenerator, FirmsPayTheMicroTaxOrTheProfitTax) {
    const SagaInstallationData data = SagaDataGenerator(Options(29)).Generate();
    int micro = 0, profit = 0, moved = 0, closings = 0;
    for (const SagaFirm& firm : data.firms) {
        SCOPED_TRACE(firm.name);
        ASSERT_TRUE(firm.company.micro.has_value());
        EXPECT_TRUE(firm.company.caen_code.has_value());
        // The change is recognised by its text and its exact date. The same text on another day
        // would not count, and the firm would be judged by its micro box alone.
        const bool d700 = std::any_of(firm.vat_events.begin(), firm.vat_events.end(), [](const SagaVatEvent& event) {
            return event.text == "Trecere la impozit pe profit" && event.date == std::chrono::year{2024} / 7 / 1;
        });
        // Matches the debit account exactly as posted, so an analytic account such as "691.01"
        // would not be found.
        const auto booked = [&](std::string_view account, year_month_day from) {
            return std::any_of(firm.ledger.begin(), firm.ledger.end(), [&](const SagaLedgerLine& line) {
                return line.debit_account == account && line.date >= from;
            });
        };
        // Serves as a lower bound ahead of the books, so that booked() searches the ledger without
        // a limit in time.
        const year_month_day books_start = std::chrono::year{2020} / 1 / 1;
        // Has to be asked before the micro box: a firm that moved has the box at 0, like a payer
        // of profit tax, but its closings still carry a micro rate and would fail the last branch.
        if (d700) {
            ++moved;
            EXPECT_EQ(*firm.company.micro, 0);
            for (const SagaTaxClosing& closing : firm.tax_closings) {
                // Only 2024 is cut off at June, the last month before the change; closings of
                // earlier years may fall in any month.
                if (closing.year == 2024) EXPECT_LE(closing.month, 6);
                // A missing rate is read as 0 and so fails, just like a rate of 0.
                EXPECT_GT(closing.micro_rate.value_or(0), 0);
            }
            // Tax on 698 may be booked for the time before the move, but not from 1 July on.
            EXPECT_FALSE(booked("698", std::chrono::year{2024} / 7 / 1));
        } else if (*firm.company.micro != 0) {
            ++micro;
            for (const SagaTaxClosing& closing : firm.tax_closings) {
                // Closings fall at the end of a quarter: months 3, 6, 9 and 12.
                EXPECT_EQ(closing.month % 3, 0);
                EXPECT_TRUE(closing.micro_rate == 100 || closing.micro_rate == 300);
            }
            EXPECT_FALSE(booked("691", books_start));
        } else {
            ++profit;
            // Every closing of a profit-tax payer has its account lines, so the fiscal register prints it.
            std::set<std::pair<int, int>> closed, with_lines;
            for (const SagaTaxClosing& closing : firm.tax_closings) {
                EXPECT_EQ(closing.micro_rate, 0);
                closed.insert({closing.year, closing.month});
            }
            for (const SagaFiscalClosingLine& line : firm.fiscal_closing_lines) {
                with_lines.insert({line.year, line.month});
                ASSERT_TRUE(line.account && line.amount);
                EXPECT_TRUE(line.account->starts_with("6") || line.account->starts_with("7")) << *line.account;
                EXPECT_EQ(line.taxable + line.non_deductible, *line.amount);
                // Splits a line wholly one way or the other. An amount of 500 on 691, the profit
                // tax itself, is 500 non-deductible and 0 taxable; on another account it is 0
                // non-deductible and 500 taxable.
                EXPECT_EQ(line.non_deductible, line.account->starts_with("691") ? *line.amount : 0);
            }
            // Equality of the sets excludes a closing without lines as well as lines whose month
            // has no closing.
            EXPECT_EQ(closed, with_lines);
            closings += static_cast<int>(closed.size());
            EXPECT_FALSE(booked("698", books_start));
        }
    }
    EXPECT_GT(micro, 0);
    EXPECT_GT(profit, 0);
    EXPECT_GT(moved, 0);
    EXPECT_GT(closings, 0);

    // The loop refers to a member of the object Generate() returns, and that keeps the whole
    // object alive until the loop ends. Going through a function that returns a reference to the
    // firms could lose this and leave the loop with destroyed data.
    for (const SagaFirm& firm : SagaDataGenerator(Options(29, FixtureProduct::PartidaSimpla)).Generate().firms) {
        EXPECT_FALSE(firm.company.micro.has_value());
        EXPECT_TRUE(firm.tax_closings.empty());
    }
}

//! Beside the books: a modification log of several operators over several
//! days of every busy month, and documents of partners missing from the
//! partner lists, unvalidated and so never posted; for firms of both kinds.
TEST(SagaDataGenerator, FirmsKeepAnActivityLogAndSomeUnlistedPartners) {
    for (FixtureProduct product : {FixtureProduct::ContabilitateFinanciara, FixtureProduct::PartidaSimpla}) {
        const SagaInstallationData data = SagaDataGenerator(Options(23, product)).Generate();
        int without_log = 0, unlisted_suppliers = 0, unlisted_clients = 0;
        for (const SagaPerson& person : data.people) {
            EXPECT_TRUE(person.login && !person.login->empty());
            // The password has to be present but, unlike the login, may be empty.
            EXPECT_TRUE(person.password.has_value());
        }
        for (const SagaFirm& firm : data.firms) {
            SCOPED_TRACE(firm.name);
            // A firm without the log table must have no log entries, and the firm with id 1 has to
            // have the table. The continue also leaves such a firm out of the partner checks
            // below.
            if (!firm.tables.activity_log) {
                ++without_log;
                EXPECT_TRUE(firm.activity.empty());
                EXPECT_NE(firm.id, 1);
                continue;
            }
            std::set<std::string> users;
            std::set<year_month_day> days;
            for (const SagaActivityWrite& write : firm.activity) {
                users.insert(write.user.value_or(""));
                // Cuts the time of day off, so several writes on one day count as one day.
                days.insert(year_month_day{std::chrono::floor<std::chrono::days>(write.at)});
            }
            // Several operators and days are demanded only of firms that have been worked and are
            // not blocked; for the rest the log may be shorter or empty.
            if (firm.posted_through && !firm.blocked) {
                EXPECT_GE(users.size(), 2u);
                EXPECT_GE(days.size(), 3u);
            }
            const auto listed = [](const std::vector<SagaPartner>& partners, const std::string& code) {
                return std::any_of(partners.begin(), partners.end(),
                                   [&code](const SagaPartner& partner) { return partner.code == code; });
            };
            for (const SagaDocument& purchase : firm.purchases) {
                // Only documents whose partner is missing from the list go on to the check. They
                // must be unvalidated, which by the posting rule tested above also keeps them out
                // of the ledger.
                if (listed(firm.suppliers, purchase.partner_code)) continue;
                EXPECT_FALSE(purchase.validated) << purchase.partner_code;
                ++unlisted_suppliers;
            }
            for (const SagaDocument& sale : firm.sales) {
                if (listed(firm.clients, sale.partner_code)) continue;
                EXPECT_FALSE(sale.validated) << sale.partner_code;
                ++unlisted_clients;
            }
        }
        EXPECT_GT(without_log, 0);
        EXPECT_GT(unlisted_suppliers, 0);
        EXPECT_GT(unlisted_clients, 0);
    }
}

//! A few firms carry what the check before closing must find: a day whose
//! cash ends below zero, and 473 left open at the year's end.
TEST(SagaDataGenerator, AFewFirmsCarryWhatTheClosingCheckFinds) {
    const SagaInstallationData data = SagaDataGenerator(Options(31)).Generate();
    int negative_cash = 0, open_suspense = 0;
    for (const SagaFirm& firm : data.firms) {
        // The map sorts by day, and the running balance below depends on that; the ledger itself
        // need not be in date order for it.
        std::map<year_month_day, Bani> cash;
        Bani suspense = 0;
        for (const SagaLedgerLine& line : firm.ledger) {
            // Uses the resolved accounts, so that cash moved by a leg of a compound note is
            // counted and its total line is not.
            if (line.ResolvedDebit() == "5311") cash[line.date] += line.amount;
            if (line.ResolvedCredit() == "5311") cash[line.date] -= line.amount;
            if (line.ResolvedDebit().starts_with("473")) suspense += line.amount;
            if (line.ResolvedCredit().starts_with("473")) suspense -= line.amount;
        }
        Bani balance = 0;
        int below = 0;
        // Judges the balance at the end of each day, not within it. Movements of 100, -150 and 80
        // on three days give 100, -50 and 30, so one day is below zero. The sum has to run through
        // every day, even after a negative one.
        for (const auto& [day, movement] : cash) below += (balance += movement) < 0 ? 1 : 0;
        negative_cash += below > 0 ? 1 : 0;
        open_suspense += suspense != 0 ? 1 : 0;
    }
    EXPECT_GE(negative_cash, 2);
    // Integer division makes half of 25 firms 12, so at most 11 may have negative cash.
    EXPECT_LT(negative_cash, static_cast<int>(data.firms.size()) / 2) << "a few firms, not most";
    EXPECT_GE(open_suspense, 2);
    EXPECT_LE(open_suspense, 6);
}

//! What the extended synthesis shows of the books is in some of them:
//! taxes paid from the bank by the 25th of the next month (and one firm in
//! four behind with its VAT), dividends declared from 117 and interim
//! dividends on 463 regularised the next May, each with its tax on 446, a
//! last worked month without bank statements, and the computed balance
//! sheet's formulas.
TEST(SagaDataGenerator, SomeBooksCarryTaxPaymentsDividendsABankGapAndFormulas) {
    SagaFixtureOptions options = Options(37);
    // Needed for the dividends: an interim dividend is regularised in May of the following year,
    // so books of a single year could not show both steps.
    options.history_years = 2;
    const SagaInstallationData data = SagaDataGenerator(options).Generate();
    int paying = 0, behind = 0, declared = 0, interim = 0, regularised = 0, bank_gaps = 0, formula_sets = 0;
    for (const SagaFirm& firm : data.firms) {
        SCOPED_TRACE(firm.code);
        // Matches by prefix, so "44" finds 4423 as well as 446, and analytic accounts are
        // included. The result points into firm.ledger and keeps its order; it is valid only while
        // data stays alive and unchanged.
        const auto lines = [&firm](std::string_view debit, std::string_view credit) {
            std::vector<const SagaLedgerLine*> found;
            for (const SagaLedgerLine& line : firm.ledger) {
                if (line.ResolvedDebit().starts_with(debit) && line.ResolvedCredit().starts_with(credit))
                    found.push_back(&line);
            }
            return found;
        };
        const auto payments = lines("4423", "5121");
        // Covers whatever is paid from 5121 to an account beginning with 44, not VAT alone, and
        // wants exactly the 25th.
        for (const SagaLedgerLine* payment : lines("44", "5121")) EXPECT_EQ(payment->date.day(), std::chrono::day{25});
        if (!payments.empty()) ++paying;
        // The firms behind with VAT are picked by id, and only those that have VAT to pay, shown
        // by a closing of 4427 into 4423.
        if (firm.id % 4 == 2 && firm.posted_through && !lines("4427", "4423").empty()) {
            // The VAT of the last three worked months stays unpaid.
            const year_month last_paid =
                payments.empty() ? year_month{} : payments.back()->date.year() / payments.back()->date.month();
            // Worked up to December, with October to December unpaid, the last payment is
            // September's VAT, made in October, two months before December. A firm that paid
            // nothing has an empty month, which sorts earlier and passes. Taking back() as the
            // latest payment presumes a ledger in date order.
            EXPECT_LE(last_paid, *firm.posted_through - std::chrono::months{2});
            ++behind;
        }
        // The three account pairs tell the steps apart: 117 = 457 declares, 463 = 457 books an
        // interim dividend and 457 = 463 clears it against a later declaration. Two declarations,
        // one of them clearing an interim booked earlier, give 2 - 1 + 1 = 2 tax lines, since the
        // cleared one was taxed when it was booked.
        declared += lines("117", "457").empty() ? 0 : 1;
        interim += lines("463", "457").empty() ? 0 : 1;
        regularised += lines("457", "463").empty() ? 0 : 1;
        // Every dividend withholds its tax.
        EXPECT_EQ(lines("457", "446").size(),
                  lines("117", "457").size() - lines("457", "463").size() + lines("463", "457").size());
        // Picked by id again. Its last worked month must have no line on 512, yet have other
        // lines, which proves that the month was worked and only the bank is missing.
        if (firm.id % 6 == 3 && firm.posted_through) {
            const year_month last = *firm.posted_through;
            int bank = 0, other = 0;
            for (const SagaLedgerLine& line : firm.ledger) {
                if (line.date.year() / line.date.month() != last) continue;
                (line.ResolvedDebit().starts_with("512") || line.ResolvedCredit().starts_with("512") ? bank : other)++;
            }
            EXPECT_EQ(bank, 0);
            EXPECT_GT(other, 0);
            ++bank_gaps;
        }
        // For these ids the table must exist, so the formula checks don't depend on chance alone.
        if (firm.id % 6 == 2) EXPECT_TRUE(firm.tables.formulas);
        if (!firm.formulas.empty()) {
            ++formula_sets;
            std::set<std::string> rows;
            for (const SagaFormula& formula : firm.formulas) {
                // The set is named "12" plus the year before the fixture's year, so 2024 gives
                // "122023". Rows without a section or with a line number of 0 or less are passed
                // over, and several lines of one section count once.
                if (formula.set == "12" + std::to_string(options.year - 1) && formula.line > 0 && formula.section)
                    rows.insert(*formula.section);
            }
            EXPECT_EQ(rows.size(), 51u);  // every row of the short balance sheet: 1 to 49, and 6a and 6b
            EXPECT_TRUE(rows.contains("6a") && rows.contains("46") && rows.contains("49"));
        }
    }
    // With 25 firms this asks for at least 12 that pay VAT from the bank. The remaining minimums
    // are low because those cases are meant to be exceptions.
    EXPECT_GE(paying, static_cast<int>(data.firms.size()) / 2);
    EXPECT_GE(behind, 1);
    EXPECT_GE(declared, 2);
    EXPECT_GE(interim, 1);
    EXPECT_GE(regularised, 1);
    EXPECT_GE(bank_gaps, 2);
    EXPECT_GE(formula_sets, 4);
}

}  // namespace
}  // namespace tallyvane::testing
