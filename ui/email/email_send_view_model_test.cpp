#include "ui/email/email_send_view_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/viewmodel/command.h"
#include "core/email/email_send_log.h"
#include "ui/email/email_attachment_row_view_model.h"
#include "ui/email/email_report_choice_view_model.h"
#include "ui/email/email_send_firm_row_view_model.h"
#include "ui/email/email_send_test.h"

namespace tallyvane::ui {
namespace {

using email::EmailSendLog;
using email::RecipientState;

class EmailSendViewModelTest : public EmailSendTest {
protected:
    std::unique_ptr<EmailSendViewModel> Open() {
        auto vm = std::make_unique<EmailSendViewModel>(Context(), &dispatcher_);
        vm->EnsureTrust();
        vm->LoadSuggestions();
        EXPECT_TRUE(dispatcher_.RunPostedUntil([&] { return !vm->IsLoadingSuggestions(); }));
        return vm;
    }
    bool AwaitSend(EmailSendViewModel& vm) {
        return dispatcher_.RunPostedUntil([&] { return !vm.IsBusy(); }, std::chrono::seconds(60));
    }
    static std::vector<std::string> Statuses(const std::vector<email::EmailSendLogEntry>& entries) {
        std::vector<std::string> statuses;
        for (const auto& entry : entries) {
            statuses.push_back(entry.firm_code.value_or("") + " " + entry.status.value_or("") + " " +
                               entry.reason.value_or(""));
        }
        return statuses;
    }
};

TEST_F(EmailSendViewModelTest, ThreeFirmsOfARunTheirRecipientsAndASendThatLogsEveryFirm) {
    auto server = Server(testing::SmtpServerSecurity::StartTls, [](const testing::SmtpServerEvent& event) {
        return event.verb == "RCPT" && event.argument.find("beta") != std::string::npos
                   ? testing::SmtpServerAction::Reply("550 5.1.1 Mailbox unavailable")
                   : testing::SmtpServerAction::Default();
    });
    Configure(ConfiguredFor(*server));
    auto vm = Open();

    ASSERT_EQ(vm->Firms().size(), 3u);
    EmailSendFirmRowViewModel& alfa = *vm->Firms()[0];
    EmailSendFirmRowViewModel& beta = *vm->Firms()[1];
    EmailSendFirmRowViewModel& gama = *vm->Firms()[2];
    EXPECT_TRUE(vm->IsConfigured());
    EXPECT_TRUE(vm->ShowFirms());
    EXPECT_EQ(vm->PeriodText(), "Perioada: martie 2025");
    EXPECT_EQ(vm->ServerText(),
              "Server: 127.0.0.1:" + std::to_string(server->Port()) + " (STARTTLS)   ·   Expeditor: birou@cabinet.ro");
    // The confirmed firm starts ticked; the others cannot be.
    EXPECT_EQ(alfa.Resolution().state, RecipientState::Confirmed);
    EXPECT_TRUE(alfa.IsSelected());
    EXPECT_EQ(alfa.RecipientText(), std::string("Către: ") + kAlfaAddress);
    EXPECT_EQ(beta.Resolution().state, RecipientState::Suggested);
    EXPECT_EQ(beta.Suggestion(), kBetaSagaAddress);
    EXPECT_TRUE(beta.HasSuggestion());
    EXPECT_FALSE(beta.IsSelected());
    EXPECT_EQ(beta.RecipientText().rfind("Adresă neconfirmată.", 0), 0u) << beta.RecipientText();
    EXPECT_EQ(gama.Resolution().state, RecipientState::Missing);
    EXPECT_EQ(gama.CifText(), "");
    EXPECT_EQ(vm->SummaryText(), "1 mesaj pentru 1 firmă · 0,00 MB");
    // The address Saga showed is remembered in the stored settings.
    EXPECT_FALSE(Store()->Load().saga_email_seen.Empty());

    // Confirming Saga's address stores it as the firm's recipient and ticks the firm.
    beta.ConfirmSuggestionCommand()->Execute();
    EXPECT_EQ(beta.Resolution().state, RecipientState::Confirmed);
    EXPECT_TRUE(beta.IsSelected());
    const auto stored = Store()->Load();
    ASSERT_NE(stored.RecipientFor(firms_[1]->IdentityKey()), nullptr);
    EXPECT_EQ(stored.RecipientFor(firms_[1]->IdentityKey())->addresses, kBetaSagaAddress);
    EXPECT_EQ(stored.RecipientFor(firms_[1]->IdentityKey())->cif, firms_[1]->cif);
    EXPECT_EQ(vm->SummaryText(), "2 mesaje pentru 2 firme · 0,00 MB");

    vm->SendCommand()->Execute();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0],
              "Se trimit 2 mesaje pentru 2 firme, prin serverul 127.0.0.1:" + std::to_string(server->Port()) +
                  " (STARTTLS), de la birou@cabinet.ro.\n\nEste prima trimitere reală: mesajele ajung "
                  "la clienți. Verificați încă o dată adresele din listă.\n\nContinuați?");
    EXPECT_TRUE(vm->IsSending());
    EXPECT_FALSE(vm->SendCommand()->CanExecute());
    EXPECT_TRUE(vm->CancelSendCommand()->CanExecute());
    ASSERT_TRUE(AwaitSend(*vm));

    ASSERT_EQ(server->Mails().size(), 1u);
    EXPECT_EQ(server->Mails()[0].to, std::vector<std::string>{kAlfaAddress});
    EXPECT_EQ(alfa.ResultText().rfind("Trimis la ", 0), 0u) << alfa.ResultText();
    EXPECT_TRUE(beta.ResultIsError());
    EXPECT_EQ(beta.ResultText().rfind("EȘUAT: ", 0), 0u) << beta.ResultText();
    EXPECT_EQ(vm->SummaryText(),
              "E-mail: 1 mesaj trimis, 1 netrimis sau incert — vedeți lista și _Trimitere-email.xlsx.");
    EXPECT_EQ(vm->LastResultSummary(), vm->SummaryText());
    EXPECT_TRUE(vm->HasSent());
    EXPECT_EQ(vm->ProgressText(), "");
    EXPECT_FALSE(alfa.IsSelected());
    EXPECT_FALSE(beta.IsSelected());

    const auto log = EmailSendLog::Load(run_root_);
    EXPECT_EQ(Statuses(log),
              (std::vector<std::string>{"0001 sent ", "0002 failed recipient_rejected", "0003 not_sent no_recipient"}));
    EXPECT_EQ(log[0].to, std::vector<std::string>{kAlfaAddress});
    EXPECT_EQ(log[0].period, "2025-03");
    EXPECT_EQ(log[0].attachments, std::vector<std::string>{"bal.pdf"});
    EXPECT_TRUE(std::filesystem::exists(run_root_ / EmailSendLog::kWorkbookFileName));
    // A real send that reached a client marks the first real send.
    EXPECT_TRUE(Store()->Load().first_real_send_at.has_value());

    // Sent for real for the period: a new window starts the firm unticked and says so.
    auto again = Open();
    EXPECT_FALSE(again->Firms()[0]->IsSelected());
    EXPECT_TRUE(again->Firms()[0]->CanSend());
    EXPECT_NE(again->Firms()[0]->StatusLine().find("Deja trimis pentru această perioadă la "), std::string::npos);
}

TEST_F(EmailSendViewModelTest, OneMessageSentAndTheFirmsLeftOutLogged) {
    auto server = Server();
    auto settings = ConfiguredFor(*server);
    settings.test_mode = true;
    Configure(settings);
    auto vm = Open();
    EXPECT_EQ(vm->SendButtonText(), "Trimite testul");
    EXPECT_EQ(vm->ServerText().find("Bcc"), std::string::npos);
    vm->SendCommand()->Execute();
    ASSERT_TRUE(AwaitSend(*vm));
    EXPECT_EQ(questions_.at(0).find("MOD TEST: toate mesajele merg doar la birou@cabinet.ro; clienții nu primesc "
                                    "nimic.\n\nContinuați?"),
              questions_.at(0).find("MOD TEST"));
    EXPECT_EQ(vm->SummaryText(), "E-mail (mod test): 1 mesaj trimis.");
    EXPECT_EQ(vm->Firms()[0]->ResultText().rfind("Trimis în mod test la ", 0), 0u);
    // In test mode the message goes to the sender alone.
    ASSERT_EQ(server->Mails().size(), 1u);
    EXPECT_EQ(server->Mails()[0].to, std::vector<std::string>{"birou@cabinet.ro"});
    EXPECT_EQ(Statuses(EmailSendLog::Load(run_root_)),
              (std::vector<std::string>{"0001 sent ", "0002 not_sent no_recipient", "0003 not_sent no_recipient"}));
    EXPECT_FALSE(Store()->Load().first_real_send_at.has_value());
}

TEST_F(EmailSendViewModelTest, AnAnswerNoOrAFolderThatFailsItsChecksSendsNothing) {
    auto server = Server();
    Configure(ConfiguredFor(*server));
    std::string refusal;
    {
        auto vm = Open();
        answer_ = false;
        vm->SendCommand()->Execute();
        EXPECT_FALSE(vm->IsSending());
        EXPECT_EQ(vm->SummaryText(), "1 mesaj pentru 1 firmă · 0,00 MB");
        answer_ = true;

        // Anyone may change the folder after the window loaded it: refused right before sending.
        ASSERT_EQ(::chmod(email_folder_.c_str(), 0757), 0);  // anyone may change it
        vm->SendCommand()->Execute();
        EXPECT_FALSE(vm->IsSending());
        refusal = vm->SummaryText();
        EXPECT_NE(refusal.find(email_folder_.string()), std::string::npos) << refusal;
        EXPECT_FALSE(vm->HasSent());
    }
    {
        // Loaded from such a folder: not configured, the problem shown, nothing asked.
        questions_.clear();
        auto vm = Open();
        EXPECT_FALSE(vm->IsConfigured());
        EXPECT_FALSE(vm->ShowFirms());
        EXPECT_EQ(vm->ServerText(), refusal);
        EXPECT_FALSE(vm->SendCommand()->CanExecute());
        vm->Send();
        EXPECT_TRUE(questions_.empty());
    }
    EXPECT_EQ(server->Connections(), 0);
    EXPECT_FALSE(std::filesystem::exists(run_root_ / EmailSendLog::kLogFileName));
}

TEST_F(EmailSendViewModelTest, AFirmWithoutTaxIdIsConfirmedForThisWindowOnly) {
    auto server = Server();
    Configure(ConfiguredFor(*server));
    auto vm = Open();
    EmailSendFirmRowViewModel& gama = *vm->Firms()[2];
    EXPECT_TRUE(gama.NeedsConfirmation());

    gama.ConfirmTypedCommand()->Execute();
    EXPECT_EQ(gama.ConfirmError(), "Scrieți adresa clientului.");
    gama.SetTypedAddress("nu-i adresa");
    gama.ConfirmTypedCommand()->Execute();
    EXPECT_EQ(gama.ConfirmError(), "„nu-i” nu este o adresă de e-mail validă.");
    gama.SetTypedAddress("birou@gama.ro, Birou@Gama.ro");
    gama.ConfirmTypedCommand()->Execute();
    EXPECT_EQ(gama.ConfirmError(), "");
    EXPECT_EQ(gama.TypedAddress(), "");
    EXPECT_EQ(gama.Resolution().state, RecipientState::Confirmed);
    EXPECT_EQ(gama.Resolution().addresses, std::vector<std::string>{"birou@gama.ro"});
    EXPECT_TRUE(gama.IsSelected());
    EXPECT_EQ(Store()->Load().RecipientFor(firms_[2]->IdentityKey()), nullptr);

    auto reopened = Open();
    EXPECT_EQ(reopened->Firms()[2]->Resolution().state, RecipientState::Missing);
}

TEST_F(EmailSendViewModelTest, TheReportsAreChosenInTheWindowBeforeAnyFirmShows) {
    auto server = Server();
    auto settings = ConfiguredFor(*server);
    settings.included_reports.clear();
    Configure(settings);
    auto vm = Open();
    EXPECT_TRUE(vm->NeedsReportChoice());
    EXPECT_FALSE(vm->ShowFirms());
    EXPECT_EQ(vm->SummaryText(), "");
    ASSERT_EQ(vm->InlineReports().size(), 3u);
    // Registers by label, documents last; the payroll statement carries its note.
    EXPECT_EQ(vm->InlineReports()[0]->Key(), "bal");
    EXPECT_EQ(vm->InlineReports()[1]->PersonalDataNote(), "conține CNP");
    EXPECT_EQ(vm->InlineReports()[2]->Key(), "opD112");

    vm->SaveReportChoiceCommand()->Execute();
    EXPECT_EQ(vm->SummaryText(), "Bifați cel puțin un raport.");
    EXPECT_TRUE(Store()->Load().included_reports.empty());

    vm->InlineReports()[0]->SetIsChecked(true);
    vm->SaveReportChoiceCommand()->Execute();
    EXPECT_EQ(Store()->Load().included_reports, std::vector<std::string>{"bal"});
    EXPECT_TRUE(vm->ShowFirms());
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return !vm->IsLoadingSuggestions(); }));
    EXPECT_EQ(vm->Firms()[1]->Suggestion(), kBetaSagaAddress);
    EXPECT_EQ(vm->SummaryText(), "1 mesaj pentru 1 firmă · 0,00 MB");
}

TEST_F(EmailSendViewModelTest, ARebuildCancelsTheSagaLoadInProgressAndOnlyTheLastOneApplies) {
    auto server = Server();
    Configure(ConfiguredFor(*server));
    auto vm = std::make_unique<EmailSendViewModel>(Context(), &dispatcher_);
    int loaded = 0;
    QObject::connect(vm.get(), &EmailSendViewModel::SuggestionsLoaded, [&loaded] { ++loaded; });
    vm->LoadSuggestions();
    vm->Reload();  // rebuilds the rows and loads again
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return loaded == 2; }));
    EXPECT_FALSE(vm->IsLoadingSuggestions());
    EXPECT_EQ(vm->Firms()[1]->Suggestion(), kBetaSagaAddress);

    // A window closed while a load runs stops it and waits for it.
    vm->LoadSuggestions();
    vm.reset();
    dispatcher_.RunPosted();
}

TEST_F(EmailSendViewModelTest, ResultLines) {
    struct Case {
        int sent, failed;
        bool test_mode;
        std::string line;
    };
    const Case cases[] = {
        {1, 0, false, "E-mail: 1 mesaj trimis."},
        {0, 2, false, "E-mail: 0 mesaje trimise, 2 netrimise sau incerte — vedeți lista și _Trimitere-email.xlsx."},
        {3, 1, true,
         "E-mail (mod test): 3 mesaje trimise, 1 netrimis sau incert — vedeți lista și "
         "_Trimitere-email.xlsx."},
    };
    for (const Case& c : cases) EXPECT_EQ(EmailSendViewModel::DescribeResult(c.sent, c.failed, c.test_mode), c.line);
}

}  // namespace
}  // namespace tallyvane::ui
