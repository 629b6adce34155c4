/*
 * Answers the synthesis's reads from public containers that a test fills beforehand. Post adds
 * ledger entries, from which the trial balance and the last posting date are worked out; the other
 * reads return what the test has set, some of it filtered by date or month and some of it whole.
 * Each read first adds one to its tally in `reads`, so that a test can check afterwards which
 * spans were asked for and how often. The tallies have no lock, so reads must come one at a time.
 */
#pragma once

// Test support only: the synthesis's reads answered from a small ledger in memory.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_reads.h"

namespace tallyvane::testing {

//! A firm's books as the synthesis reads them, kept in memory: the trial
//! balances are summed from postings; the other reads come from what the
//! test sets, filtered to the asked span by date or month. Every read is
//! counted under its name and span ("TrialBalance 2025-03-01 2025-03-31").
class MemorySintezaReads : public reports::SintezaReads {
public:
    using Date = std::chrono::year_month_day;
    using Decimal = common::Decimal;

    // One entry with a debit and a credit account. An empty code leaves that side out: the other
    // side still counts in the trial balance, but LastPosting passes over the entry.
    struct Posting {
        Date date;
        std::string debit;
        std::string credit;
        Decimal amount;
    };

    std::vector<Posting> postings;
    std::map<std::string, std::string> names;  //!< chart names by account code
    std::map<std::string, std::string> types;  //!< chart function letters by account code
    std::vector<repositories::AccountMonth> storno;
    std::vector<repositories::AccountMonth> take_over;
    std::vector<repositories::FacturaVanzareRow> invoices;                //!< in lei, by invoice_date
    std::vector<repositories::FacturaVanzareRow> export_invoices;         //!< in a foreign currency
    std::vector<std::pair<Date, repositories::FluxTrezorerie>> treasury;  //!< summed over the span's days
    std::vector<std::pair<Date, Decimal>> stock_variation;
    // Partner rows are returned whole, whatever span is asked for, so the test sets them for the
    // span it has in mind.
    std::vector<repositories::PartnerBalanceRow> clients;
    std::vector<repositories::PartnerBalanceRow> suppliers;
    repositories::VatRegistration vat_registration = repositories::VatRegistration::Lunar;
    repositories::TaxRegime regime = repositories::TaxRegime::Micro;
    std::optional<std::string> societ_cif;
    repositories::VatLegs vat_legs;
    repositories::RecurringEntries recurring;

    //! Reads made so far, by name and span.
    std::map<std::string, int> reads;

    // The amount is text, so that a value such as "0.10" reaches Decimal without passing through a
    // binary fraction.
    void Post(Date date, std::string debit, std::string credit, const char* amount) {
        postings.push_back({date, std::move(debit), std::move(credit), Decimal::Parse(amount)});
    }

    // Uses find rather than the index operator, so asking about a read that was never made gives 0
    // and adds no entry to `reads`.
    int Count(const std::string& name, Date from, Date to) const {
        const auto it = reads.find(Key(name, from, to));
        return it == reads.end() ? 0 : it->second;
    }
    // Sums one read over all its spans. The space after the name makes the whole name match, so a
    // name that merely begins with the asked one is not counted.
    int Count(const std::string& name) const {
        int count = 0;
        for (const auto& [key, n] : reads) {
            if (key.starts_with(name + " ")) count += n;
        }
        return count;
    }

    // For 2025-03-01 to 2025-03-31, a posting of 2024-12-10 goes to the prior-year totals, one of
    // 2025-02-05 to the current-year totals, one of 2025-03-12 to the current-year totals and the
    // turnover, and one of 2025-04-01 nowhere.
    std::vector<repositories::BalantaRow> TrialBalance(Date from, Date to, std::stop_token) override {
        Note("TrialBalance", from, to);
        // The current year is the one `from` falls in, also when the span ends in a later year.
        const Date year_start = from.year() / std::chrono::January / 1;
        std::map<std::string, repositories::BalantaRow> rows;
        const auto add = [&](const std::string& account, const Posting& posting, bool debit) {
            // Checked before the map is touched, so an account whose postings all come after `to`
            // gets no row at all.
            if (account.empty() || posting.date > to) return;
            repositories::BalantaRow& row = rows[account];
            row.account_code = account;
            // Picks one of a debit and credit pair, so the same date rules serve both ends of a
            // posting.
            const auto side = [&](Decimal& debit_amount, Decimal& credit_amount) {
                (debit ? debit_amount : credit_amount) += posting.amount;
            };
            if (posting.date < year_start) {
                side(row.prior_year_debit_total, row.prior_year_credit_total);
                // Prior-year amounts stop here and are not added to the current-year totals.
                return;
            }
            side(row.current_year_debit_total, row.current_year_credit_total);
            // Dates after `to` were dropped above, so the lower bound is enough.
            if (posting.date >= from) side(row.debit_turnover, row.credit_turnover);
        };
        for (const Posting& posting : postings) {
            add(posting.debit, posting, true);
            add(posting.credit, posting, false);
        }
        // The map hands the rows over in order of account code. An account missing from `names` or
        // `types` keeps the row's default there.
        std::vector<repositories::BalantaRow> result;
        for (auto& [code, row] : rows) {
            if (const auto it = names.find(code); it != names.end()) row.account_name = it->second;
            if (const auto it = types.find(code); it != types.end()) row.account_type = it->second;
            result.push_back(std::move(row));
        }
        return result;
    }

    std::vector<repositories::PartnerBalanceRow> PartnerBalances(Date from, Date to, repositories::PartnerSide side,
                                                                 std::stop_token) override {
        // The side decides both the name the read is counted under and the list returned; the
        // dates serve the tally only.
        Note(side == repositories::PartnerSide::Client ? "Clients" : "Suppliers", from, to);
        return side == repositories::PartnerSide::Client ? clients : suppliers;
    }

    std::vector<repositories::FacturaVanzareRow> IssuedSales(Date from, Date to, std::stop_token) override {
        Note("IssuedSales", from, to);
        return Within(invoices, from, to);
    }

    std::vector<repositories::FacturaVanzareRow> ExportIssuedSales(Date from, Date to, std::stop_token) override {
        Note("ExportIssuedSales", from, to);
        return Within(export_invoices, from, to);
    }

    repositories::VatRegistration VatRegistrationOn(Date date, std::stop_token) override {
        // A read for a single day is noted with that day at both ends: "VatRegistration 2025-03-31
        // 2025-03-31".
        Note("VatRegistration", date, date);
        return vat_registration;
    }

    repositories::VariatieStocuri StockVariation(Date from, Date to, std::stop_token) override {
        Note("StockVariation", from, to);
        repositories::VariatieStocuri variation;
        // The yearly figure runs from 1 January of the year of `from` up to `to`. With 100 on 10
        // February and 40 on 5 March, a read of March gives 40 for `perioada` and 140 for `anual`.
        const Date year_start = from.year() / std::chrono::January / 1;
        for (const auto& [date, amount] : stock_variation) {
            if (date >= from && date <= to) variation.perioada += amount;
            if (date >= year_start && date <= to) variation.anual += amount;
        }
        return variation;
    }

    repositories::FluxTrezorerie Treasury(Date from, Date to, std::stop_token) override {
        Note("Treasury", from, to);
        repositories::FluxTrezorerie flow;
        for (const auto& [date, day] : treasury) {
            if (date < from || date > to) continue;
            flow.incasari += day.incasari;
            flow.plati += day.plati;
            flow.incasari_din_credite += day.incasari_din_credite;
            flow.incasari_prin_decontare += day.incasari_prin_decontare;
            flow.decontare_delta += day.decontare_delta;
            flow.preluare_disponibil += day.preluare_disponibil;
            flow.preluare_decontare += day.preluare_decontare;
            // Amounts add up over the days, but this field keeps the greatest value found. Days
            // without one change nothing, and with none at all it stays empty.
            if (day.preluare_rulaje_pana &&
                (!flow.preluare_rulaje_pana || *day.preluare_rulaje_pana > *flow.preluare_rulaje_pana)) {
                flow.preluare_rulaje_pana = day.preluare_rulaje_pana;
            }
        }
        return flow;
    }

    repositories::TaxRegime Regime(std::stop_token) override {
        // Counted under the bare name, as there is no span; look it up in `reads` directly.
        ++reads["Regime"];
        return regime;
    }

    std::optional<std::string> SocietCif(std::stop_token) override {
        ++reads["SocietCif"];
        return societ_cif;
    }

    std::vector<repositories::AccountMonth> Storno(Date from, Date to, std::stop_token) override {
        Note("Storno", from, to);
        return InMonths(storno, from, to);
    }

    std::vector<repositories::AccountMonth> TakeOver(Date from, Date to, std::stop_token) override {
        Note("TakeOver", from, to);
        return InMonths(take_over, from, to);
    }

    repositories::VatLegs VatLegs(Date from, Date to, std::stop_token) override {
        Note("VatLegs", from, to);
        // Returned as set; the span is noted but filters nothing.
        return vat_legs;
    }

    std::optional<Date> LastPosting(Date from, Date to, std::stop_token) override {
        Note("LastPosting", from, to);
        std::optional<Date> last;
        for (const Posting& posting : postings) {
            // Both ends of the span count, and a posting with one side empty does not. Postings
            // may stand in any order, so all of them are looked at.
            if (posting.date < from || posting.date > to || posting.debit.empty() || posting.credit.empty()) continue;
            if (!last || posting.date > *last) last = posting.date;
        }
        return last;
    }

    repositories::RecurringEntries RecurringEntries(Date anchor, int months, std::stop_token) override {
        // The key holds the anchor date twice and has no place for `months`, which is kept in
        // `last_recurring_months` for the test to check.
        Note("RecurringEntries", anchor, anchor);
        last_recurring_months = months;
        return recurring;
    }

    int last_recurring_months = 0;

    // Public, so that a test can build the same key that a read was counted under.
    static std::string Key(const std::string& name, Date from, Date to) {
        return name + " " + Text(from) + " " + Text(to);
    }

private:
    static std::string Text(Date date) {
        // Ten characters and the terminator for a four-digit year. The padding with zeros makes
        // the keys of one read sort by date.
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        return text;
    }

    void Note(const std::string& name, Date from, Date to) { ++reads[Key(name, from, to)]; }

    static std::vector<repositories::FacturaVanzareRow> Within(const std::vector<repositories::FacturaVanzareRow>& rows,
                                                               Date from, Date to) {
        // Both ends of the span are included, and the rows keep the order the test gave them.
        std::vector<repositories::FacturaVanzareRow> within;
        for (const auto& row : rows) {
            if (row.invoice_date >= from && row.invoice_date <= to) within.push_back(row);
        }
        return within;
    }

    //! The rows of the months the span touches (the test's rows carry no day).
    static std::vector<repositories::AccountMonth> InMonths(const std::vector<repositories::AccountMonth>& rows,
                                                            Date from, Date to) {
        std::vector<repositories::AccountMonth> within;
        for (const auto& row : rows) {
            // Compared by month alone: a span from 2025-03-15 to 2025-04-02 takes all the rows of
            // March and April.
            const std::chrono::year_month month{std::chrono::year{row.year},
                                                std::chrono::month{static_cast<unsigned>(row.month)}};
            if (month >= from.year() / from.month() && month <= to.year() / to.month()) within.push_back(row);
        }
        return within;
    }
};

}  // namespace tallyvane::testing
