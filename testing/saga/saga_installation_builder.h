#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "testing/saga/saga_fixture_options.h"
#include "testing/saga/saga_installation_data.h"

namespace tallyvane::testing {

//! A Saga installation on disk, with everything that was written into it.
struct SagaInstallation {
    std::filesystem::path root;      //!< the installation folder: config.fdb, FreeTab, one folder per firm
    std::filesystem::path master;    //!< root/config.fdb
    std::filesystem::path free_tab;  //!< root/FreeTab
    //! The installation as a Saga client names it: client host, ':', root.
    std::string server_form;
    //! The Saga client folder (configcs.txt, FreeTab), when one was asked for.
    std::optional<std::filesystem::path> client_folder;
    SagaInstallationData data;

    //! root/<firm code>
    std::filesystem::path FirmFolder(const SagaFirm& firm) const { return root / firm.code; }
    //! root/<firm code>/cont_baza.fdb
    std::filesystem::path FirmDatabase(const SagaFirm& firm) const { return FirmFolder(firm) / "cont_baza.fdb"; }
};

//! Writes a Saga-shaped installation from SagaDataGenerator's data: the
//! master database config.fdb (FIRME, OAMENI; FIRME.TIP_P for Saga C and
//! FIRME.BLOCAT as the options say), one folder per firm holding its
//! cont_baza.fdb (SOCIET, SEMNATURI, the ledger REGISTRU with its chart
//! CONTURI, partners CLIENTI and FURNIZORI, settings C_CONF, documents
//! INTRARI and IESIRI with their lines INTR_DET and IES_DET, settlements
//! NOTE_FACTURI, NOTE_FACTURI_VAL and NOTE_CECURI, fixed assets PVR; the
//! tables only some firms have, EXPORT and INTRD with their lines,
//! INTRARI_ASOC, DC, FB and the VAT events O_TVA; the functions GETTVA and
//! GETTVAINCASARE, which some firms lack; the payroll module's tables, see
//! WritePayroll; the stock books: warehouses GESTIUNI and GESTIUNI_GV,
//! articles ART_TIP and ARTICOLE, stock movements MISCARI, consumption
//! vouchers BONURI and BON_DET, the stock columns of the document lines and
//! the procedure R_GESTIUNE; and for Saga PS the procedure
//! REGISTRU_IP), an empty FreeTab folder and, for client-server options, a
//! client folder. The
//! databases are made through the embedded engine from the SQL scripts in
//! sql/ and handed to the Firebird server's user, so that they can be read
//! both embedded and through the server.
class SagaInstallationBuilder {
public:
    explicit SagaInstallationBuilder(SagaFixtureOptions options) : options_(std::move(options)) {}

    //! Builds into `root`, which must not exist or be an empty folder; its
    //! parent folders are created. Throws on any failure.
    SagaInstallation Build(const std::filesystem::path& root) const;
    //! The same with data made elsewhere (a test's hand-made books); the
    //! options give only the client-server folder and host.
    SagaInstallation Build(const std::filesystem::path& root, SagaInstallationData data) const;

    //! Makes a firm's books from its master record just before its database
    //! is written, and drops them once written, so that an installation of
    //! many large firms never holds them all (a benchmark's office).
    using FirmBooks = std::function<SagaFirm(const SagaFirm& master_record)>;
    //! The same, the firm databases written from `books`; the installation
    //! returned keeps the master records of `data` only.
    SagaInstallation Build(const std::filesystem::path& root, SagaInstallationData data, const FirmBooks& books) const;

private:
    SagaFixtureOptions options_;
};

}  // namespace tallyvane::testing
