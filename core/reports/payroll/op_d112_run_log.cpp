/*
 * Turns the inputs and the result of a D112 planning run into single log lines. DescribeSource
 * covers what was read and DescribePlan what was decided; both join the same small describers with
 * "; ", so their endings on claims, D100CONT, data source and FreeTab read alike. Accounts and tax
 * ids are reduced on the way: the source line gives counts and yes or no, and the plan line masks
 * the payer IBAN of a natural person. Safe runs a describer and turns an exception into text.
 * Nothing here keeps state.
 */
#include "core/reports/payroll/op_d112_run_log.h"

#include <algorithm>
#include <vector>

#include "core/common/exception_type_name.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/data/bic_catalog.h"
#include "core/models/firm_info.h"
#include "core/reports/payroll/op_d112_rules.h"
#include "core/repositories/payroll/op_d112_plan.h"
#include "core/repositories/payroll/op_d112_source.h"

namespace tallyvane::reports {

using repositories::D112Creanta;
using repositories::OpD112Source;

namespace {

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        // The separator depends on the text so far, not on the position, so empty parts at the
        // start leave no separator behind.
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

}  // namespace

// Keeps a number left out by the caller apart from an explicit 1, though both start the orders at
// 1.
std::string OpD112RunLog::FirstNumber(std::optional<std::int32_t> number) {
    return number ? std::to_string(*number) : "implicit 1";
}

// Log amounts use a decimal point, 1234.5, unlike the comma of the Romanian notes.
std::string OpD112RunLog::Lei(const common::Decimal& amount) { return OpD112Rules::UpToTwoPlaces(amount, '.'); }

std::string OpD112RunLog::Codes(std::span<const D112Creanta> claims) {
    std::vector<std::string> codes;
    for (const D112Creanta& claim : claims) codes.push_back(std::to_string(claim.cod));
    return Joined(codes, ",");
}

// Lists every claim, ticked or not, as code/budget code/tick/net, for example
// "412/5503XXXXXX/Preluat/1000". A month without rows gives "D112 rows 0 []".
std::string OpD112RunLog::Creante(const OpD112Source& source) {
    std::vector<std::string> claims;
    for (const D112Creanta& claim : source.creante) {
        claims.push_back(std::to_string(claim.cod) + "/" + claim.cod_bug + "/" +
                         (claim.preluat ? "Preluat" : "nepreluat") + "/" + Lei(claim.Net()));
    }
    return "D112 rows " + std::to_string(source.creante.size()) + " [" + Joined(claims, ", ") + "]";
}

std::string OpD112RunLog::D100Cont(const OpD112Source& source) {
    std::vector<std::string> ibans;
    for (const std::string& stored : source.d100_cont_ibans) {
        // The parser accepts capitals without blanks only, so the stored text is normalised first.
        // An IBAN it rejects is logged by length alone.
        const std::string normalised = OpD112Rules::NormalizeIban(stored);
        std::string branch;
        std::string part;
        ibans.push_back(OpD112Rules::TryParseTreasuryIban(normalised, branch, part)
                            ? normalised
                            : "non-treasury (" + std::to_string(normalised.size()) + " chars)");
    }
    return "D100CONT " + std::to_string(source.d100_cont_ibans.size()) + " [" + Joined(ibans, ", ") + "]";
}

std::string OpD112RunLog::DataSource(const models::FirmInfo& firm) {
    if (!firm.snapshot_taken_at) return "data Saga install";
    return "data Saga Web copy taken " + common::RoCulture::Format(*firm.snapshot_taken_at, "yyyy-MM-dd HH:mm");
}

std::string OpD112RunLog::FreeTab(const data::BicCatalog& catalog, const models::FirmInfo& firm) {
    // A firm without a FreeTab root of its own uses the one under its install root.
    const std::string root = firm.free_tab_root ? *firm.free_tab_root : firm.install_root;
    // Stays "cached" when the catalogue reports no location.
    std::string where = "cached";
    if (const auto& location = catalog.Location()) {
        where = std::string(data::ToString(location->kind));
        if (location->host) where += ", server " + *location->host;
    }
    return "bic.dbf " + std::string(data::ToString(catalog.Status())) + " from " +
           catalog.OpenedPath().value_or("(no local path)") + ", FreeTab root " + root + " (" + where + ")";
}

// Counts digits and ignores everything else, so "RO 1800512400178" qualifies with its 13 digits,
// while a CUI of up to 10 does not.
bool OpD112RunLog::IsCnpShaped(std::string_view text) {
    if (common::IsBlank(text)) return false;
    return std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) == 13;
}

std::string OpD112RunLog::PayerIban(std::string_view iban, std::string_view cif, const models::FirmInfo& firm) {
    // Any one of the three signs is enough to mask; the payer's tax id and the firm's are tested
    // separately because they come from different records.
    const bool natural_person =
        firm.product == models::SagaProduct::PartidaSimpla || IsCnpShaped(cif) || IsCnpShaped(firm.cif);
    if (!natural_person) return std::string(iban);
    const std::string normalised = OpD112Rules::NormalizeIban(std::string(iban));
    // Eight leading and four trailing characters are shown, so a shorter text would be revealed
    // whole; it is replaced entirely.
    if (normalised.size() < 12) return "(masked: PFA)";
    // RO16BTRLRONCRT0123456701 becomes "RO16 BTRL … 6701 (masked: PFA)".
    return normalised.substr(0, 4) + " " + normalised.substr(4, 4) + " \u2026 " +
           normalised.substr(normalised.size() - 4) + " (masked: PFA)";
}

// Takes a function rather than finished text so that the description is built inside the try
// block. For a standard exception only the type name is logged, not its message.
std::string OpD112RunLog::Safe(const std::function<std::string()>& describer) {
    try {
        return describer();
    } catch (const std::exception& error) {
        return "(could not describe: " + common::ExceptionTypeName(error) + ")";
    } catch (...) {
        return "(could not describe: unknown)";
    }
}

std::string OpD112RunLog::DescribeSource(const OpD112Source& source, std::optional<std::int32_t> first_number,
                                         const data::BicCatalog& catalog, const models::FirmInfo& firm) {
    const std::vector<std::string> candidates = OpD112Rules::PayerCandidates(source);
    std::string latest = "(none)";
    if (source.latest_d112_payer_iban && !common::IsBlank(*source.latest_d112_payer_iban)) {
        const std::string normalised = OpD112Rules::NormalizeIban(source.latest_d112_payer_iban);
        // The candidates are already normalised, so the latest IBAN must be too, or a difference
        // in case or blanks would read as "not among".
        latest = std::find(candidates.begin(), candidates.end(), normalised) != candidates.end()
                     ? "among the candidates"
                     : "not among the candidates";
    }
    const bool has_cif = source.payer_cif && !common::IsBlank(*source.payer_cif);
    return Joined(
        {"first number " + FirstNumber(first_number), "payer candidates " + std::to_string(candidates.size()),
         "latest Saga D112 OP " + std::string(source.has_prior_d112_op ? "yes" : "no") + ", its payer IBAN " + latest,
         "secondary offices: FILIALE with CIF " + std::to_string(source.secondary_office_filiale) +
             ", employees with a branch CIF " + std::to_string(source.secondary_office_employees),
         "CIF present " + std::string(has_cif ? "yes" : "no"), Creante(source), D100Cont(source), DataSource(firm),
         FreeTab(catalog, firm)},
        "; ");
}

std::string OpD112RunLog::DescribePlan(const repositories::OpD112Plan& plan, const OpD112Source& source,
                                       std::optional<std::int32_t> first_number, const data::BicCatalog& catalog,
                                       const models::FirmInfo& firm) {
    std::vector<std::string> orders;
    for (const auto& order : plan.orders) {
        // Gives, for example, "no. 7 5503XXXXXXXXX branch 700 1234 lei RO10TREZ7005503XXXXXXXXX
        // creanțe 412,432". Account13 throws for an account outside the table.
        orders.push_back("no. " + std::to_string(order.number) + " " +
                         std::string(OpD112Rules::Account13(order.account)) + " branch " + order.branch_code + " " +
                         Lei(order.amount) + " lei " + order.beneficiary_iban + " creanțe " + Codes(order.creante));
    }
    std::vector<std::string> excluded;
    for (const D112Creanta& claim : plan.excluded) {
        excluded.push_back(std::to_string(claim.cod) + " " + Lei(claim.Net()) + " lei");
    }
    // Orders are joined by "; " like the outer fields, so the brackets are what marks where the
    // list ends.
    return Joined({"first number " + FirstNumber(first_number), "orders [" + Joined(orders, "; ") + "]",
                   "payer IBAN " + PayerIban(plan.payer.iban, plan.payer.cif, firm) + " (source: " + plan.payer_source +
                       ", " + std::to_string(plan.candidate_count) + " candidate(s))",
                   "payer BIC " + plan.payer.bic + " bank " + plan.payer.bank_name,
                   "CIF present " + std::string(plan.payer.cif.empty() ? "no" : "yes"),
                   "excluded [" + Joined(excluded, ", ") + "]", Creante(source), D100Cont(source), DataSource(firm),
                   FreeTab(catalog, firm)},
                  "; ");
}

}  // namespace tallyvane::reports
