/*
 * Drives the e-mail settings view model through its public setters, commands and probes, and
 * checks the Romanian texts, the saved files and the SMTP traffic that result. A test usually
 * writes settings with Configure, opens a view model over the same folder with Open, edits it,
 * then reads the outcome back through a new store or a second view model, so that what is checked
 * comes from disk. Connection tests go to a loopback SMTP server, and their results arrive through
 * a dispatcher that the test thread must pump. Statements depend on order: each one builds on the
 * tab state left by those before it.
 */
#include "ui/email/email_settings_view_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "app/viewmodel/command.h"
#include "core/email/access_snapshot.h"
#include "core/email/email_trust_store.h"
#include "core/email/recipient_resolver.h"
#include "core/email/smtp_server_test.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "ui/email/email_recipient_row_view_model.h"
#include "ui/email/email_report_choice_view_model.h"
#include "ui/email/email_send_test.h"

namespace tallyvane::ui {
namespace {

using namespace std::chrono;
using email::EmailSettings;
using email::SmtpSecurity;

// Stores, view models and the dispatcher share this fixture's folder and lifetime. A view model
// keeps using the address of dispatcher_, so it has to be a local of the test body, destroyed
// before the fixture's members.
class EmailSettingsViewModelTest : public email::SmtpServerTest {
protected:
    void SetUp() override {
        // Must come first: the folder opened up to other accounts on the next line is set up by
        // the base fixture.
        SmtpServerTest::SetUp();
        ::chmod(dir_.c_str(), 0755);
    }

    // Returns a new store on each call, over the same folder, trust file, machine text and fixed
    // id. Nothing is carried over in memory between two calls, so Store()->Load() after a save
    // shows what was really written.
    std::shared_ptr<email::EmailConfigStore> Store() const {
        email::ProtectedEmailFolder::Options options;
        options.path = dir_ / "machine" / "email";
        options.trust = std::make_shared<email::EmailTrustStore>(dir_ / "home" / "email-trust.json", nullptr, "VM|1");
        return std::make_shared<email::EmailConfigStore>(
            nullptr, std::make_shared<email::ProtectedEmailFolder>(std::move(options)),
            [] { return std::string("0f4b2a1c9d8e7f6a5b4c3d2e1f0a9b8c"); });
    }
    // Writes the starting state before a view model is opened. An empty password means no secret
    // is saved, which leaves the tab at "no password". The ASSERTs leave this helper alone, not
    // the calling test, so a failed setup is reported and the test runs on.
    void Configure(const EmailSettings& settings, const std::string& password = {}) const {
        auto store = Store();
        store->Load();
        ASSERT_EQ(store->Save(settings), std::nullopt);
        if (!password.empty()) ASSERT_EQ(store->SaveSecret(password), std::nullopt);
    }

    // Opens the tab as the settings window would, with two reports in the catalogue, no analytics
    // and no confirm callback. The date is fixed so that the preview period can be predicted: 14
    // January 2027 gives "decembrie 2026".
    std::unique_ptr<EmailSettingsViewModel> Open(std::vector<models::FirmInfoPtr> firms = {},
                                                 std::string office = "Cabinet Contabil Ionescu",
                                                 year_month_day today = 2027y / January / 14) {
        EmailSettingsContext context{Store(),
                                     Transport(),
                                     {std::make_shared<CatalogueReport>("bal", "Balanță de verificare"),
                                      std::make_shared<CatalogueReport>("statsal", "Stat de salarii")},
                                     nullptr,
                                     nullptr};
        return std::make_unique<EmailSettingsViewModel>(
            std::move(context), std::move(firms), std::move(office), [today] { return today; }, &dispatcher_);
    }

    // Runs one probe to its end and returns the result line. RunProbe hands the exchange to a
    // worker, and its ending is delivered as a post, so IsTesting() turns false only while this
    // thread runs posted work. EXPECT is used since ASSERT cannot return from a function with a
    // value; after 30 seconds the text is returned as it stands.
    std::string Probe(EmailSettingsViewModel& vm, bool with_message = false) {
        vm.RunProbe(with_message);
        EXPECT_TRUE(dispatcher_.RunPostedUntil([&] { return !vm.IsTesting(); }, seconds(30)));
        return vm.TestResultText();
    }

    // The code and install root set apart one firm from another here; the CIF is what a saved
    // confirmation is compared with.
    static models::FirmInfoPtr Firm(std::string code, std::string name, std::string cif) {
        return std::make_shared<const models::FirmInfo>(models::FirmInfo{
            .code = std::move(code), .install_root = "/srv/saga", .name = std::move(name), .cif = std::move(cif)});
    }

    testing::ManualUiDispatcher dispatcher_;
};

TEST_F(EmailSettingsViewModelTest, AFirstStartShowsTheDefaultsAndAnUnchangedTabIsNeverWritten) {
    auto vm = Open();
    EXPECT_EQ(vm->Host(), "");
    EXPECT_EQ(vm->PortText(), "587");
    // Index 1 is STARTTLS, the partner of port 587; index 0 is SSL/TLS with 465.
    EXPECT_EQ(vm->SecurityIndex(), 1);
    EXPECT_TRUE(vm->TestMode());
    EXPECT_TRUE(vm->BccOffice());
    EXPECT_FALSE(vm->AttachXlsx());
    EXPECT_EQ(vm->Subject(), "Rapoarte {firma} — {perioada}");
    EXPECT_EQ(vm->IncludedSummary(),
              "Niciun raport bifat: nu se trimite nimic până nu bifați rapoartele care pleacă la clienți.");
    EXPECT_TRUE(vm->HasNoRecipients());
    EXPECT_EQ(vm->PasswordStatus(), "Nicio parolă salvată.");
    EXPECT_EQ(vm->LoadWarning(), "");
    EXPECT_FALSE(vm->IsDirty());
    EXPECT_EQ(vm->Save(), std::nullopt);
    // Save succeeded without creating the file: an unchanged tab has nothing to write.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "machine" / "email" / "email.json"));

    // Stored values that would fail the checks: left alone, the tab neither refuses nor writes.
    EmailSettings broken;
    broken.host = "smtp.cabinet.ro";
    // No entry of the security list stands for an unencrypted connection, so this value loads as
    // index -1, nothing chosen, with a warning.
    broken.security = SmtpSecurity::None;
    Configure(broken);
    auto stored = Open();
    EXPECT_EQ(stored->SecurityIndex(), -1);
    EXPECT_EQ(stored->LoadWarning(), EmailSettings::kSecurityProblem);
    EXPECT_EQ(stored->Validate(), std::nullopt);
    // One edit makes the tab dirty and brings the stored server values under the checks. They
    // report one problem at a time: first the missing sender address, then, once that is filled
    // in, the security.
    stored->SetFromName("Cabinet");
    EXPECT_EQ(stored->Validate(),
              "E-mail: Completați adresa de expediere (adresa cabinetului de la care pleacă mesajele).");
    stored->SetFromAddress("birou@cabinet.ro");
    EXPECT_EQ(stored->Validate(),
              "E-mail: Alegeți tipul de conexiune: SSL/TLS (de obicei portul 465) sau STARTTLS (de obicei portul "
              "587). Trimiterea fără criptare nu mai este posibilă.");
}

TEST_F(EmailSettingsViewModelTest, SecurityChoiceAndPortChecks) {
    auto vm = Open();
    vm->SetSecurityIndex(0);
    EXPECT_EQ(vm->PortText(), "465");
    vm->SetSecurityIndex(1);
    EXPECT_EQ(vm->PortText(), "587");
    // 2525 is neither 465 nor 587, so it counts as the user's own port and survives the change of
    // security.
    vm->SetPortText("2525");
    vm->SetSecurityIndex(0);
    EXPECT_EQ(vm->PortText(), "2525");

    vm->SetHost("smtp.cabinet.ro");
    vm->SetFromAddress("birou@cabinet.ro");
    const std::string refused = "Portul trebuie să fie un număr între 1 și 65535 (de obicei 465 sau 587).";
    // Leading zeros and surrounding spaces are accepted; a sign, a space between digits, an empty
    // text and numbers outside 1 to 65535 are refused. 70000 is above the range and 0 just below
    // it.
    const std::pair<const char*, std::optional<std::string>> ports[] = {
        {"0587", std::nullopt}, {" 465 ", std::nullopt}, {"+587", refused}, {"5 87", refused},
        {"70000", refused},     {"0", refused},          {"", refused},
    };
    for (const auto& [port, expected] : ports) {
        vm->SetPortText(port);
        EXPECT_EQ(vm->ValidateServer(), expected) << port;
    }
    vm->SetPortText("0587");
    // The leading zero does not make the number octal: "0587" is read as decimal 587.
    EXPECT_EQ(vm->BuildUnchecked().port, 587);

    // A sender whose domain has no form the envelope can carry is refused here, not by a server.
    vm->SetFromAddress("birou@cabinet_ionescu.ro");
    // An underscore in a plain ASCII domain passes; the next address has one beside a non-ASCII
    // letter and is refused.
    EXPECT_EQ(vm->ValidateServer(), std::nullopt);
    vm->SetFromAddress("birou@cabinetul-ionescu-ș_x.ro");
    EXPECT_EQ(vm->ValidateServer(), email::RecipientResolver::DomainProblem("birou@cabinetul-ionescu-ș_x.ro", true));
    EXPECT_EQ(
        vm->ValidateServer()->rfind("Adresa de expediere „birou@cabinetul-ionescu-ș_x.ro” nu poate fi folosită", 0),
        0u);
}

TEST_F(EmailSettingsViewModelTest, TemplatesPreviewAndTokens) {
    // A blank office name counts as none, so the preview shows a placeholder in its place. With no
    // recipients either, the firm and the client address are examples.
    auto vm = Open({}, "  ");
    EXPECT_EQ(vm->PreviewValues().perioada, "decembrie 2026");
    EXPECT_EQ(vm->PreviewValues().firma, "EXEMPLU SRL");
    EXPECT_EQ(vm->PreviewValues().cabinet, "(denumirea din Firmă contabilă)");
    // The prefix with the client's address is there because test mode is on by default.
    EXPECT_EQ(vm->PreviewSubject(), "[TEST → contabilitate@client.ro] Rapoarte EXEMPLU SRL — decembrie 2026");
    EXPECT_EQ(vm->PreviewFrom(), "(denumirea din Firmă contabilă) <(adresa de expediere)>");

    // "Rapoarte " is 9 characters long, so the token goes in right before {firma}. "{cabinet}"
    // adds 9 more, which puts the caret at 18.
    vm->SetSubjectCaret(9);
    vm->InsertSubjectToken("{cabinet}");
    EXPECT_EQ(vm->Subject(), "Rapoarte {cabinet}{firma} — {perioada}");
    EXPECT_EQ(vm->SubjectCaret(), 18);
    // Far past the end of the text: the caret is clamped, so the token lands after the {cabinet}
    // that closes the default body.
    vm->SetBodyCaret(100000);
    vm->InsertBodyToken("{firma}");
    EXPECT_TRUE(vm->Body().ends_with("{cabinet}{firma}"));
    // Only the templates changed, no server data: the save may go ahead.
    EXPECT_TRUE(vm->IsDirty());
    EXPECT_EQ(vm->Validate(), std::nullopt);
    // {luna} is not a known token. The subject preview falls back to a dash, the body preview is
    // emptied too, and Validate names the token so that the user can find it.
    vm->SetSubject("Rapoarte {luna}");
    EXPECT_EQ(vm->PreviewSubject(), "—");
    EXPECT_EQ(vm->PreviewBody(), "");
    ASSERT_TRUE(vm->Validate().has_value());
    EXPECT_NE(vm->Validate()->find("{luna}"), std::string::npos) << *vm->Validate();
    vm->ResetTemplate();
    EXPECT_EQ(vm->Subject(), EmailSettings::kFreshSubject);
    EXPECT_EQ(vm->Validate(), std::nullopt);
}

TEST_F(EmailSettingsViewModelTest, RecipientsAddRemoveReconfirmAndDating) {
    const auto alfa = Firm("0001", "Alfa SRL", "123");
    const auto beta = Firm("0002", "Beta SRL", "456");
    EmailSettings settings;
    const auto confirmed = email::OffsetDateTime::Parse("2025-01-02T10:00:00+02:00").value();
    // The first CIF differs from the firm's only by the RO prefix ("RO123" against "123") and
    // still counts as confirmed. The second, "RO999" against "456", is a different number and
    // blocks sending.
    settings.recipients = {{alfa->IdentityKey(), "Alfa SRL", "RO123", "a@alfa.ro", confirmed},
                           {beta->IdentityKey(), "Beta SRL", "RO999", "b@beta.ro", confirmed}};
    Configure(settings);
    auto vm = Open({beta, alfa});
    ASSERT_EQ(vm->Recipients().size(), 2u);
    EmailRecipientRowViewModel& a = *vm->Recipients()[0];
    EmailRecipientRowViewModel& b = *vm->Recipients()[1];
    EXPECT_EQ(a.StatusText(), "Confirmat pentru CIF RO123");
    EXPECT_EQ(b.StatusText(), "CIF schimbat (confirmat pentru RO999, acum 456) — nu se trimite până nu reconfirmați");
    // Reconfirming takes over the firm's present CIF, 456, and a new confirmation time.
    b.ReconfirmCommand()->Execute();
    EXPECT_EQ(b.StatusText(), "Confirmat pentru CIF 456");
    EXPECT_NE(b.ToRecipient().confirmed_at, confirmed);

    // Three addresses, the third the first in other letters: two stored, the first form winning.
    a.SetAddresses("x@alfa.ro, y@alfa.ro; X@ALFA.RO");
    EXPECT_EQ(a.ToRecipient().addresses, "x@alfa.ro; y@alfa.ro");
    EXPECT_NE(a.ToRecipient().confirmed_at, confirmed);
    // Going back to the loaded address, spaces aside, brings back the loaded confirmation time:
    // the row compares with what was saved, not with the previous edit.
    a.SetAddresses(" a@alfa.ro ");
    EXPECT_EQ(a.ToRecipient().confirmed_at, confirmed);

    EXPECT_TRUE(vm->AvailableFirms().empty());
    // b refers to the row about to be removed and must not be used past the removal; later lines
    // reach rows through Recipients().
    vm->SetSelectedRecipient(&b);
    ASSERT_TRUE(vm->RemoveRecipientCommand()->CanExecute());
    vm->RemoveRecipientCommand()->Execute();
    ASSERT_EQ(vm->AvailableFirms().size(), 1u);
    EXPECT_EQ(vm->AvailableFirms()[0], beta);
    vm->SetFirmToAdd(beta);
    vm->AddRecipientCommand()->Execute();
    EXPECT_TRUE(vm->AvailableFirms().empty());
    EXPECT_EQ(vm->SelectedRecipient(), vm->Recipients().back());
    // A newly added row starts without addresses, which is already an error and keeps the whole
    // tab from being saved.
    EXPECT_EQ(vm->Recipients().back()->Error(), "Completați cel puțin o adresă.");
    EXPECT_EQ(vm->Validate(), "E-mail — destinatarii firmei „Beta SRL”: Completați cel puțin o adresă.");
    vm->Recipients().back()->SetAddresses("contabil@beta.ro");
    EXPECT_EQ(vm->Validate(), std::nullopt);
    ASSERT_EQ(vm->Save(), std::nullopt);
    const auto saved = Store()->Load();
    ASSERT_EQ(saved.recipients.size(), 2u);
    EXPECT_EQ(saved.recipients[1].addresses, "contabil@beta.ro");
    EXPECT_EQ(saved.recipients[1].cif, "456");
}

TEST_F(EmailSettingsViewModelTest, APasswordAloneIsAChangeAndIsSealedBySaving) {
    EmailSettings settings = Settings(465, SmtpSecurity::SslOnConnect);
    Configure(settings);
    auto vm = Open();
    EXPECT_FALSE(vm->IsDirty());
    vm->SetPassword(password_);
    EXPECT_TRUE(vm->IsDirty());
    ASSERT_EQ(vm->Validate(), std::nullopt);
    ASSERT_EQ(vm->Save(), std::nullopt);
    // Saving empties the typed password, so the same text is not counted as a change again.
    EXPECT_EQ(vm->Password(), "");
    EXPECT_EQ(vm->PasswordStatus(), EmailSettingsViewModel::DescribeSecret(email::SmtpSecretState::Available));
    EXPECT_EQ(Store()->ReadSecret().password, password_);
    EXPECT_EQ(Open()->PasswordStatus(), vm->PasswordStatus());
}

TEST_F(EmailSettingsViewModelTest, ThePasswordLineSaysTheSavedPasswordStaysWithItsServerAndPort) {
    Configure(Settings(587, SmtpSecurity::StartTls), password_);
    auto vm = Open();
    const std::string kept = EmailSettingsViewModel::DescribeSecret(email::SmtpSecretState::Available);
    const std::string not_there =
        "Ați schimbat serverul sau portul: parola salvată nu se trimite acolo (se trimite doar serverului pentru "
        "care a fost salvată). Introduceți parola.";
    EXPECT_EQ(vm->PasswordStatus(), kept);
    // SSL/TLS moves the port to 465: another endpoint.
    vm->SetSecurityIndex(0);
    ASSERT_EQ(vm->PortText(), "465");
    EXPECT_EQ(vm->PasswordStatus(), not_there);
    vm->SetSecurityIndex(1);
    EXPECT_EQ(vm->PasswordStatus(), kept);
    // Spaces around the host are ignored in the comparison, so this is still the saved server.
    vm->SetHost(" 127.0.0.1 ");
    EXPECT_EQ(vm->PasswordStatus(), kept);
    vm->SetHost("smtp.alt.ro");
    EXPECT_EQ(vm->PasswordStatus(), not_there);

    // Saved without a new password: the password stays with the server it was typed for.
    ASSERT_EQ(vm->Save(), std::nullopt);
    EXPECT_EQ(vm->PasswordStatus(), EmailSettingsViewModel::DescribeSecret(email::SmtpSecretState::OtherServer));
    EXPECT_EQ(Open()->PasswordStatus(), vm->PasswordStatus());
    // With a new one, it is the new server's.
    vm->SetPassword("parola-noua");
    ASSERT_EQ(vm->Save(), std::nullopt);
    EXPECT_EQ(vm->PasswordStatus(), kept);
    EXPECT_EQ(Open()->PasswordStatus(), kept);
}

TEST_F(EmailSettingsViewModelTest, TheTestsUseTheTypedValuesAndTheSealedPasswordOnlyForItsServer) {
    auto server = Server(testing::SmtpServerSecurity::StartTls);
    Configure(Settings(server->Port(), SmtpSecurity::SslOnConnect), password_);
    auto vm = Open();

    // Another host: the sealed password does not go there.
    vm->SetHost("localhost");
    // Refused because the host text differs, even though both names lead to the same machine: the
    // saved password is tied to the host as written.
    EXPECT_EQ(Probe(*vm).rfind("Ați schimbat serverul, portul sau utilizatorul", 0), 0u);
    EXPECT_TRUE(vm->TestResultIsError());
    vm->SetHost("127.0.0.1");
    // Only the security changed: the saved server, so the sealed password is used.
    vm->SetPortText(std::to_string(server->Port()));
    vm->SetSecurityIndex(1);
    EXPECT_EQ(Probe(*vm), "Conexiune reușită: serverul a acceptat utilizatorul și parola.");
    EXPECT_FALSE(vm->TestResultIsError());
    EXPECT_EQ(Probe(*vm, true), "Mesajul de probă a fost trimis către birou@cabinet.ro. Verificați căsuța de e-mail.");
    ASSERT_EQ(server->Mails().size(), 1u);
    EXPECT_EQ(server->Mails()[0].to, std::vector<std::string>{"birou@cabinet.ro"});
    // Nothing of the test is saved.
    EXPECT_EQ(Store()->Load().security, SmtpSecurity::SslOnConnect);

    // A wrong password typed: the server's refusal, classified.
    vm->SetPassword("greșită");
    Probe(*vm);
    EXPECT_TRUE(vm->TestResultIsError());
    EXPECT_FALSE(vm->TestResultText().empty());
    EXPECT_EQ(server->Logins().back().second, "greșită");
}

TEST_F(EmailSettingsViewModelTest, AServerWithoutLoginIsTestedWithoutPassword) {
    testing::LoopbackSmtpOptions options;
    options.security = testing::SmtpServerSecurity::ImplicitTls;
    options.identity = authority_->IssueLoopbackServer();
    testing::LoopbackSmtpServer server(std::move(options));
    auto vm = Open();
    vm->SetHost("127.0.0.1");
    vm->SetSecurityIndex(0);
    // Set after the security, since choosing SSL/TLS moves the default 587 to 465.
    vm->SetPortText(std::to_string(server.Port()));
    vm->SetFromAddress("birou@cabinet.ro");
    EXPECT_EQ(Probe(*vm), "Conexiune reușită: serverul a acceptat utilizatorul și parola.");
    // Without a user name no password was asked for. With one, a password is required, and none is
    // saved for this server.
    vm->SetUserName("birou@cabinet.ro");
    EXPECT_EQ(Probe(*vm),
              "Ați schimbat serverul, portul sau utilizatorul față de setările salvate: introduceți "
              "parola. Parola salvată se trimite doar serverului pentru care a fost salvată.");
}

TEST_F(EmailSettingsViewModelTest, AnUnreadableFileLoadsTheDefaultsWithAWarning) {
    Configure(Settings(465, SmtpSecurity::SslOnConnect));
    const auto file = dir_ / "machine" / "email" / "email.json";
    // The temporary stream is closed at the end of this statement, so the damaged text is on disk
    // before the tab opens.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "nu este json";
    auto vm = Open();
    EXPECT_EQ(vm->LoadWarning(),
              "Fișierul cu setările de e-mail nu a putut fi citit; s-au încărcat valorile implicite.");
    EXPECT_EQ(vm->Host(), "");
    EXPECT_EQ(vm->PortText(), "587");
}

TEST_F(EmailSettingsViewModelTest, AnotherAccountsSettingsAreShownOnlyOnceTrusted) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving the settings to another account needs root";
    Configure(Settings(465, SmtpSecurity::SslOnConnect));
    const auto folder = dir_ / "machine" / "email";
    // lchown changes an entry itself rather than the target of a link, and -1 leaves the group as
    // it is. The folder is handed over as well, after its contents.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        ASSERT_EQ(::lchown(entry.path().c_str(), TwoPeople::kAna, -1), 0);
    ASSERT_EQ(::lchown(folder.c_str(), TwoPeople::kAna, -1), 0);
    email::ProtectedEmailFolder::Options options;
    options.path = folder;
    options.user = TwoPeople::kBogdan;
    options.lookup = std::make_shared<TwoPeople>();
    // The test process is root, so the folder is told that its user has no elevated rights; the
    // second account is then treated as an ordinary one.
    options.elevated = [] { return false; };
    options.trust = std::make_shared<email::EmailTrustStore>(dir_ / "bogdan" / "email-trust.json", nullptr, "VM|1");
    // The confirm callback holds a reference to this list, so it is declared before the view model
    // and outlives it.
    std::vector<std::string> asked;
    EmailSettingsContext context{std::make_shared<email::EmailConfigStore>(
                                     nullptr, std::make_shared<email::ProtectedEmailFolder>(std::move(options)),
                                     [] { return std::string("0f4b2a1c9d8e7f6a5b4c3d2e1f0a9b8c"); }),
                                 Transport(),
                                 {},
                                 nullptr,
                                 [&asked](const std::string& question) {
                                     asked.push_back(question);
                                     return true;
                                 }};
    EmailSettingsViewModel vm(std::move(context), {}, "Cabinet", nullptr, &dispatcher_);
    EXPECT_TRUE(vm.CanTrust());
    EXPECT_EQ(vm.TrustButtonText(), "Folosiți setările configurate de ana…");
    // Until the user agrees, the fields stay at their defaults and the warning names the account
    // that made the settings.
    EXPECT_EQ(vm.Host(), "");
    EXPECT_NE(vm.LoadWarning().find("ana"), std::string::npos) << vm.LoadWarning();
    ASSERT_TRUE(vm.TrustCommand()->CanExecute());
    vm.TrustCommand()->Execute();
    // Exactly one question was asked. The yes makes the view model load the settings at once, with
    // no separate reload, and clears the warning.
    EXPECT_EQ(asked, std::vector<std::string>{"Trimiterea a fost configurată de contul ana. Folosiți aceste setări?"});
    EXPECT_FALSE(vm.CanTrust());
    EXPECT_EQ(vm.Host(), "127.0.0.1");
    EXPECT_EQ(vm.LoadWarning(), "");
}

}  // namespace
}  // namespace tallyvane::ui
