#include "core/repositories/ledger/partner_balance_repository.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/common/whole_months.h"
#include "core/connection/firm_connection_lease.h"
#include "core/connection/firm_connection_scope.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/ledger/partida_simpla_sources.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;
using std::chrono::year_month_day;

namespace {

//! Everything that differs between clients and suppliers of a double-entry
//! firm. Only these constants ever reach the statement builders below, so no
//! text from outside can change a statement.
struct SideTraits {
    const char* prefix;           //!< the side's accounts and partner records
    const char* table;            //!< the partner table
    const char* unlisted_prefix;  //!< accounts without a partner record that still get a row
};

constexpr SideTraits kClientTraits{"411", "clienti", "411"};
constexpr SideTraits kSupplierTraits{"40", "furnizori", "401"};

const SideTraits& TraitsOf(PartnerSide side) { return side == PartnerSide::Client ? kClientTraits : kSupplierTraits; }

//! One analytic account's postings up to the period's end.
struct PartnerAggregate {
    std::string analitic;
    Decimal prior_debit, prior_credit;    //!< before the period's first day
    Decimal period_debit, period_credit;  //!< within the period
};

//! The opening balance, charges and settlements of a side, in lei and bani
//! like the ledger's amounts even when nothing adds to them.
struct Movement {
    Decimal opening = Decimal::FromScaled(0, 2);
    Decimal charges = Decimal::FromScaled(0, 2);
    Decimal settlements = Decimal::FromScaled(0, 2);
    bool IsZero() const { return opening == 0 && charges == 0 && settlements == 0; }
};

Movement MovementOf(const PartnerAggregate& aggregate, PartnerSide side) {
    if (side == PartnerSide::Client) {
        return {aggregate.prior_debit - aggregate.prior_credit, aggregate.period_debit, aggregate.period_credit};
    }
    return {aggregate.prior_credit - aggregate.prior_debit, aggregate.period_credit, aggregate.period_debit};
}

PartnerBalanceRow RowOf(const PartnerInfo& partner, const Movement& movement) {
    return {partner.cod,      partner.denumire, partner.cif,         partner.judet,
            movement.opening, movement.charges, movement.settlements};
}

std::optional<std::string> TextOrNone(const data::DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return DbReaderExtensions::GetStringTrimmed(row, ordinal);
}

// ---- double entry -----------------------------------------------------------

//! Per analytic account of the side: the sums before `@dela` and from it up
//! to `@la`, or, `by_month`, the debit and credit sums of each year and month
//! of the whole ledger. No lower bound: the opening balance is the account's
//! whole history.
std::string AggregateSql(const SideTraits& side, bool by_month) {
    // One leg per side of the posting: the account's sums in its debit or its credit places.
    const auto leg = [&side, by_month](const std::string& column, bool debit) {
        const std::string zero = "CAST(0 AS NUMERIC(15,2))";
        const auto placed = [&zero](bool here, const std::string& sum) { return here ? sum : zero; };
        std::string sums;
        if (by_month) {
            sums = "EXTRACT(YEAR FROM r.data) AS an, EXTRACT(MONTH FROM r.data) AS luna, " + placed(debit, "r.suma") +
                   " AS d, " + placed(!debit, "r.suma") + " AS c";
        } else {
            const std::string before = "SUM(CASE WHEN r.data < @dela THEN r.suma ELSE 0 END)";
            const std::string within = "SUM(CASE WHEN r.data >= @dela THEN r.suma ELSE 0 END)";
            sums = placed(debit, before) + " AS pd, " + placed(!debit, before) + " AS pc, " + placed(debit, within) +
                   " AS d, " + placed(!debit, within) + " AS c";
        }
        return "    SELECT " + column + " AS analitic, " + sums + "\n" + "    FROM registru r\n" + "    WHERE " +
               (by_month ? "r.data IS NOT NULL" : "r.data <= @la") + " AND " + column + " LIKE '" + side.prefix +
               "%'\n" + (by_month ? "" : "    GROUP BY " + column + "\n");
    };
    const std::string sums = by_month ? "s.an, s.luna, SUM(s.d) AS Debit, SUM(s.c) AS Credit"
                                      : "SUM(s.pd) AS PriorDebit, SUM(s.pc) AS PriorCredit, SUM(s.d) AS PeriodDebit, "
                                        "SUM(s.c) AS PeriodCredit";
    return "SELECT s.analitic, " + sums + "\nFROM (\n" + leg("r.id_cont_d", true) + "    UNION ALL\n" +
           leg("r.id_cont_c", false) + ") s\nGROUP BY s.analitic" + (by_month ? ", s.an, s.luna" : "");
}

std::string PartnersSql(const SideTraits& side) {
    return std::string("SELECT cod, denumire, cod_fiscal, judet, analitic FROM ") + side.table +
           " WHERE analitic LIKE '" + side.prefix + "%'";
}

std::string ChartNamesSql(const SideTraits& side) {
    return std::string("SELECT cont, denumire FROM conturi WHERE cont LIKE '") + side.unlisted_prefix + "%'";
}

PartnerAggregate MapAggregate(const data::DbRow& row) {
    return {DbReaderExtensions::GetStringTrimmed(row, 0), DbReaderExtensions::GetDecimalLoose(row, 1),
            DbReaderExtensions::GetDecimalLoose(row, 2), DbReaderExtensions::GetDecimalLoose(row, 3),
            DbReaderExtensions::GetDecimalLoose(row, 4)};
}

//! One analytic account's debit and credit sums over one month.
struct PartnerMonth {
    std::string analitic;
    std::chrono::year_month month;
    Decimal debit, credit;
};

PartnerMonth MapMonth(const data::DbRow& row) {
    return {DbReaderExtensions::GetStringTrimmed(row, 0), DbReaderExtensions::GetYearMonthLoose(row, 1),
            DbReaderExtensions::GetDecimalLoose(row, 3), DbReaderExtensions::GetDecimalLoose(row, 4)};
}

//! The period's sums per account from the sums by month: the months before
//! `first` are the prior sums, those from it up to `last` the period's, later
//! ones are left out. Accounts come in the order the months name them first,
//! the order of the statement that sums a period directly.
std::vector<PartnerAggregate> Slice(std::span<const PartnerMonth> months, std::chrono::year_month first,
                                    std::chrono::year_month last) {
    const Decimal zero = Decimal::FromScaled(0, 2);
    std::vector<PartnerAggregate> aggregates;
    std::unordered_map<std::string, std::size_t> positions;
    for (const PartnerMonth& row : months) {
        if (row.month > last) continue;
        const auto [position, added] = positions.try_emplace(row.analitic, aggregates.size());
        if (added) aggregates.push_back({row.analitic, zero, zero, zero, zero});
        PartnerAggregate& aggregate = aggregates[position->second];
        if (row.month < first) {
            aggregate.prior_debit += row.debit;
            aggregate.prior_credit += row.credit;
        } else {
            aggregate.period_debit += row.debit;
            aggregate.period_credit += row.credit;
        }
    }
    return aggregates;
}

//! The side's sums per account for [from, to]: within a firm's run, a period
//! of whole months is sliced from one read of the ledger by month.
std::vector<PartnerAggregate> ReadAggregates(connection::FbConnection& connection, PartnerSide side,
                                             year_month_day from, year_month_day to, std::stop_token stop,
                                             connection::FirmConnectionScope* scope) {
    const std::chrono::year_month first = from.year() / from.month();
    const std::chrono::year_month last = to.year() / to.month();
    if (scope == nullptr || !common::IsWholeMonths(from, to)) {
        return data::DbReader::Query(connection, AggregateSql(TraitsOf(side), false), &MapAggregate,
                                     {{"la", data::Midnight(to)}, {"dela", data::Midnight(from)}}, stop);
    }
    // Every period of a firm's run would sum the partners' history again: one read by month serves them all.
    const auto months = connection::FirmConnectionScope::Remembered<std::vector<PartnerMonth>>(
        scope, side == PartnerSide::Client ? "partner sums by month: clients" : "partner sums by month: suppliers",
        [&] { return data::DbReader::Query(connection, AggregateSql(TraitsOf(side), true), &MapMonth, {}, stop); },
        stop);
    return Slice(months, first, last);
}

//! One row per partner record's analytic account, in record order, shown
//! with the account's display partner; accounts with nothing to show are
//! left out.
std::vector<PartnerBalanceRow> Merge(std::span<const PartnerInfo> partners,
                                     std::span<const PartnerAggregate> aggregates, PartnerSide side) {
    std::unordered_map<std::string, const PartnerAggregate*> by_account;
    for (const PartnerAggregate& aggregate : aggregates) by_account[aggregate.analitic] = &aggregate;
    const auto display = PartnerBalanceRepository::ResolveDisplayPartners(partners);
    std::unordered_set<std::string> seen;
    std::vector<PartnerBalanceRow> rows;
    for (const PartnerInfo& partner : partners) {
        if (!seen.insert(partner.analitic).second) continue;
        const auto aggregate = by_account.find(partner.analitic);
        const Movement movement = aggregate == by_account.end() ? Movement{} : MovementOf(*aggregate->second, side);
        if (movement.IsZero()) continue;
        rows.push_back(RowOf(display.at(partner.analitic), movement));
    }
    return rows;
}

//! Rows for the side's accounts that have postings but no partner record.
std::vector<PartnerBalanceRow> Unlisted(std::span<const PartnerInfo> partners,
                                        std::span<const PartnerAggregate> aggregates,
                                        const std::unordered_map<std::string, std::optional<std::string>>& names,
                                        PartnerSide side) {
    std::unordered_set<std::string> listed;
    for (const PartnerInfo& partner : partners) listed.insert(partner.analitic);
    const std::string_view prefix = TraitsOf(side).unlisted_prefix;
    std::vector<PartnerBalanceRow> rows;
    for (const PartnerAggregate& aggregate : aggregates) {
        if (!aggregate.analitic.starts_with(prefix) || listed.contains(aggregate.analitic)) continue;
        const Movement movement = MovementOf(aggregate, side);
        if (movement.IsZero()) continue;
        std::string name;
        if (aggregate.analitic.find('.') == std::string::npos) {
            name = "Fără partener (cont " + aggregate.analitic + ")";
        } else if (const auto it = names.find(aggregate.analitic);
                   it != names.end() && it->second && !common::IsBlank(*it->second)) {
            name = *it->second;
        } else {
            name = "Cont " + aggregate.analitic;
        }
        rows.push_back({aggregate.analitic, std::move(name), std::nullopt, std::nullopt, movement.opening,
                        movement.charges, movement.settlements});
    }
    return rows;
}

// ---- single entry -----------------------------------------------------------

//! A settlement that reached a partner's own account.
struct PsSettlement {
    std::string analitic;
    year_month_day date;
    Decimal amount;
};

struct SplitResult {
    std::vector<PsSettlement> attributed;
    std::vector<UnattributedSettlement> unattributed;
};

//! Keeps the postings on the side's document accounts that are settlements
//! (not compensations or offsets): those on a partner's own analytic account
//! are attributed whatever their date; the period's others are returned as
//! unattributed; earlier others are dropped.
SplitResult SplitSettlements(PartnerSide side, const PsAccounts& accounts, std::span<const PartnerInfo> partners,
                             std::span<const PsSettlementRow> settlements, year_month_day first_day,
                             year_month_day last_day) {
    const std::vector<std::string> document_accounts =
        side == PartnerSide::Client ? accounts.ClientDocumentAccounts() : accounts.SupplierDocumentAccounts();
    // An account without a dot is never a partner's own account here.
    std::unordered_set<std::string> partner_accounts;
    for (const PartnerInfo& partner : partners) {
        if (partner.analitic.find('.') != std::string::npos) partner_accounts.insert(partner.analitic);
    }
    SplitResult split;
    for (const PsSettlementRow& row : settlements) {
        if (!PsAccounts::StartsWithAny(row.account, document_accounts)) continue;
        if (side == PartnerSide::Client ? accounts.IsClientCompensation(row.account, row.counterpart)
                                        : accounts.IsSupplierCreditorOffset(row.account, row.counterpart)) {
            continue;
        }
        if (partner_accounts.contains(row.account)) {
            split.attributed.push_back({row.account, row.date, row.amount});
        } else if (row.date >= first_day && row.date <= last_day) {
            split.unattributed.push_back({row.nota_id, row.date, row.account, row.registru_cod, row.amount});
        }
    }
    return split;
}

std::vector<PartnerInfo> WithAnalytic(std::span<const PartnerInfo> partners) {
    std::vector<PartnerInfo> with;
    std::copy_if(partners.begin(), partners.end(), std::back_inserter(with),
                 [](const PartnerInfo& partner) { return !partner.analitic.empty(); });
    return with;
}

//! A partner record's key in the balance: its analytic account, or its code
//! when it has no account.
std::string KeyOf(const PartnerInfo& partner) {
    return partner.analitic.empty() ? "cod:" + common::Trim(partner.cod) : partner.analitic;
}

//! Accumulates every charge and attributed settlement per partner key into
//! an opening balance (before the first day) and the period's movements.
std::vector<PartnerBalanceRow> MergePartidaSimpla(std::span<const PartnerInfo> partners,
                                                  std::span<const PsCharge> charges,
                                                  std::span<const PsSettlement> attributed, year_month_day first_day) {
    const auto display = PartnerBalanceRepository::ResolveDisplayPartners(WithAnalytic(partners));
    std::unordered_map<std::string, const PartnerInfo*> by_code;
    for (const PartnerInfo& partner : partners) by_code.emplace(common::Trim(partner.cod), &partner);

    std::unordered_map<std::string, Movement> balances;
    std::vector<std::string> codes_without_record;  // in first-seen order
    const auto add = [&](const std::string& key, year_month_day date, const Decimal& charge,
                         const Decimal& settlement) {
        Movement& movement = balances[key];
        if (date < first_day) {
            movement.opening += charge - settlement;
        } else {
            movement.charges += charge;
            movement.settlements += settlement;
        }
    };
    for (const PsCharge& charge : charges) {
        if (charge.analitic && !charge.analitic->empty()) {
            // A ledger article counts only on an account some partner shows.
            if (display.contains(*charge.analitic)) add(*charge.analitic, charge.date, charge.amount, 0);
            continue;
        }
        const std::string code = common::Trim(charge.cod.value_or(""));
        std::string key;
        if (const auto it = by_code.find(code); it != by_code.end()) {
            key = KeyOf(*it->second);
        } else {
            key = "cod:" + code;
            if (!balances.contains(key)) codes_without_record.push_back(code);
        }
        add(key, charge.date, charge.amount, 0);
    }
    for (const PsSettlement& settlement : attributed) {
        if (display.contains(settlement.analitic)) add(settlement.analitic, settlement.date, 0, settlement.amount);
    }

    std::vector<PartnerBalanceRow> rows;
    std::unordered_set<std::string> seen;
    for (const PartnerInfo& partner : partners) {
        const std::string key = KeyOf(partner);
        if (!seen.insert(key).second) continue;
        const auto shown = partner.analitic.empty() ? display.end() : display.find(partner.analitic);
        const auto balance = balances.find(key);
        if (balance == balances.end() || balance->second.IsZero()) continue;
        rows.push_back(RowOf(shown == display.end() ? partner : shown->second, balance->second));
    }
    for (const std::string& code : codes_without_record) {
        const Movement& movement = balances.at("cod:" + code);
        if (movement.IsZero()) continue;
        rows.push_back(
            {code, std::nullopt, std::nullopt, std::nullopt, movement.opening, movement.charges, movement.settlements});
    }
    return rows;
}

//! The analytic accounts that several partner records share and that print
//! as one of the rows, sorted by account.
std::vector<SharedAnalytic> SharedAnalytics(std::span<const PartnerInfo> partners,
                                            std::span<const PartnerBalanceRow> rows) {
    const std::vector<PartnerInfo> with_account = WithAnalytic(partners);
    const auto display = PartnerBalanceRepository::ResolveDisplayPartners(with_account);
    std::unordered_set<std::string> row_codes;
    for (const PartnerBalanceRow& row : rows) row_codes.insert(common::Trim(row.partner_code));
    std::map<std::string, std::vector<std::string>> groups;  // ordinal order of accounts
    for (const PartnerInfo& partner : with_account) groups[partner.analitic].push_back(common::Trim(partner.cod));
    std::vector<SharedAnalytic> shared;
    for (auto& [account, codes] : groups) {
        if (codes.size() < 2 || !row_codes.contains(common::Trim(display.at(account).cod))) continue;
        shared.push_back({account, std::move(codes)});
    }
    return shared;
}

}  // namespace

std::vector<PartnerBalanceRow> PartnerBalanceRepository::Get(const models::FirmInfo& firm, year_month_day from,
                                                             year_month_day to, PartnerSide side, std::stop_token stop,
                                                             connection::FirmConnectionScope* scope,
                                                             bool include_unlisted) const {
    const SideTraits& traits = TraitsOf(side);
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    connection::FbConnection& connection = lease.Connection();
    const auto aggregates = ReadAggregates(connection, side, from, to, stop, scope);
    const auto partners = data::DbReader::Query(connection, PartnersSql(traits), &MapPartner, {}, stop);
    std::vector<PartnerBalanceRow> rows = Merge(partners, aggregates, side);
    if (!include_unlisted) return rows;

    std::unordered_map<std::string, std::optional<std::string>> names;
    const auto chart = data::DbReader::Query(
        connection, ChartNamesSql(traits),
        [](const data::DbRow& row) {
            std::optional<std::string> name;
            if (!row.IsDBNull(1)) name = common::Trim(row.GetString(1));
            return std::pair{DbReaderExtensions::GetStringTrimmed(row, 0), std::move(name)};
        },
        {}, stop);
    for (const auto& [account, name] : chart) names[account] = name;  // a later row replaces an earlier one
    for (PartnerBalanceRow& row : Unlisted(partners, aggregates, names, side)) rows.push_back(std::move(row));
    return rows;
}

PartidaSimplaBalance PartnerBalanceRepository::GetPartidaSimpla(const models::FirmInfo& firm, year_month_day first_day,
                                                                year_month_day last_day, PartnerSide side,
                                                                std::stop_token stop,
                                                                connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    const PartidaSimplaSources::Sources sources = PartidaSimplaSources::Read(lease.Connection(), side, last_day, stop);
    SplitResult split =
        SplitSettlements(side, sources.accounts, sources.partners, sources.settlements, first_day, last_day);

    PartidaSimplaBalance balance;
    balance.rows = MergePartidaSimpla(sources.partners, sources.charges, split.attributed, first_day);
    balance.unattributed = std::move(split.unattributed);
    std::stable_sort(balance.unattributed.begin(), balance.unattributed.end(),
                     [](const UnattributedSettlement& a, const UnattributedSettlement& b) {
                         if (a.date != b.date) return a.date < b.date;
                         return a.nota_id < b.nota_id;
                     });
    balance.shared_analytics = SharedAnalytics(sources.partners, balance.rows);
    balance.blank_conf_account = sources.accounts.BlankMainAccount(side);
    return balance;
}

std::map<std::string, PartnerInfo> PartnerBalanceRepository::ResolveDisplayPartners(
    std::span<const PartnerInfo> partners) {
    std::map<std::string, PartnerInfo> display;
    for (const PartnerInfo& partner : partners) {
        const auto [kept, inserted] = display.try_emplace(partner.analitic, partner);
        if (!inserted && OwnsAnalitic(partner) && !OwnsAnalitic(kept->second)) kept->second = partner;
    }
    return display;
}

bool PartnerBalanceRepository::OwnsAnalitic(const PartnerInfo& partner) {
    const std::size_t dot = partner.analitic.rfind('.');
    if (dot == std::string::npos) return false;
    return common::EqualsOrdinalIgnoreCase(std::string_view(partner.analitic).substr(dot + 1),
                                           common::Trim(partner.cod));
}

PartnerInfo PartnerBalanceRepository::MapPartner(const data::DbRow& row) {
    // A record without a code reads as the empty code rather than failing the report.
    return {DbReaderExtensions::GetStringTrimmed(row, 0), TextOrNone(row, 1), TextOrNone(row, 2), TextOrNone(row, 3),
            DbReaderExtensions::GetStringTrimmed(row, 4)};
}

}  // namespace tallyvane::repositories
