/*
 * Runs the send window's view model against a loopback SMTP server and a settings folder on disk,
 * and checks both what the window shows and what a send leaves behind: the mails received, the
 * stored settings and the send log. The worker threads only post their results, so nothing changes
 * on the window's side until a test runs the dispatcher; that is why the tests wait with
 * RunPostedUntil. Questions asked of the user are collected in `questions_` and answered with
 * `answer_`. A second fixture, with one firm whose files need three messages, covers partial
 * failure and stopping.
 */
#include "ui/email/email_send_view_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "app/telemetry/i_analytics_service.h"
#include "app/viewmodel/command.h"
#include "core/email/access_snapshot.h"
#include "core/email/email_send_log.h"
#include "core/email/email_trust_store.h"
#include "ui/email/email_attachment_row_view_model.h"
#include "ui/email/email_report_choice_view_model.h"
#include "ui/email/email_send_firm_row_view_model.h"
#include "ui/email/email_send_test.h"

namespace tallyvane::ui {
namespace {

using email::EmailSendLog;
using email::RecipientState;

// The tests count on three firms in this order: 0001 with a confirmed address, 0002 with only an
// address suggested by Saga, and 0003 with neither an address nor a tax id. Changing that order in
// the base fixture breaks the row indexes used below.
class EmailSendViewModelTest : public EmailSendTest {
protected:
    std::unique_ptr<EmailSendViewModel> Open() {
        auto vm = std::make_unique<EmailSendViewModel>(Context(), &dispatcher_);
        vm->EnsureTrust();
        vm->LoadSuggestions();
        // Without this wait a test could read the second firm's row before its Saga address has
        // arrived. It is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(dispatcher_.RunPostedUntil([&] { return !vm->IsLoadingSuggestions(); }));
        return vm;
    }
    //! A window over settings that send through `server` in test mode.
    std::unique_ptr<EmailSendViewModel> OpenInTestMode(const testing::LoopbackSmtpServer& server) {
        auto settings = ConfiguredFor(server);
        settings.test_mode = true;
        Configure(settings);
        return Open();
    }
    // Waits for IsBusy rather than IsSending, so the log and the workbook have been dealt with
    // when it returns and the tests may read them from disk. The time limit turns a send that
    // hangs into a failed test.
    bool AwaitSend(EmailSendViewModel& vm) {
        return dispatcher_.RunPostedUntil([&] { return !vm.IsBusy(); }, std::chrono::seconds(60));
    }
    // One line per entry: firm code, status, reason, separated by spaces. A missing value leaves
    // its place empty, which is why a sent entry ends in a space: "0001 sent ".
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
    // Only a recipient containing "beta" is refused, and at the RCPT step, so a single send yields
    // both a delivered and a failed message.
    auto server = Server(testing::SmtpServerSecurity::StartTls, [](const testing::SmtpServerEvent& event) {
        return event.verb == "RCPT" && event.argument.find("beta") != std::string::npos
                   ? testing::SmtpServerAction::Reply("550 5.1.1 Mailbox unavailable")
                   : testing::SmtpServerAction::Default();
    });
    Configure(ConfiguredFor(*server));
    auto vm = Open();

    // An ASSERT, since the rows are indexed right after. The references taken here are used to the
    // end of the test, which relies on confirming and sending to leave the row objects in place.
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
    // Of the three only this one counts in the summary below: a suggested address is not enough to
    // tick a firm.
    EXPECT_TRUE(alfa.IsSelected());
    EXPECT_EQ(alfa.RecipientText(), std::string("Către: ") + kAlfaAddress);
    EXPECT_EQ(beta.Resolution().state, RecipientState::Suggested);
    EXPECT_EQ(beta.Suggestion(), kBetaSagaAddress);
    EXPECT_TRUE(beta.HasSuggestion());
    EXPECT_FALSE(beta.IsSelected());
    EXPECT_EQ(beta.RecipientText().rfind("Adresă neconfirmată.", 0), 0u) << beta.RecipientText();
    EXPECT_EQ(gama.Resolution().state, RecipientState::Missing);
    EXPECT_EQ(gama.CifText(), "");
    // The attached file is so small that its size rounds to zero at two decimals.
    EXPECT_EQ(vm->SummaryText(), "1 mesaj pentru 1 firmă · 0,00 MB");
    // The address Saga showed is remembered in the stored settings.
    EXPECT_FALSE(Store()->Load().saga_email_seen.Empty());

    // Confirming Saga's address stores it as the firm's recipient and ticks the firm.
    beta.ConfirmSuggestionCommand()->Execute();
    // The state, the tick and the stored recipient all follow from the one command; the summary
    // then goes from 1 to 2 messages without a reload.
    EXPECT_EQ(beta.Resolution().state, RecipientState::Confirmed);
    EXPECT_TRUE(beta.IsSelected());
    const auto stored = Store()->Load();
    ASSERT_NE(stored.RecipientFor(firms_[1]->IdentityKey()), nullptr);
    EXPECT_EQ(stored.RecipientFor(firms_[1]->IdentityKey())->addresses, kBetaSagaAddress);
    EXPECT_EQ(stored.RecipientFor(firms_[1]->IdentityKey())->cif, firms_[1]->cif);
    EXPECT_EQ(vm->SummaryText(), "2 mesaje pentru 2 firme · 0,00 MB");

    // Returns with the send under way: the question is answered inside the call, and what the
    // worker posts waits until the dispatcher runs.
    vm->SendCommand()->Execute();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0],
              "Se trimit 2 mesaje pentru 2 firme, prin serverul 127.0.0.1:" + std::to_string(server->Port()) +
                  " (STARTTLS), de la birou@cabinet.ro.\n\nEste prima trimitere reală: mesajele ajung "
                  "la clienți. Verificați încă o dată adresele din listă.\n\nContinuați?");
    // Cannot fail through timing: only a posted function clears the sending flag, and none has run
    // since Execute, however fast the server was.
    EXPECT_TRUE(vm->IsSending());
    EXPECT_FALSE(vm->SendCommand()->CanExecute());
    EXPECT_TRUE(vm->CancelSendCommand()->CanExecute());
    ASSERT_TRUE(AwaitSend(*vm));

    // The refused message never reached the stage of a received mail, so the server holds one mail
    // although two were tried.
    ASSERT_EQ(server->Mails().size(), 1u);
    EXPECT_EQ(server->Mails()[0].to, std::vector<std::string>{kAlfaAddress});
    EXPECT_EQ(alfa.ResultText().rfind("Trimis la ", 0), 0u) << alfa.ResultText();
    EXPECT_TRUE(beta.ResultIsError());
    EXPECT_EQ(beta.ResultText().rfind("EȘUAT: ", 0), 0u) << beta.ResultText();
    EXPECT_EQ(vm->SummaryText(),
              "E-mail: 1 mesaj trimis, 1 netrimis sau incert — vedeți lista și _Trimitere-email.xlsx.");
    // Equal after the window's first send; they part once a second one adds to the totals, as
    // TwoSendsOfOneWindowAreReportedTogether shows.
    EXPECT_EQ(vm->LastResultSummary(), vm->SummaryText());
    EXPECT_TRUE(vm->HasSent());
    EXPECT_EQ(vm->ProgressText(), "");
    // Both firms of the send are unticked, the failed one too, so a second press does not repeat
    // anything without a new tick.
    EXPECT_FALSE(alfa.IsSelected());
    EXPECT_FALSE(beta.IsSelected());

    const auto log = EmailSendLog::Load(run_root_);
    // The order is that of the job: the outcomes as they came, then the firms left out, added when
    // the stream ended.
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
    // Unticked but still able to be sent: the window does not repeat a period by itself, yet
    // leaves the user free to tick the firm again.
    EXPECT_FALSE(again->Firms()[0]->IsSelected());
    EXPECT_TRUE(again->Firms()[0]->CanSend());
    EXPECT_NE(again->Firms()[0]->StatusLine().find("Deja trimis pentru această perioadă la "), std::string::npos);
}

// The same three firms without confirming the second, so one message goes out and two firms are
// logged as left out. The mode shows in the button, the banner, the question, the row and the
// result line.
TEST_F(EmailSendViewModelTest, OneMessageSentAndTheFirmsLeftOutLogged) {
    auto server = Server();
    auto vm = OpenInTestMode(*server);
    EXPECT_EQ(vm->SendButtonText(), "Trimite testul");
    EXPECT_EQ(vm->ServerText().find("Bcc"), std::string::npos);
    EXPECT_EQ(vm->TestBanner().rfind("MOD TEST — toate mesajele pleacă doar către birou@cabinet.ro, cu adresa", 0), 0u)
        << vm->TestBanner();
    vm->SendCommand()->Execute();
    ASSERT_TRUE(AwaitSend(*vm));
    // The two positions agree when the long sentence begins at the first "MOD TEST" of the
    // question. As it runs through to "Continuați?", no first-send warning and no note on personal
    // data can stand in between.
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
    // A test send leaves the mark unset, so the first real send still comes with its warning.
    EXPECT_FALSE(Store()->Load().first_real_send_at.has_value());
}

// Covers three refusals: the user's no, a folder that changed after the window loaded it, and a
// folder already unacceptable at loading. The connection count and the missing log at the end hold
// for all of them.
TEST_F(EmailSendViewModelTest, AnAnswerNoOrAFolderThatFailsItsChecksSendsNothing) {
    auto server = Server();
    Configure(ConfiguredFor(*server));
    // Kept outside the blocks to compare the two windows: the text refused at sending must be the
    // one the second window shows at loading.
    std::string refusal;
    {
        auto vm = Open();
        answer_ = false;
        vm->SendCommand()->Execute();
        EXPECT_FALSE(vm->IsSending());
        // After a no the summary is still the count of ticked firms, since Send returned before
        // changing anything.
        EXPECT_EQ(vm->SummaryText(), "1 mesaj pentru 1 firmă · 0,00 MB");
        answer_ = true;

        // Anyone may change the folder after the window loaded it: refused right before sending.
        ASSERT_EQ(::chmod(email_folder_.c_str(), 0757), 0);  // anyone may change it
        // Here the question is asked and answered yes; the refusal comes afterwards, when the
        // store is opened for the password. The window's own settings still look fine, so this
        // checks the second look at the folder.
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
        // Called directly, past the disabled command, to show that the method itself refuses and
        // asks nothing.
        vm->Send();
        EXPECT_TRUE(questions_.empty());
    }
    // Each refusal comes before the server is contacted, not after a connection that is then
    // dropped.
    EXPECT_EQ(server->Connections(), 0);
    EXPECT_FALSE(std::filesystem::exists(run_root_ / EmailSendLog::kLogFileName));
}

TEST_F(EmailSendViewModelTest, AFirmWithoutTaxIdIsConfirmedForThisWindowOnly) {
    auto server = Server();
    Configure(ConfiguredFor(*server));
    auto vm = Open();
    EmailSendFirmRowViewModel& gama = *vm->Firms()[2];
    EXPECT_TRUE(gama.NeedsConfirmation());

    // The attempts go from nothing typed, through a text that is no address, to an address whose
    // domain cannot be used. Each has its own message and leaves the firm unconfirmed.
    gama.ConfirmTypedCommand()->Execute();
    EXPECT_EQ(gama.ConfirmError(), "Scrieți adresa clientului.");
    gama.SetTypedAddress("nu-i adresa");
    gama.ConfirmTypedCommand()->Execute();
    // Only "nu-i" is named, not the whole text: the input is split at the space too, and the first
    // piece that is no address is reported.
    EXPECT_EQ(gama.ConfirmError(), "„nu-i” nu este o adresă de e-mail validă.");
    gama.SetTypedAddress("contabil@firmă_x.ro");
    gama.ConfirmTypedCommand()->Execute();
    EXPECT_EQ(gama.ConfirmError().rfind("Adresa „contabil@firmă_x.ro” nu poate fi folosită: domeniul ei", 0), 0u)
        << gama.ConfirmError();
    EXPECT_TRUE(gama.NeedsConfirmation());
    // Two spellings that differ only in case count as one address, and the first one typed is
    // kept.
    gama.SetTypedAddress("birou@gama.ro, Birou@Gama.ro");
    gama.ConfirmTypedCommand()->Execute();
    EXPECT_EQ(gama.ConfirmError(), "");
    EXPECT_EQ(gama.TypedAddress(), "");
    EXPECT_EQ(gama.Resolution().state, RecipientState::Confirmed);
    EXPECT_EQ(gama.Resolution().addresses, std::vector<std::string>{"birou@gama.ro"});
    EXPECT_TRUE(gama.IsSelected());
    // Without a tax id the address is held by the window alone; the stored settings know nothing
    // of it.
    EXPECT_EQ(Store()->Load().RecipientFor(firms_[2]->IdentityKey()), nullptr);

    // A second window over the same settings starts from Missing again, although the first one is
    // still open with its address confirmed.
    auto reopened = Open();
    EXPECT_EQ(reopened->Firms()[2]->Resolution().state, RecipientState::Missing);
}

// An empty list of reports hides the firms until a choice is saved; then the same window moves on
// to them without being reopened.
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
    // Saving with nothing ticked is refused with a message, and the store keeps its empty list.
    EXPECT_EQ(vm->SummaryText(), "Bifați cel puțin un raport.");
    EXPECT_TRUE(Store()->Load().included_reports.empty());

    vm->InlineReports()[0]->SetIsChecked(true);
    vm->SaveReportChoiceCommand()->Execute();
    EXPECT_EQ(Store()->Load().included_reports, std::vector<std::string>{"bal"});
    EXPECT_TRUE(vm->ShowFirms());
    // A rebuild of the rows cancels a Saga load in progress, so the test waits until none is
    // running before it looks at the suggestion.
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return !vm->IsLoadingSuggestions(); }));
    EXPECT_EQ(vm->Firms()[1]->Suggestion(), kBetaSagaAddress);
    EXPECT_EQ(vm->SummaryText(), "1 mesaj pentru 1 firmă · 0,00 MB");
}

// Does not use Open, which would wait for the first load to end; here it has to be overtaken by
// the next one.
TEST_F(EmailSendViewModelTest, ARebuildCancelsTheSagaLoadInProgressAndOnlyTheLastOneApplies) {
    auto server = Server();
    Configure(ConfiguredFor(*server));
    auto vm = std::make_unique<EmailSendViewModel>(Context(), &dispatcher_);
    int loaded = 0;
    // The signal follows the end of each load, applied or not, so the count tells how many have
    // ended.
    QObject::connect(vm.get(), &EmailSendViewModel::SuggestionsLoaded, [&loaded] { ++loaded; });
    vm->LoadSuggestions();
    vm->Reload();  // rebuilds the rows and loads again
    // Two ends are expected: that of the load Reload cancelled and that of the one it started.
    // Waiting for the first alone could stop before the suggestion was applied.
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return loaded == 2; }));
    EXPECT_FALSE(vm->IsLoadingSuggestions());
    EXPECT_EQ(vm->Firms()[1]->Suggestion(), kBetaSagaAddress);

    // A window closed while a load runs stops it and waits for it (what the load posted is never run:
    // the program's dispatcher drops what was posted to a view model that is gone).
    vm->LoadSuggestions();
    // Still true, since the load's end is a posted function and the dispatcher has not run. The
    // window is therefore destroyed in the middle of a load.
    EXPECT_TRUE(vm->IsLoadingSuggestions());
    vm.reset();
}

// Plays two accounts in one process: the files are given to ana, and the store is built as if
// bogdan had opened it. Trust lets him use her settings but not change them.
TEST_F(EmailSendViewModelTest, AnotherAccountsConfigurationIsUsedOnlyOnceTrusted) {
    // Changing the owner of a file takes root, so without it the test is skipped rather than
    // failed.
    if (::geteuid() != 0) GTEST_SKIP() << "giving the settings to another account needs root";
    auto server = Server();
    Configure(ConfiguredFor(*server));
    for (const auto& entry : std::filesystem::directory_iterator(email_folder_))
        ASSERT_EQ(::lchown(entry.path().c_str(), TwoPeople::kAna, -1), 0);
    ASSERT_EQ(::lchown(email_folder_.c_str(), TwoPeople::kAna, -1), 0);
    // Builds a new store on each call, with the user and the account lookup supplied by the test.
    // The trust file lies in a folder of bogdan's own and is the same each time, so a yes given to
    // one store is found by the next.
    const auto bogdans_store = [this] {
        email::ProtectedEmailFolder::Options options;
        options.path = email_folder_;
        options.user = TwoPeople::kBogdan;
        options.lookup = std::make_shared<TwoPeople>();
        // The test itself runs as root; this makes the store treat bogdan as an ordinary account.
        options.elevated = [] { return false; };
        options.trust = std::make_shared<email::EmailTrustStore>(dir_ / "bogdan" / "email-trust.json", nullptr, "VM|1");
        return std::make_shared<email::EmailConfigStore>(
            nullptr, std::make_shared<email::ProtectedEmailFolder>(std::move(options)),
            [] { return std::string("0f4b2a1c9d8e7f6a5b4c3d2e1f0a9b8c"); });
    };
    // The order matters. The no comes first, and the second round must ask again, which shows that
    // a refusal is not remembered; the yes comes last, so the window after the loop starts out
    // trusted.
    for (const bool answer : {false, true}) {
        auto context = Context();
        context.store = bogdans_store();
        answer_ = answer;
        questions_.clear();
        EmailSendViewModel vm(std::move(context), &dispatcher_);
        // Until trusted, the settings are not used: the problem shows and nothing can be sent.
        EXPECT_FALSE(vm.IsConfigured());
        EXPECT_NE(vm.ServerText().find("ana"), std::string::npos) << vm.ServerText();
        EXPECT_FALSE(vm.SendCommand()->CanExecute());
        vm.EnsureTrust();
        // Compares the whole list, so a question asked twice would fail as well as a wrong one.
        EXPECT_EQ(questions_,
                  std::vector<std::string>{"Trimiterea a fost configurată de contul ana. Folosiți aceste setări?"});
        EXPECT_EQ(vm.IsConfigured(), answer);
        if (answer) {
            // The rows follow the yes at once, without a Reload: the confirmed firm is there and
            // ticked.
            EXPECT_TRUE(vm.Firms()[0]->IsSelected());
            EXPECT_EQ(vm.ServerText().rfind("Server: 127.0.0.1:", 0), 0u) << vm.ServerText();
        }
    }
    // Trusted once: a new window asks nothing.
    auto context = Context();
    context.store = bogdans_store();
    questions_.clear();
    EmailSendViewModel vm(std::move(context), &dispatcher_);
    vm.EnsureTrust();
    EXPECT_TRUE(questions_.empty());
    EXPECT_TRUE(vm.IsConfigured());

    // A client's address stays ana's to confirm: said so, with nothing about deleting the office's folder.
    EmailSendFirmRowViewModel& beta = *vm.Firms()[1];
    // Goes through the same confirm path as an ordinary address, but here saving is refused and
    // the reason lands on the row.
    beta.SetTypedAddress("contabil@beta.ro");
    beta.ConfirmTypedCommand()->Execute();
    EXPECT_EQ(beta.ConfirmError(),
              "Doar contul ana, care a configurat trimiterea pe e-mail a biroului, poate adăuga sau schimba adresele "
              "clienților și setările de e-mail. Contul dumneavoastră le folosește așa cum sunt, așa că schimbarea nu "
              "a fost salvată: cereți-i celui care lucrează în contul ana să o facă.");
    EXPECT_NE(beta.Resolution().state, RecipientState::Confirmed);
    // Read through the fixture's own store, to show that nothing was written to ana's folder.
    EXPECT_EQ(Store()->Load().RecipientFor(firms_[1]->IdentityKey()), nullptr);
}

//! Keeps the usage events.
class RecordingAnalytics final : public app::IAnalyticsService {
public:
    // The name arrives as a view, so it is copied into a string to outlive the call; the
    // properties are copied with it.
    void Capture(std::string_view event, const app::AnalyticsProps& properties,
                 const std::optional<app::AnalyticsProps>&) noexcept override {
        events.emplace_back(std::string(event), properties);
    }
    void Flush(std::stop_token) noexcept override {}
    bool SendsEvents() const noexcept override { return true; }
    // Gives a property as text so that the tests can compare it directly. "(none)" means the event
    // lacks the property, while an empty text means it has no text value. Asking for an event that
    // was not captured throws, which fails the test.
    std::string Text(std::size_t index, std::string_view name) const {
        const auto* value = events.at(index).second.Find(name);
        if (value == nullptr) return "(none)";
        if (value->GetKind() == app::AnalyticsValue::Kind::Boolean) return value->Boolean() ? "true" : "false";
        return value->Text().value_or("");
    }
    std::vector<std::pair<std::string, app::AnalyticsProps>> events;
};

//! Alfa's three statements of 700 KB each, under a one-megabyte limit: three messages.
class SplitSendTest : public EmailSendViewModelTest {
protected:
    // Skips the trust question and the Saga load that Open goes through: the one firm kept already
    // has a confirmed address and starts ticked.
    std::unique_ptr<EmailSendViewModel> OpenSplit(const testing::LoopbackSmtpServer& server) {
        auto settings = ConfiguredFor(server);
        settings.max_message_megabytes = 1;
        Configure(settings);
        auto context = Context();
        context.analytics = analytics_;
        auto results = Results();
        // Leaves only the first firm, so the log holds nothing but its three messages.
        results.resize(1);
        auto& files = results[0].files;
        for (const char* name : {"bal-1.pdf", "bal-2.pdf", "bal-3.pdf"}) {
            const auto path = run_root_ / "0001" / name;
            // Each file has 700 × 1024 = 716,800 bytes. Two together make 1,433,600, over the
            // one-megabyte limit, so each needs its own message. The temporary stream closes at
            // the end of the statement, so the file is complete before its size is read.
            std::ofstream(path, std::ios::binary) << std::string(700 * 1024, 'x');
            files.push_back(path.string());
        }
        files.erase(files.begin());  // the fixture's own bal.pdf
        context.results = Kept(results);
        auto vm = std::make_unique<EmailSendViewModel>(std::move(context), &dispatcher_);
        // Checks the premise of the tests below: if the limit or the sizes change, it fails here
        // and not in a puzzling count later.
        EXPECT_EQ(vm->Firms().at(0)->PartCount(), 3);
        return vm;
    }
    std::shared_ptr<RecordingAnalytics> analytics_ = std::make_shared<RecordingAnalytics>();
};

TEST_F(SplitSendTest, AFailedPartStaysOnTheRowWhileTheOthersGo) {
    // Refuses the recipient of the second message only, so a failure falls between two successes.
    auto server = Server(testing::SmtpServerSecurity::StartTls, [](const testing::SmtpServerEvent& event) {
        return event.verb == "RCPT" && event.message == 2
                   ? testing::SmtpServerAction::Reply("550 5.7.1 Message refused")
                   : testing::SmtpServerAction::Default();
    });
    auto vm = OpenSplit(*server);
    vm->SendCommand()->Execute();
    ASSERT_TRUE(AwaitSend(*vm));

    EXPECT_EQ(server->Mails().size(), 2u);
    // The third part succeeds after the failure and must not cover it: the row still shows the
    // error at the end.
    EXPECT_EQ(vm->Firms()[0]->ResultText().rfind("EȘUAT: ", 0), 0u) << vm->Firms()[0]->ResultText();
    const auto log = EmailSendLog::Load(run_root_);
    // One entry per message, not per firm; the part numbers tell the entries apart.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(Statuses(log)[0], "0001 sent ");
    EXPECT_EQ(log[1].status, "failed");
    EXPECT_EQ(log[2].status, "sent");
    EXPECT_EQ(log[2].part, 3);
    EXPECT_EQ(log[2].part_count, 3);
    EXPECT_EQ(vm->SummaryText(),
              "E-mail: 2 mesaje trimise, 1 netrimis sau incert — vedeți lista și _Trimitere-email.xlsx.");
    // The firm counts as sent, the message split; one event.
    ASSERT_EQ(analytics_->events.size(), 1u);
    EXPECT_EQ(analytics_->events[0].first, "email_sent");
    EXPECT_EQ(analytics_->Text(0, "split"), "true");
    // One firm in the window and one with at least one part delivered: 1 − 1 = 0, although a
    // message failed.
    EXPECT_EQ(analytics_->Text(0, "firms_not_sent"), "0");
    // With a single failure the dominant reason is simply that of the failed message.
    EXPECT_EQ(analytics_->Text(0, "failure_reason"), log[1].reason.value_or(""));
}

TEST_F(SplitSendTest, StopLetsTheMessageInHandFinishAndFailsTheRest) {
    auto server = Server(testing::SmtpServerSecurity::StartTls, [](const testing::SmtpServerEvent& event) {
        // Slows each message by 300 ms, so there is time to press stop after the first outcome
        // while others are still to go.
        if (event.verb == "MAIL") std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return testing::SmtpServerAction::Default();
    });
    auto vm = OpenSplit(*server);
    EXPECT_FALSE(vm->CancelSendCommand()->CanExecute());
    vm->CancelSend();  // nothing being sent: nothing happens
    vm->SendCommand()->Execute();
    // The progress text appears with the first outcome, so one message is certainly through before
    // the stop; the check of `log[0]` rests on this.
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return !vm->ProgressText().empty(); }, std::chrono::seconds(30)));
    // Starts as true so that the test also fails when the notification for the log never comes.
    bool sending_when_log_started = true;
    QObject::connect(vm.get(), &EmailSendViewModel::PropertyChanged, [&](const QString& name) {
        // Reads the sending flag from inside the notification, because after AwaitSend both flags
        // are down and their order can no longer be seen.
        if (name == "IsWritingLog" && vm->IsWritingLog()) sending_when_log_started = vm->IsSending();
    });
    vm->CancelSendCommand()->Execute();
    ASSERT_TRUE(AwaitSend(*vm));
    EXPECT_FALSE(sending_when_log_started);

    const auto log = EmailSendLog::Load(run_root_);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].status, "sent");
    // The second entry is left unchecked: whether that message was already in hand when the stop
    // came depends on timing. The third cannot have been, so it must be cancelled.
    EXPECT_EQ(log[2].status, "failed");
    EXPECT_EQ(log[2].reason, "cancelled");
    EXPECT_EQ(vm->Firms()[0]->ResultText(), "EȘUAT: Trimiterea a fost oprită.");
    // Fewer than three, and not an exact number, for the same reason.
    EXPECT_LT(server->Mails().size(), 3u);
}

TEST_F(EmailSendViewModelTest, TwoSendsOfOneWindowAreReportedTogether) {
    auto server = Server();
    auto vm = OpenInTestMode(*server);
    vm->SendCommand()->Execute();
    ASSERT_TRUE(AwaitSend(*vm));
    EXPECT_EQ(vm->LastResultSummary(), "E-mail (mod test): 1 mesaj trimis.");

    // The same firm once more, and another with an address typed in.
    vm->Firms()[0]->SetIsSelected(true);
    // The first send unticked its firm, so the test had to tick it again, whereas confirming a
    // typed address ticks this one by itself.
    vm->Firms()[2]->SetTypedAddress("birou@gama.ro");
    vm->Firms()[2]->ConfirmTypedCommand()->Execute();
    ASSERT_TRUE(vm->Firms()[2]->IsSelected());
    vm->SendCommand()->Execute();
    ASSERT_TRUE(AwaitSend(*vm));
    // One mail from the first send and two from the second.
    EXPECT_EQ(server->Mails().size(), 3u);
    // The summary line tells of the last send alone, while the line for the main window adds both:
    // 1 + 2 = 3.
    EXPECT_EQ(vm->SummaryText(), "E-mail (mod test): 2 mesaje trimise.");
    EXPECT_EQ(vm->LastResultSummary(), "E-mail (mod test): 3 mesaje trimise.");
}

// Needs no window, since the function is static. The cases pair the singular and plural of both
// counts with the two modes, and the first shows that the line ends early when nothing failed.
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
