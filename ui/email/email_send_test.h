#pragma once

// Test support for the send window's tests (no production code includes it): a run of three firms of a
// Saga installation built for the test, with one report file each in a run root; a store over a
// protected e-mail folder of the test's own; and a small report catalogue.

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/email/access_snapshot.h"
#include "core/email/email_config_store.h"
#include "core/email/email_trust_store.h"
#include "core/email/smtp_server_test.h"
#include "core/email/societ_email_repository.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_result.h"
#include "core/run/kept_results.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "ui/email/email_send_context.h"

namespace tallyvane::ui {

//! A report of the catalogue that the send window only names.
class CatalogueReport final : public reports::IReportGenerator {
public:
    CatalogueReport(std::string key, std::string label, bool is_document = false)
        : descriptor_{.key = std::move(key), .label = std::move(label), .is_document = is_document} {}
    const reports::ReportDescriptor& Descriptor() const override { return descriptor_; }
    reports::ReportResult Generate(const reports::ReportRequest&, const std::string&, std::stop_token) override {
        return {};
    }

private:
    reports::ReportDescriptor descriptor_;
};

//! Two people's accounts: "ana", who saved the settings, and "bogdan", whose window opens them.
class TwoPeople final : public email::IAccountLookup {
public:
    static constexpr unsigned kAna = 4141;
    static constexpr unsigned kBogdan = 4242;
    std::optional<email::AccountInfo> User(unsigned user) const override {
        if (user == kAna) return email::AccountInfo{true, "ana"};
        if (user == kBogdan) return email::AccountInfo{true, "bogdan"};
        return std::nullopt;
    }
    std::optional<std::string> Group(unsigned) const override { return std::nullopt; }
};

//! Firm 0001 Alfa has a confirmed recipient; 0002 Beta has an address in Saga and none confirmed;
//! 0003 Gama has neither, and no tax id in Saga. Each wrote bal.pdf for March 2025.
class EmailSendTest : public email::SmtpServerTest {
protected:
    static constexpr const char* kAlfaAddress = "contabilitate@alfa.ro";
    static constexpr const char* kBetaSagaAddress = "office@beta.ro";

    static void SetUpTestSuite() {
        namespace test = repositories::test;
        auto alfa = test::NamedFirm(1, "Alfa SRL");
        auto beta = test::NamedFirm(2, "Beta SRL");
        beta.company.email = std::string("  ") + kBetaSagaAddress + " ";
        auto gama = test::NamedFirm(3, "Gama SRL");
        gama.cif = "";
        saga_ = new testing::SagaFixture(test::InstallationOf({alfa, beta, gama}));
    }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }

    void SetUp() override {
        SmtpServerTest::SetUp();
        ::chmod(dir_.c_str(), 0755);
        email_folder_ = dir_ / "machine" / "email";
        run_root_ = dir_ / "run";
        for (std::size_t i = 0; i < 3; ++i) firms_.push_back(Firm(i));
        catalogue_ = {std::make_shared<CatalogueReport>("bal", "Balanță de verificare"),
                      std::make_shared<CatalogueReport>("statsal", "Stat de salarii"),
                      std::make_shared<CatalogueReport>("opD112", "Ordine de plată D112", true)};
    }

    static models::FirmInfoPtr Firm(std::size_t index) {
        return repositories::test::FirmOf(saga_->Installation(), saga_->Installation().data.firms[index]);
    }

    //! A window's store over the test's e-mail folder.
    std::shared_ptr<email::EmailConfigStore> Store() const {
        email::ProtectedEmailFolder::Options options;
        options.path = email_folder_;
        options.trust = std::make_shared<email::EmailTrustStore>(dir_ / "home" / "email-trust.json", nullptr, "VM|1");
        return std::make_shared<email::EmailConfigStore>(
            nullptr, std::make_shared<email::ProtectedEmailFolder>(std::move(options)),
            [] { return std::string("0f4b2a1c9d8e7f6a5b4c3d2e1f0a9b8c"); });
    }

    //! Settings that send through the server, Alfa's address confirmed, the balance chosen.
    email::EmailSettings ConfiguredFor(const testing::LoopbackSmtpServer& server) const {
        email::EmailSettings settings = Settings(server.Port());
        settings.included_reports = {"bal"};
        settings = settings.WithRecipient(email::FirmRecipient{
            firms_[0]->IdentityKey(), firms_[0]->name, firms_[0]->cif, kAlfaAddress, email::OffsetDateTime::Now()});
        return settings;
    }

    //! Stores the settings and the password as Settings › E-mail saves them.
    void Configure(const email::EmailSettings& settings, bool with_password = true) const {
        auto store = Store();
        store->Load();
        ASSERT_EQ(store->Save(settings), std::nullopt);
        if (with_password) ASSERT_EQ(store->SaveSecret(password_), std::nullopt);
    }

    //! The run: each firm's bal.pdf for March 2025 in its own folder under the run root.
    std::vector<reports::ReportResult> Results() const {
        std::vector<reports::ReportResult> results;
        for (const auto& firm : firms_) {
            const auto folder = run_root_ / firm->code;
            std::filesystem::create_directories(folder);
            const auto path = folder / "bal.pdf";
            if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary) << "%PDF-1.4 " << firm->name;
            reports::ReportResult result{.request = {.firm = firm,
                                                     .from = std::chrono::year{2025} / 3 / 1,
                                                     .to = std::chrono::year{2025} / 3 / 31,
                                                     .report_key = "bal"},
                                         .files = {path.string()}};
            result.status = reports::ReportStatus::Succeeded;
            results.push_back(std::move(result));
        }
        return results;
    }

    //! The results as the last run keeps them.
    static std::shared_ptr<const run::KeptResults> Kept(const std::vector<reports::ReportResult>& results) {
        auto kept = std::make_shared<run::KeptResults>();
        for (const auto& result : results) kept->Add(result);
        return kept;
    }

    EmailSendContext Context() {
        EmailSendContext context;
        context.store = Store();
        context.transport = Transport();
        context.saga_emails = std::make_shared<email::SocietEmailRepository>(provider_);
        context.results = Kept(Results());
        context.output_root = run_root_.string();
        context.reports = catalogue_;
        context.accounting.name = "Cabinet Contabil Ionescu";
        context.confirm = [this](const std::string& question) {
            questions_.push_back(question);
            return answer_;
        };
        return context;
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    repositories::test::TestConnectionProvider provider_;
    testing::ManualUiDispatcher dispatcher_;
    std::filesystem::path email_folder_;
    std::filesystem::path run_root_;
    std::vector<models::FirmInfoPtr> firms_;
    std::vector<std::shared_ptr<reports::IReportGenerator>> catalogue_;
    std::vector<std::string> questions_;
    bool answer_ = true;
};

}  // namespace tallyvane::ui
