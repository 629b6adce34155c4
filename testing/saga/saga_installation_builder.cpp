#include "testing/saga/saga_installation_builder.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "testing/saga/embedded_sql.h"
#include "testing/saga/firebird_database.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/saga_data_generator.h"
#include "testing/saga/table_writer.h"

namespace tallyvane::testing {
namespace {

void WriteMaster(const std::filesystem::path& file, SagaInstallationData& data) {
    FirebirdDatabase db = FirebirdDatabase::Create(file);
    db.ExecuteScript(EmbeddedSql("master"));
    const bool tip_p = data.product == FixtureProduct::ContabilitateFinanciara;
    if (tip_p) db.ExecuteScript(EmbeddedSql("master_tip_p"));
    if (data.blocat_column) db.ExecuteScript(EmbeddedSql("master_blocat"));

    std::vector<std::string> columns = {"COD", "CALE", "NUME", "COD_FISCAL", "REG_COM", "ISFB", "CS"};
    if (tip_p) columns.push_back("TIP_P");
    if (data.blocat_column) columns.push_back("BLOCAT");
    TableWriter firme(db, "FIRME", columns);
    std::string firebird_flag = "1";
    for (SagaFirm& firm : data.firms) {
        firme.Number(firm.id).Text(firm.code).Text(firm.name).Text(firm.cif).Text(firm.registry_number).Text(firebird_flag).Null();
        if (tip_p) firme.Text(firm.taxpayer_kind);
        if (data.blocat_column) firme.Number(firm.blocked ? 1 : 0);
        firme.Insert();
    }

    TableWriter oameni(db, "OAMENI", {"COD", "NUME", "PRENUME"});
    for (SagaPerson& person : data.people) oameni.Number(person.code).Text(person.family_name).Text(person.given_name).Insert();
    db.Close();
}

void WriteDocuments(FirebirdDatabase& db, std::string_view table, std::vector<std::string> columns, bool with_name,
                    std::vector<SagaDocument>& documents) {
    TableWriter writer(db, table, std::move(columns));
    for (SagaDocument& document : documents) {
        std::optional<std::string> validated;
        if (document.validated) validated = "V";
        writer.Number(document.id).Text(document.number).Date(document.date).Date(document.due).Text(document.partner_code);
        if (with_name) writer.Text(document.partner_name);
        writer.Text(document.type)
            .Number(document.base, -2)
            .Number(document.vat, -2)
            .Number(document.total, -2)
            .Text(document.account)
            .Text(validated)
            .Insert();
    }
}

void WriteFirm(const std::filesystem::path& file, SagaFirm& firm) {
    FirebirdDatabase db = FirebirdDatabase::Create(file);
    db.ExecuteScript(EmbeddedSql("firm"));

    SagaCompanyRecord& company = firm.company;
    TableWriter societ(db, "SOCIET", {"DENUMIRE", "COD_FISCAL", "REG_COM", "CAP_SOC", "STRADA", "NR", "BL", "SC", "ET", "AP",
                                      "LOCALITATE", "JUDET", "TELEFON", "NUMEA", "PREA", "IS_ASOC"});
    societ.Text(firm.name).Text(firm.cif).Text(firm.registry_number).Number(company.capital, -2).Text(company.street)
        .Text(company.number).Text(company.block).Text(company.entrance).Text(company.floor).Text(company.apartment)
        .Text(company.locality).Text(company.county).Text(company.phone).Text(company.admin_family_name)
        .Text(company.admin_given_name).Number(company.is_association ? 1 : 0).Insert();

    TableWriter semnaturi(db, "SEMNATURI", {"ID", "RAPORT", "SEMNATURA1", "SEMNATURA2", "SEMNATURA3", "IS_LAST"});
    for (SagaSignatureRow& row : firm.signatures) {
        semnaturi.Number(row.id).Text(row.report).Text(row.line1).Text(row.line2).Text(row.line3).Number(row.is_last ? 1 : 0).Insert();
    }

    TableWriter registru(db, "REGISTRU", {"PK", "ID_NOTA", "NDP", "DATA", "EXPLICATIE", "CONT_D", "CONT_C", "ID_CONT_D",
                                          "ID_CONT_C", "SUMA", "TIP", "FEL_D", "COD_VALUTA", "COD"});
    for (SagaLedgerLine& line : firm.ledger) {
        registru.Number(line.pk).Number(line.note).Text(line.document_number).Date(line.date).Text(line.explanation)
            .Text(line.debit_account).Text(line.credit_account).Text(line.debit_account).Text(line.credit_account)
            .Number(line.amount, -2).Text(line.entry_type).Text(line.journal).Text(line.currency);
        if (line.partner_code.empty()) {
            registru.Null();
        } else {
            registru.Text(line.partner_code);
        }
        registru.Insert();
    }

    WriteDocuments(db, "INTRARI", {"ID_INTRARE", "NR_INTRARE", "DATA", "SCADENT", "COD", "DENUMIRE", "TIP", "BAZA_TVA", "TVA",
                                   "TOTAL", "CONT_FUR", "VALIDAT"},
                   true, firm.purchases);
    WriteDocuments(db, "IESIRI", {"ID_IESIRE", "NR_IESIRE", "DATA", "SCADENT", "COD", "TIP", "BAZA_TVA", "TVA", "TOTAL",
                                  "CONT_CLI", "VALIDAT"},
                   false, firm.sales);
    db.Close();
}

//! Writes the firms' databases on a few threads: creating a database costs
//! far more than filling it, and the embedded engine creates several at once.
void WriteFirms(const std::filesystem::path& root, std::vector<SagaFirm>& firms) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_lock;
    auto work = [&] {
        for (std::size_t i = next++; i < firms.size(); i = next++) {
            try {
                const std::filesystem::path folder = root / firms[i].code;
                std::filesystem::create_directory(folder);
                WriteFirm(folder / "cont_baza.fdb", firms[i]);
            } catch (...) {
                std::lock_guard lock(failure_lock);
                if (!failure) failure = std::current_exception();
                next = firms.size();
            }
        }
    };
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::jthread> workers;
    for (std::size_t i = 1; i < std::min(threads, firms.size()); ++i) workers.emplace_back(work);
    work();
    workers.clear();
    if (failure) std::rethrow_exception(failure);
}

std::filesystem::path ClientFolderFor(const std::filesystem::path& root) {
    std::filesystem::path normal = root.lexically_normal();
    if (normal.filename().empty()) normal = normal.parent_path();
    return normal.parent_path() / (normal.filename().string() + "-client");
}

}  // namespace

SagaInstallation SagaInstallationBuilder::Build(const std::filesystem::path& root) const {
    if (std::filesystem::exists(root) && !std::filesystem::is_empty(root)) {
        throw std::invalid_argument("The Saga installation folder is not empty: " + root.string());
    }
    SagaInstallation installation;
    installation.root = std::filesystem::absolute(root).lexically_normal();
    if (installation.root.filename().empty()) installation.root = installation.root.parent_path();
    installation.master = installation.root / "config.fdb";
    installation.free_tab = installation.root / "FreeTab";
    installation.server_form = options_.client_host + ":" + installation.root.string();
    installation.data = SagaDataGenerator(options_).Generate();

    std::filesystem::create_directories(installation.root);
    std::filesystem::create_directory(installation.free_tab);
    WriteMaster(installation.master, installation.data);
    WriteFirms(installation.root, installation.data.firms);
    ShareWithFirebirdServer(installation.root);

    if (options_.client_server) {
        const std::filesystem::path client = ClientFolderFor(installation.root);
        std::filesystem::create_directories(client / "FreeTab");
        std::ofstream configcs(client / "configcs.txt", std::ios::binary);
        configcs << installation.server_form << "\r\n";
        if (!configcs.flush()) throw std::runtime_error("Could not write " + (client / "configcs.txt").string());
        installation.client_folder = client;
    }
    return installation;
}

}  // namespace tallyvane::testing
