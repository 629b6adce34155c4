/*
 * Gathers the raw material for a month's D112 payment orders in one pass over a firm's database.
 * Get first loads the list of existing columns, and that list decides which of the later queries
 * run and what the company query asks for. Records are turned into values by the Map functions,
 * and the company's address parts are joined by ComposeAddress, which relies on StreetNamesItsKind
 * to avoid a doubled street prefix. Accounts and the tax code are passed on as stored, without
 * being normalised or compared here.
 */
#include "core/repositories/payroll/op_d112_repository.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"
#include "core/repositories/payroll/payroll_month.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;
using data::DbRow;

namespace {

//! A kind of street as Romanian addresses name it before the street: its
//! full form and the short ones people type, blank-separated, in capitals.
struct StreetKind {
    std::string_view full;
    std::string_view short_forms;
};

// The order of entries does not matter: a match needs a dot or blank right after the form, so STR
// cannot claim "STRADA MARE" or "STR-LA MORII".
constexpr StreetKind kStreetKinds[] = {
    {"STRADA", "STR"},
    {"STRADELA", "STR-LA STRLA"},
    {"BULEVARDUL", "BULEVARD BD BDUL B-DUL BLVD BLD BUL BULEV"},
    {"CALEA", ""},
    {"ALEEA", "AL"},
    {"ȘOSEAUA", "ȘOSEA ȘOS"},
    {"PIAȚA", "P-ȚA PȚA"},
    {"PIAȚETA", "P-ȚETA"},
    {"SPLAIUL", "SPL"},
    {"INTRAREA", "INTR"},
    {"DRUMUL", ""},
    {"PRELUNGIREA", "PREL"},
    {"FUNDĂTURA", "FUND"},
    {"PASAJUL", "PASAJ"},
    {"ULIȚA", ""},
    {"ULICIOARA", ""},
    {"TRECĂTOAREA", ""},
    {"FUNDACUL", ""},
};

// Keeps a null apart from an empty text, which comes back as "".
std::optional<std::string> TextOrNull(const DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return row.GetString(ordinal);
}

std::int32_t Count(connection::FbConnection& connection, const char* sql, std::stop_token stop) {
    const auto counts = data::DbReader::Query(
        connection, sql, [](const DbRow& row) { return DbReaderExtensions::GetInt32Loose(row, 0); }, {}, stop);
    return counts.empty() ? 0 : counts.front();
}

}  // namespace

// A table missing from this IN list looks absent to Get, and its read is skipped; add any new
// table here too. The names are in capitals because Firebird stores unquoted names that way.
const char* const OpD112Repository::kSchemaSql =
    "SELECT TRIM(f.rdb$relation_name), TRIM(f.rdb$field_name) FROM rdb$relation_fields f\n"
    "WHERE f.rdb$relation_name IN ('DU_A', 'D100CONT', 'OP', 'SOCIET', 'SAFT_CONFIGURARE', 'FILIALE', 'SALARIATI')";

// In quotes, "an" is matched exactly in lower case; unquoted, Firebird would look for AN.
const char* const OpD112Repository::kCreanteSql =
    "SELECT d.cod, d.cod_bug, d.denumire, d.datorat, d.ded, d.scutit, d.ok\n"
    "FROM du_a d\n"
    "WHERE d.luna = @luna AND d.\"an\" = @an\n"
    "ORDER BY d.cod";

const char* const OpD112Repository::kD100ContSql = "SELECT c.cont_banca FROM d100cont c WHERE c.cont_banca IS NOT NULL";

// The beneficiary accounts of the three D112 treasury accounts: the letters X are literal.
const char* const OpD112Repository::kLatestOpSql =
    "SELECT FIRST 1 o.iban_1\n"
    "FROM op o\n"
    "WHERE o.iban_2 CONTAINING '5503XXXXXXXXX' OR o.iban_2 CONTAINING '20A470300XXXX'\n"
    "   OR o.iban_2 CONTAINING '20A470600XXXX'\n"
    "ORDER BY o.data DESC, o.pk DESC";

const char* const OpD112Repository::kSaftSql = "SELECT s.iban FROM saft_configurare s";

// COALESCE and TRIM together make a null, an empty and an all-blank tax code count alike as none.
const char* const OpD112Repository::kFilialeSql =
    "SELECT COUNT(*) FROM filiale f WHERE TRIM(COALESCE(f.cod_fiscal, '')) <> ''";

const char* const OpD112Repository::kBranchEmployeesSql =
    "SELECT COUNT(*) FROM salariati s WHERE TRIM(COALESCE(s.cod_fiscal, '')) <> ''";

OpD112Source OpD112Repository::Get(const models::FirmInfo& firm, std::int32_t year, std::int32_t month,
                                   std::stop_token stop, connection::FirmConnectionScope* scope) const {
    // Comes before the lease, so that a wrong year or month throws without a connection being
    // taken.
    const PayrollMonth payroll_month = PayrollMonth::Of(year, month);
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    auto& connection = lease.Connection();

    const auto columns = data::DbReader::Query(
        connection, kSchemaSql,
        [](const DbRow& row) {
            return std::pair{common::Trim(row.GetString(0)), common::Trim(row.GetString(1))};
        },
        {}, stop);
    const std::set<std::pair<std::string, std::string>, std::less<>> present(columns.begin(), columns.end());
    // Holds a reference to the local set, so it must not be kept beyond this call.
    const HasColumn has = [&present](std::string_view table, std::string_view column) {
        return present.contains(std::pair{std::string(table), std::string(column)});
    };

    OpD112Source source;
    if (has("DU_A", "COD_BUG")) {
        source.creante =
            data::DbReader::Query(connection, kCreanteSql, &MapCreanta, payroll_month.YearAndMonth(), stop);
    }
    if (has("D100CONT", "CONT_BANCA")) {
        source.d100_cont_ibans = data::DbReader::Query(
            connection, kD100ContSql, [](const DbRow& row) { return common::Trim(row.GetString(0)); }, {}, stop);
    }
    if (has("OP", "IBAN_2") && has("OP", "IBAN_1")) {
        // CONTAINING ignores case, so an account typed in small letters is found too. A null payer
        // account becomes "", which keeps "an order exists" distinct from "no order".
        const auto latest = data::DbReader::Query(
            connection, kLatestOpSql, [](const DbRow& row) { return TextOrNull(row, 0).value_or(""); }, {}, stop);
        source.has_prior_d112_op = !latest.empty();
        if (!latest.empty()) source.latest_d112_payer_iban = latest.front();
    }
    // SocietSql names C1 without a substitute, so the query may run only where that column exists.
    if (has("SOCIET", "C1")) {
        const auto societ = data::DbReader::Query(connection, SocietSql(has), &MapSociet, {}, stop);
        if (!societ.empty()) {
            // Both accounts go in even when null, ahead of those from SAFT_CONFIGURARE; the list
            // can therefore hold empty entries and the same account twice.
            source.payer_candidates.push_back(societ.front().c1);
            source.payer_candidates.push_back(societ.front().c2);
            source.payer_address = societ.front().address;
            source.payer_cif = societ.front().cif;
        }
    }
    if (has("SAFT_CONFIGURARE", "IBAN")) {
        for (auto& iban : data::DbReader::Query(
                 connection, kSaftSql, [](const DbRow& row) { return TextOrNull(row, 0); }, {}, stop)) {
            source.payer_candidates.push_back(std::move(iban));
        }
    }
    if (has("FILIALE", "COD_FISCAL")) source.secondary_office_filiale = Count(connection, kFilialeSql, stop);
    if (has("SALARIATI", "COD_FISCAL")) {
        source.secondary_office_employees = Count(connection, kBranchEmployeesSql, stop);
    }
    return source;
}

D112Creanta OpD112Repository::MapCreanta(const DbRow& row) {
    // The positions follow kCreanteSql. Only an OK of exactly 1 counts as ticked.
    return D112Creanta{.cod = DbReaderExtensions::GetInt32Loose(row, 0),
                       .cod_bug = common::Trim(DbReaderExtensions::GetStringTrimmed(row, 1)),
                       .denumire = common::Trim(DbReaderExtensions::GetStringTrimmed(row, 2)),
                       .datorat = DbReaderExtensions::GetDecimalLoose(row, 3),
                       .ded = DbReaderExtensions::GetDecimalLoose(row, 4),
                       .scutit = DbReaderExtensions::GetDecimalLoose(row, 5),
                       .preluat = DbReaderExtensions::GetInt32Loose(row, 6) == 1};
}

// The result has c1 at 0, c2 at 1, the eight address parts at 2 to 9 and the tax code at 10, which
// is what MapSociet reads. The column names come from the fixed list below, never from data.
std::string OpD112Repository::SocietSql(const HasColumn& has) {
    static constexpr std::array<std::string_view, 10> kAfterC1{"C2", "LOCALITATE", "SECT", "STRADA", "NR",
                                                               "BL", "SC",         "AP",   "JUDET",  "CODF_S"};
    std::string sql = "SELECT FIRST 1 s.c1";
    for (const std::string_view column : kAfterC1) {
        // A column this firm's Saga lacks reads as a typed null, so the positions never move.
        sql += has("SOCIET", column) ? ", s." + common::ToLowerInvariant(column) : ", CAST(NULL AS VARCHAR(60))";
    }
    return sql + "\nFROM societ s";
}

OpD112Repository::SocietRow OpD112Repository::MapSociet(const DbRow& row) {
    std::array<std::optional<std::string>, 8> parts;
    // Columns 2 to 9 become parts 0 to 7, in the order that the prefixes of ComposeAddress expect.
    for (int i = 0; i < 8; ++i) parts[static_cast<std::size_t>(i)] = TextOrNull(row, 2 + i);
    return SocietRow{.c1 = TextOrNull(row, 0),
                     .c2 = TextOrNull(row, 1),
                     .address = ComposeAddress(parts),
                     .cif = TextOrNull(row, 10)};
}

bool OpD112Repository::StreetNamesItsKind(std::string_view street) {
    // Compared without diacritics, so "Șos.", "Şos." (the cedilla of older
    // keyboards) and "Sos." are one kind, as are "Fundătura" and "Fundatura".
    static const std::vector<std::string> kinds = [] {
        // Built once, on the first call, and then shared by all calls; C++ guards the
        // initialisation of a local static between threads.
        std::vector<std::string> folded;
        for (const StreetKind& kind : kStreetKinds) {
            folded.push_back(common::RemoveDiacritics(kind.full));
            // Cuts one form per turn. For "STR-LA STRLA" the blank is at 6, so 7 characters go and
            // "STRLA" is left; there no blank is found, both limits fall back to the length 5, and
            // the view ends empty.
            for (std::string_view forms = kind.short_forms; !forms.empty();) {
                const std::size_t blank = std::min(forms.find(' '), forms.size());
                folded.push_back(common::RemoveDiacritics(forms.substr(0, blank)));
                forms.remove_prefix(std::min(blank + 1, forms.size()));
            }
        }
        return folded;
    }();
    // Folded and capitalised like the kinds, so the lengths and indexes below refer to the same
    // spelling.
    const std::string upper = common::ToUpperInvariant(common::RemoveDiacritics(common::Trim(street)));
    for (const std::string& kind : kinds) {
        // There must be room for the kind, a separator and at least one more character: "CALEA"
        // alone has 5, not more than 6, and so is a street name.
        if (upper.size() <= kind.size() + 1 || !upper.starts_with(kind)) continue;
        const char after = upper[kind.size()];
        if (after != '.' && after != ' ') continue;
        // Skips any run of dots and blanks; if nothing follows, the kind has no name to introduce.
        const std::size_t name = upper.find_first_not_of(". ", kind.size());
        if (name == std::string::npos) continue;
        // "Al. I. Cuza" is a street named after Alexandru Ioan Cuza, not an alley.
        const bool initial = name + 1 < upper.size() && upper[name + 1] == '.';
        // In "AL. I. CUZA" the name starts at index 4 and index 5 is a dot, so AL is rejected.
        // Other kinds are kept before an initial, as in "STR. I. CUZA".
        if (kind == "AL" && initial) continue;
        return true;
    }
    return false;
}

// Takes locality, sector, street, number, block, staircase, flat and county, in that order.
// "Cluj", street "Lungă" and number "3" give "CLUJ STR. LUNGĂ NR. 3".
std::optional<std::string> OpD112Repository::ComposeAddress(const std::array<std::optional<std::string>, 8>& parts) {
    static constexpr std::array<std::string_view, 8> kPrefixes{"", "SECT.", "STR.", "NR.", "BL.", "SC.", "AP.", "JUD."};
    constexpr std::size_t kStreet = 2;
    std::string address;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) continue;
        const std::string value = common::Trim(*parts[i]);
        if (value.empty()) continue;
        // The blank is added only after something has been written, so a missing locality leaves
        // none in front.
        if (!address.empty()) address += ' ';
        // A street typed with its kind ("Str. Memorandumului", "Bd. Eroilor") keeps it and gets no second one.
        const bool typed_kind = i == kStreet && StreetNamesItsKind(value);
        if (!kPrefixes[i].empty() && !typed_kind) address += std::string(kPrefixes[i]) + " ";
        address += value;
    }
    if (address.empty()) return std::nullopt;
    // Capitalised last and with its diacritics; the folded form serves only to recognise the kind.
    return common::ToUpperInvariant(address);
}

}  // namespace tallyvane::repositories
