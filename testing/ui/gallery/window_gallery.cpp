// window_gallery: draws each of the program's windows into a PNG for a look at them (scripts/screenshot
// runs it under Xvfb; no test runs it).
//
//   window_gallery --out DIR        every window, one PNG each
//   window_gallery --grab-screen F  the whole screen of $DISPLAY, as it is now
//   window_gallery --main-window DIR SETTINGS  the main window as the program opens it, with the
//                     settings of the folder SETTINGS (SETTINGS/Tallyvane/appsettings.json; its
//                     machine-wide copies go to SETTINGS/machine) and the environment: loaded and
//                     idle, during a run, after it

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSocketNotifier>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

#include "app/dialogs/app_dialog.h"
#include "app/dialogs/message_box.h"
#include "app/host/app_host.h"
#include "app/settings/user_config.h"
#include "app/telemetry/analytics_consent_store.h"
#include "app/theme/theme.h"
#include "app/viewmodel/command.h"
#include "core/common/operation_canceled.h"
#include "core/connection/client_signals.h"
#include "core/connection/saga_folder_test_result.h"
#include "core/connection/saga_options.h"
#include "core/email/curl_smtp_transport.h"
#include "core/email/email_config_store.h"
#include "core/email/email_settings.h"
#include "core/email/email_trust_store.h"
#include "core/email/i_societ_email_reader.h"
#include "core/email/offset_date_time.h"
#include "core/email/protected_email_folder.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_registry.h"
#include "core/run/kept_results.h"
#include "core/sagaweb/import/saga_web_importer.h"
#include "core/sagaweb/snapshot_store.h"
#include "platform/termination_signals.h"
#include "testing/sagaweb/saga_web_backup.h"
#include "testing/ui/scripted_install_scanner.h"
#include "testing/ui/scripted_message_boxes.h"
#include "ui/email/email_recipient_row_view_model.h"
#include "ui/email/email_send_view_model.h"
#include "ui/email/email_send_window.h"
#include "ui/email/email_settings_view_model.h"
#include "ui/main/about_window.h"
#include "ui/main/firm_list_view_model.h"
#include "ui/main/firm_row_view_model.h"
#include "ui/main/main_window.h"
#include "ui/main/main_window_view_model.h"
#include "ui/main/report_item_view_model.h"
#include "ui/main/report_list_view_model.h"
#include "ui/main/run_period_view_model.h"
#include "ui/main/run_view_model.h"
#include "ui/saga/saga_install_list_view_model.h"
#include "ui/saga/saga_install_row_view_model.h"
#include "ui/saga/saga_install_scan_view_model.h"
#include "ui/saga/saga_install_scan_window.h"
#include "ui/saga/saga_web_import_window.h"
#include "ui/settings/settings_window.h"
#include "ui/setup/setup_window.h"

namespace {

using namespace tallyvane;
namespace fs = std::filesystem;

// Keeps the event loop turning for the whole time instead of sleeping, since timers, painting and
// results queued from other threads reach the windows only while events are processed.
void Settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

//! A report of the catalogue, named only.
class SampleReport final : public reports::IReportGenerator {
public:
    // The descriptor is filled once and owned here, so the reference that Descriptor returns holds
    // for as long as the report lives.
    SampleReport(std::string key, std::string label) : descriptor_{.key = std::move(key), .label = std::move(label)} {}
    const reports::ReportDescriptor& Descriptor() const override { return descriptor_; }
    // Gives an empty result. The sample windows show reports by key and label, and the runs drawn
    // here get their results from a scripted `run` function instead.
    reports::ReportResult Generate(const reports::ReportRequest&, const std::string&, std::stop_token) override {
        return {};
    }

private:
    reports::ReportDescriptor descriptor_;
};

// Draws the window as it stands, without waiting; a caller whose window needs time calls Settle
// first. The widget is rendered into a pixmap, so other windows in front of it don't show. A file
// that can't be written gives false, which the callers carry through to the exit code.
bool Save(QWidget& window, const QString& folder, const char* name) {
    window.show();
    window.raise();
    const QString path = folder + "/" + name + ".png";
    const bool saved = window.grab().save(path);
    std::cout << (saved ? "wrote " : "could not write ") << path.toStdString() << "\n";
    return saved;
}

//! Shows a window, lets it settle (scans, layouts), saves it and closes it.
bool SaveSettled(QWidget& window, const QString& folder, const char* name, int milliseconds = 300) {
    // Shown before the wait, so that whatever showing it starts can finish before the picture is
    // taken.
    window.show();
    Settle(milliseconds);
    const bool saved = Save(window, folder, name);
    // Closing only hides these windows: the same object can be passed in again, as DrawSendWindow
    // does.
    window.close();
    return saved;
}

//! The main window over `services` once every firm and report was ticked and run.
bool SaveAfterRun(ui::MainWindowServices services, const QString& folder, const char* name) {
    // `services` holds a plain pointer to the message boxes, so the caller's boxes must outlive
    // this call.
    ui::MainWindow main(std::move(services));
    main.show();
    // The firms have to be in the list before the loops below, which tick just the rows that exist
    // at that moment.
    Settle(300);
    for (auto* row : main.ViewModel().FirmList().AllFirmRows()) row->SetIsSelected(true);
    for (auto* row : main.ViewModel().ReportList().AllReportRows()) row->SetIsSelected(true);
    main.ViewModel().Run().RunCommand()->Execute();
    // Time for the scripted run to hand over its results and for the window to show that it has
    // ended.
    Settle(600);
    return SaveSettled(main, folder, name);
}

// One candidate on a server and three local ones, of both products. The last has no firm count, so
// the list also shows a folder whose firms could not be counted.
std::vector<discovery::SagaInstallCandidate> SampleCandidates() {
    using discovery::SagaCandidateKind;
    return {
        {"SERVER:D:\\SAGA C.3.0", 30, SagaCandidateKind::Server, "SERVER",
         models::SagaProduct::ContabilitateFinanciara},
        {"/srv/SAGA C.3.0", 12, SagaCandidateKind::Local, std::nullopt, models::SagaProduct::ContabilitateFinanciara},
        {"/srv/SAGA PS.3.0", 1, SagaCandidateKind::Local, std::nullopt, models::SagaProduct::PartidaSimpla},
        {"/opt/Saga veche", std::nullopt, SagaCandidateKind::Local, std::nullopt,
         models::SagaProduct::ContabilitateFinanciara},
    };
}

//! A Saga Web download of `megabytes` of backup whose header states when it was taken and the
//! folder of the firm's fiscal code: what the downloads scan reads (the rest is never restored here).
void WriteDownload(const fs::path& zip, const std::string& entry, const std::string& taken_at, const std::string& cui,
                   int megabytes) {
    // An attribute is its number, its length in one byte, then its data, so the data must stay
    // within 255 bytes. For the code 12345678 the path below takes 35.
    const auto attribute = [](std::string& bytes, char number, const std::string& data) {
        bytes += number;
        bytes += static_cast<char>(data.size());
        bytes += data;
    };
    std::string bytes(1, '\0');
    attribute(bytes, 1, taken_at);
    attribute(bytes, 2, std::string("\x0A", 1));
    // The firm's fiscal code appears in the header only as a folder of this path.
    attribute(bytes, 7, "/srv/sagaweb/" + cui + "/CONT_BAZA.FDB");
    bytes += '\0';
    // Random bytes hardly compress, so the zip stays close to the asked size. The seed is the size
    // itself, which makes the filler the same on each run.
    std::mt19937 random(static_cast<unsigned>(megabytes));
    const std::size_t header = bytes.size();
    // The filler comes on top of the header: 3 megabytes add 3,145,728 bytes.
    bytes.resize(header + static_cast<std::size_t>(megabytes) * 1'048'576);
    for (std::size_t i = header; i < bytes.size(); ++i) bytes[i] = static_cast<char>(random());
    // The bare backup lies beside the zip just long enough to be packed. It is removed afterwards,
    // so that the downloads folder holds nothing but the zips.
    const fs::path fbk = zip.parent_path() / entry;
    std::ofstream(fbk, std::ios::binary) << bytes;
    testing::SagaWebBackup::Zip(zip, {{entry, fbk}});
    fs::remove(fbk);
}

// Makes the record of a copy already imported. The time of import is set equal to the time the
// backup was taken, as the windows drawn here need no difference between them.
sagaweb::SnapshotRecord Imported(std::string product, std::string code, std::string cui, std::string name,
                                 std::string name_source, std::chrono::local_seconds taken_at) {
    sagaweb::SnapshotRecord record;
    record.product = std::move(product);
    record.code = std::move(code);
    record.cui = std::move(cui);
    record.name = std::move(name);
    record.name_source = std::move(name_source);
    record.taken_at = sagaweb::LocalClock::Time(taken_at);
    record.imported_at = record.taken_at;
    // Built from `record.cui`, because the parameter was moved from above.
    record.source_file_name = "COPIE_" + record.cui + "_FB3.FBK";
    return record;
}

//! The Saga Web window over three downloads (one newer than the firm's copy, one as new, one of a
//! firm not imported yet) and three imported firms, one whose backup held no name; then importing.
bool DrawSagaWebWindow(const QString& folder, const fs::path& scratch) {
    using namespace std::chrono;
    const fs::path downloads = scratch / "Descărcări";
    fs::create_directories(downloads);
    WriteDownload(downloads / "CONSTRUCT_VEST_12345678_FB3.zip", "CONSTRUCT_VEST_12345678_FB3.FBK",
                  "Wed Mar 12 09:30:00 2025", "12345678", 3);
    WriteDownload(downloads / "AGRO_MURES_34567890_FB3.zip", "AGRO_MURES_34567890_FB3.FBK", "Mon Mar 10 11:00:00 2025",
                  "34567890", 1);
    WriteDownload(downloads / "LOGISTIC_NORD_45678901_FB3.zip", "LOGISTIC_NORD_45678901_FB3.FBK",
                  "Fri Mar 14 16:45:00 2025", "45678901", 6);
    // Filled before the window is built, so that its first scan can compare the downloads with
    // these copies.
    auto store = sagaweb::SnapshotStore::ForLocation((scratch / "store").string(), {}, 0, std::nullopt, nullptr);
    const local_days march{2025y / 3 / 1};
    // Taken on 1 March at 10:15, while the download of the same firm is from 12 March at 09:30:
    // this is the newer one.
    store->Upsert(Imported("C", "0001", "12345678", "Construct Vest SRL", "du", march + 10h + 15min));
    // This firm has no download. Its name is made from the fiscal code, and the source "cui" says
    // so.
    store->Upsert(Imported("C", "0002", "23456789", "CUI 23456789", "cui", march - days(9) + 8h));
    // 1 March plus 9 days and 11 hours is 10 March at 11:00, exactly the time in the header of
    // this firm's download, so the two count as the same copy.
    store->Upsert(Imported("PS", "0001", "34567890", "Agro Mureș PFA", "du", march + days(9) + 11h));
    auto importer = std::make_shared<sagaweb::SagaWebImporter>(store, connection::SagaOptions{}, nullptr);

    testing::ScriptedMessageBoxes boxes;
    ui::SagaWebImportViewModel::Seams seams;
    // The scripted boxes stand in for modal ones, which would wait for a click that nobody makes
    // here.
    seams.messages = &boxes;
    // The restore of a real import, held at its first step until the window is drawn.
    seams.import = [](const std::string&, const std::function<void(std::string_view)>& progress,
                      std::stop_token stop) -> sagaweb::SagaWebImportResult {
        // Reported before the wait, so the window has a progress line to show while the import is
        // held.
        progress("se restaurează baza de date (1,2 GB scriși)…");
        while (!stop.stop_requested()) std::this_thread::sleep_for(milliseconds(10));
        throw common::OperationCanceled();
    };
    // The folder is captured by value, so the window can ask for it at any time.
    ui::SagaWebImportWindow window(
        importer, [downloads]() -> std::optional<std::string> { return downloads.string(); }, std::move(seams));
    bool ok = SaveSettled(window, folder, "saga-web-import-window", 600);
    // SaveSettled has closed the window, so it is shown again for the import.
    window.show();
    Settle(300);
    // No row is ticked here: the import takes the selection the window made by itself after its
    // scan.
    window.ViewModel().ImportSelectedCommand()->Execute();
    Settle(500);
    // `&=` evaluates the right side whatever `ok` holds, so one failed picture doesn't keep the
    // next ones from being drawn.
    ok &= Save(window, folder, "saga-web-import-window-importing");
    window.ViewModel().Cancel();
    // Waits up to 10 seconds for the import to wind down, with events running so that its end can
    // reach the view model.
    const bool stopped = [&] {
        QElapsedTimer clock;
        clock.start();
        while (window.ViewModel().IsBusy() && clock.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return !window.ViewModel().IsBusy();
    }();
    Settle(300);
    // Here `&&` is meant to skip the picture: a window still busy would be saved under the wrong
    // name.
    ok &= stopped && Save(window, folder, "saga-web-import-window-stopped");
    window.close();
    return ok;
}

//! Saga's addresses as the send window would read them, without a database.
class SampleSagaEmails final : public email::ISocietEmailReader {
public:
    // Two of the four firms have an address, so the send window shows rows with a suggestion and
    // rows without one.
    std::optional<std::string> Get(const models::FirmInfo& firm, std::stop_token) const override {
        if (firm.code == "0002") return "office@betaconstruct.ro";
        if (firm.code == "0004") return "birou@cabinet-ionescu.ro";
        return std::nullopt;
    }
};

//! An e-mail store over a protected folder and trust pins under `folder`.
std::shared_ptr<email::EmailConfigStore> SampleEmailStore(const fs::path& folder, const fs::path& trust) {
    // Each call makes a new store over the given paths. Stores made with the same paths share
    // their state through the files alone, so what one saves another sees once it loads.
    email::ProtectedEmailFolder::Options options;
    options.path = folder;
    options.trust = std::make_shared<email::EmailTrustStore>(trust, nullptr, "VM|1");
    return std::make_shared<email::EmailConfigStore>(nullptr,
                                                     std::make_shared<email::ProtectedEmailFolder>(std::move(options)),
                                                     [] { return std::string("0f4b2a1c9d8e7f6a5b4c3d2e1f0a9b8c"); });
}

//! The office's mail server, configured.
email::EmailSettings SampleEmailServer() {
    // Port 465 goes with encryption from the first byte, hence SslOnConnect. The test mode and the
    // recipients keep their defaults; each caller sets what its window needs.
    email::EmailSettings settings;
    settings.host = "mail.cabinet-ionescu.ro";
    settings.port = 465;
    settings.security = email::SmtpSecurity::SslOnConnect;
    settings.user_name = "birou@cabinet-ionescu.ro";
    settings.from_address = "birou@cabinet-ionescu.ro";
    return settings;
}

//! The send window after a run of four firms, and before anything is configured.
bool DrawSendWindow(const QString& folder, const fs::path& scratch) {
    // Creates `scratch` along with its subfolder, so the mode can be set on it next. Setting it
    // explicitly makes the result independent of the umask: with a umask of 002 the folder would
    // otherwise be writable by its group.
    fs::create_directories(scratch / "run");
    ::chmod(scratch.c_str(), 0755);
    // Called again for each window and each write, so that every one of them starts from what is
    // on disk.
    const auto store = [&scratch] {
        return SampleEmailStore(scratch / "machine" / "email", scratch / "email-trust.json");
    };
    const auto firm = [&scratch](std::string code, std::string name, std::string cif) {
        return std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = std::move(code),
                                                                         .install_root = "/srv/SAGA C.3.0",
                                                                         .name = std::move(name),
                                                                         .cif = std::move(cif)});
    };
    // The third firm has no tax id, so the list also shows a row without one.
    const std::vector<models::FirmInfoPtr> firms = {
        firm("0001", "ALFA COMERT SRL", "RO14523687"), firm("0002", "BETA CONSTRUCT SRL", "RO30125478"),
        firm("0003", "GAMA SERVICII PFA", ""), firm("0004", "DELTA DISTRIBUTIE SA", "RO9871235")};
    // File name parts with sizes in bytes: 184320 is 180 KiB, and the four together are 462848
    // bytes, or 452 KiB.
    const std::vector<std::pair<std::string, std::size_t>> files = {
        {"Balanta", 184320}, {"JurnalCumparari", 96256}, {"JurnalVanzari", 120832}, {"StatSalarii", 61440}};
    const auto results = std::make_shared<run::KeptResults>();
    for (const auto& f : firms) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            // The third firm gets just its first file, which makes 13 results in all, and firms
            // with different numbers of files.
            if (f->code == "0003" && i > 0) continue;
            // For the first firm and file this is run/0001/ALFA COMERT SRL_Balanta_2025-03.pdf.
            const fs::path path = scratch / "run" / f->code / (f->name + "_" + files[i].first + "_2025-03.pdf");
            fs::create_directories(path.parent_path());
            // Real files of the stated size, though not real PDFs: nothing drawn here opens them.
            std::ofstream(path, std::ios::binary) << std::string(files[i].second, 'x');
            // The key is taken by the same index as the file, so this list and `files` must keep
            // the same order: index 2 pairs "JurnalVanzari" with "facturi".
            reports::ReportResult result{
                .request = {.firm = f,
                            .from = std::chrono::year{2025} / 3 / 1,
                            .to = std::chrono::year{2025} / 3 / 31,
                            .report_key = std::vector<std::string>{"balanta", "jc", "facturi", "statsal"}[i]},
                .files = {path.string()}};
            result.status = reports::ReportStatus::Succeeded;
            results->Add(result);
        }
    }
    const auto report = [](std::string key, std::string label) {
        return std::make_shared<SampleReport>(std::move(key), std::move(label));
    };
    // The keys match those of the results above. The last report, "rj", has no file in this run.
    const std::vector<std::shared_ptr<reports::IReportGenerator>> catalogue = {
        report("balanta", "Balanță de verificare"), report("jc", "Jurnal de cumpărări"),
        report("facturi", "Jurnal de vânzări"), report("statsal", "Stat de salarii"), report("rj", "Registru jurnal")};
    // Built anew for each view model, with a store of its own; the kept results and the catalogue
    // are shared.
    const auto context = [&] {
        ui::EmailSendContext context;
        context.store = store();
        // The real transport, but no send is started here.
        context.transport = std::make_shared<email::CurlSmtpTransport>();
        context.saga_emails = std::make_shared<SampleSagaEmails>();
        context.results = results;
        context.output_root = (scratch / "run").string();
        context.reports = catalogue;
        context.accounting.name = "Cabinet Contabil Ionescu";
        context.accounting.email = "birou@cabinet-ionescu.ro";
        return context;
    };
    bool ok = true;
    {
        // Drawn before anything is saved to the store, which is what makes this the window without
        // a configuration. The block destroys it before the settings are written.
        ui::EmailSendViewModel view_model(context());
        ui::EmailSendWindow window(view_model);
        ok &= SaveSettled(window, folder, "send-window-not-configured");
    }
    email::EmailSettings settings = SampleEmailServer();
    // Off for the first pictures, then switched on further down for the last one.
    settings.test_mode = false;
    settings.included_reports = {"balanta", "jc", "facturi", "statsal"};
    settings.first_real_send_at = email::OffsetDateTime::Now();
    // WithRecipient returns changed settings, so its result has to be assigned. Only the first
    // firm gets a confirmed address: the second and fourth have a suggestion from
    // SampleSagaEmails, and the third has neither, so the list shows all three cases.
    settings = settings.WithRecipient({firms[0]->IdentityKey(), firms[0]->name, firms[0]->cif,
                                       "contabilitate@alfacomert.ro", email::OffsetDateTime::Now()});
    {
        auto writer = store();
        writer->Load();
        // Save returns a value when it fails, so an empty result is the success.
        ok &= !writer->Save(settings).has_value();
    }
    {
        // A new view model, which reads the settings just saved.
        ui::EmailSendViewModel view_model(context());
        ui::EmailSendWindow window(view_model);
        // Asked for before the window is shown, so that the addresses have the 600 ms of settling
        // in which to arrive.
        view_model.LoadSuggestions();
        ok &= SaveSettled(window, folder, "send-window-firms", 600);
        window.resize(940, 1500);  // every firm at once
        ok &= SaveSettled(window, folder, "send-window-firms-all", 300);
        // Back to a usual height, so that the last picture is not taken at the tall size.
        window.resize(940, 720);
        settings.test_mode = true;
        auto writer = store();
        writer->Load();
        ok &= !writer->Save(settings).has_value();
        // The view model stays the same here, so it has to be told to read the changed settings
        // again.
        view_model.Reload();
        ok &= SaveSettled(window, folder, "send-window-test-mode", 600);
    }
    return ok;
}

//! The settings window on each of its four tabs, over settings in a scratch folder.
bool DrawSettingsWindow(const QString& folder, const fs::path& scratch) {
    // Makes the settings folder as well, which the files named below go into.
    fs::create_directories(scratch / "settings" / "saga");
    const app::UserConfig config(app::UserConfig::Paths{std::nullopt, scratch / "settings" / "appsettings.json"});
    ui::SettingsWindowInputs inputs;
    inputs.saga_folder = "/srv/SAGA C.3.0";
    // One install on this machine and one in the form host:path, so that the list shows both
    // kinds. The second is the one selected later.
    inputs.installs = {{"/srv/SAGA C.3.0", models::SagaProduct::ContabilitateFinanciara},
                       {"192.168.1.10:/srv/saga-server", models::SagaProduct::ContabilitateFinanciara}};
    // The placeholder is passed on as it is, for the window to show.
    inputs.output_folder = "/home/contabil/Rapoarte/{firma}";
    inputs.file_formats = std::vector<std::string>{"Pdf", "Xlsx"};
    inputs.office = models::AccountingCompanyInfo{.name = "Cabinet Contabil Ionescu",
                                                  .cif = "RO12345678",
                                                  .address = "Str. Lungă 12, Brașov",
                                                  .email = "birou@cabinet-ionescu.ro",
                                                  .accent_color = "#1d4773",
                                                  .ink_color = "#16263f",
                                                  .highlight_color = "#c6974"};
    const auto firm = [](std::string code, std::string name, std::string cif) {
        return std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = std::move(code),
                                                                         .install_root = "/srv/SAGA C.3.0",
                                                                         .name = std::move(name),
                                                                         .cif = std::move(cif)});
    };
    inputs.firms = {firm("0001", "Alfa Distribuție SRL", "RO14523687"), firm("0002", "Beta Construct SA", "RO30125478"),
                    firm("0003", "Gama Tur SRL", "RO9871235")};
    // The key comes from `inputs.firms`, so the firms have to be filled in first.
    inputs.firm_output_folders = {
        {inputs.firms[1]->IdentityKey(), "Beta Construct SA", "/home/contabil/OneDrive/Beta"}};
    ui::SettingsWindowViewModel::Seams seams;
    seams.consent = std::make_shared<app::AnalyticsConsentStore>(std::nullopt, scratch / "settings" / "analytics.json");
    // Answers at once with success and three firms, so the test button shows its result without a
    // server.
    seams.test_connection = [](const std::string&, std::stop_token) {
        return connection::SagaFolderTestResult{.ok = true, .firm_count = 3};
    };
    const auto store = [&scratch] {
        return SampleEmailStore(scratch / "settings" / "email", scratch / "settings" / "trust.json");
    };
    {
        // Configured, with one confirmed firm and one whose tax id changed since.
        email::EmailSettings settings = SampleEmailServer();
        settings.included_reports = {"balanta", "jc", "statsal"};
        // The tax id equals that of the firm above, so this recipient stays confirmed.
        settings = settings.WithRecipient({inputs.firms[0]->IdentityKey(), inputs.firms[0]->name, "RO14523687",
                                           "contabilitate@alfadistributie.ro", email::OffsetDateTime::Now()});
        // Confirmed under RO555 while the firm now has RO9871235, and this difference is what asks
        // for a new confirmation. The text holds two addresses, separated by a semicolon.
        settings = settings.WithRecipient({inputs.firms[2]->IdentityKey(), inputs.firms[2]->name, "RO555",
                                           "office@gamatur.ro; director@gamatur.ro", email::OffsetDateTime::Now()});
        auto writer = store();
        writer->Load();
        // Gives up before any window is built, since the e-mail tab would show nothing of what is
        // set up here.
        if (writer->Save(settings)) return false;
    }
    const auto report = [](std::string key, std::string label) {
        return std::make_shared<SampleReport>(std::move(key), std::move(label));
    };
    ui::EmailSettingsContext context;
    context.store = store();
    // Six reports, of which the settings above include three, so the list has both ticked and
    // unticked ones.
    context.reports = {report("balanta", "Balanță de verificare"),  report("jc", "Jurnal de cumpărări"),
                       report("facturi", "Jurnal de vânzări"),      report("statsal", "Stat de salarii"),
                       report("fluturasi", "Fluturași de salariu"), report("pontaj", "Foaie colectivă de prezență")};
    seams.email = context;
    // `inputs` and `seams` are moved from here, so nothing below may read them.
    ui::SettingsWindow window(config, std::move(inputs), std::move(seams), nullptr);
    bool ok = true;
    // One name for each tab, in the order of the tabs. The loop below uses one index for both, so
    // a tab added or moved needs a change here too.
    const char* names[] = {"settings-window-general", "settings-window-office", "settings-window-email",
                           "settings-window-privacy"};
    window.show();
    // The server form can be tested here; its line shows under the tab.
    window.ViewModel().Installs().SetSelectedRow(window.ViewModel().Installs().Rows()[1]);
    // Tests the row selected just before, so the selection has to come first.
    window.ViewModel().TestConnectionCommand()->Execute();
    // The firm whose tax id changed, with its "Reconfirmă".
    window.ViewModel().Email().SetSelectedRecipient(window.ViewModel().Email().Recipients()[1]);
    for (int i = 0; i < 4; ++i) {
        window.Tabs()->setCurrentIndex(i);
        Settle(300);
        // The picture from the top of the tab takes the plain name; the scrolled ones add -2, -3
        // and so on.
        ok &= Save(window, folder, names[i]);
        // The rest of a long tab, a window at a time, as it reads when scrolled down.
        auto* page = qobject_cast<QScrollArea*>(window.Tabs()->widget(i));
        // A page that doesn't scroll is complete with that one picture.
        if (page == nullptr) continue;
        QScrollBar* bar = page->verticalScrollBar();
        // The bar stops at its maximum, which ends the loop. With a page step of 500 and a maximum
        // of 1200 it goes to 500, 1000 and 1200, giving parts 2, 3 and 4, the last of which
        // overlaps the one before.
        for (int part = 2; bar->value() < bar->maximum(); ++part) {
            bar->setValue(bar->value() + bar->pageStep());
            Settle(100);
            const std::string name = std::string(names[i]) + "-" + std::to_string(part);
            ok &= Save(window, folder, name.c_str());
        }
    }
    window.close();
    return ok;
}

// Draws the whole set, going on after a picture that could not be saved, and returns 0 only if all
// of them were.
int DrawAll(const QString& folder) {
    QDir().mkpath(folder);
    bool ok = true;
    // The process id in the name keeps two galleries running at once out of each other's files.
    const fs::path scratch = fs::temp_directory_path() / ("tallyvane-gallery-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    ok &= DrawSettingsWindow(folder, scratch);
    {
        const app::UserConfig settings(
            app::UserConfig::Paths{fs::path("/var/lib/tallyvane/appsettings.json"), scratch / "appsettings.json"});
        // Drawn before its scan could open: the setup window as the user first sees it.
        auto setup = std::make_unique<ui::SetupWindow>(settings, "Saga:SagaFolder is required.",
                                                       std::make_shared<testing::ScriptedInstallScanner>());
        // Save rather than SaveSettled: without a wait, the scan gets no time to change the
        // window.
        ok &= Save(*setup, folder, "setup-window");
        setup.reset();
        // Every Saga setting wrong at once: the window grows to show each failure.
        setup = std::make_unique<ui::SetupWindow>(
            settings,
            "Saga:SagaFolder '/home/contabil/Documente/Saga C.3.0 copie veche' does not exist or is not a "
            "directory.\nSaga:Port 70000 is outside the valid range 1-65535.\nSaga:FallbackPort 0 is outside the "
            "valid range 1-65535.\nSaga:User is required.\nSaga:Password is required.",
            std::make_shared<testing::ScriptedInstallScanner>());
        // The message has five failures, one to a line, the first of them with a long path, so it
        // tests the height of the window as well as the wrapping.
        ok &= Save(*setup, folder, "setup-window-every-failure");
        setup.reset();
    }
    {
        // The candidates are the same as for the next window; the scanner's second argument is
        // what sets this one apart. No folder is chosen yet.
        ui::SagaInstallScanWindow scanning(std::make_shared<testing::ScriptedInstallScanner>(SampleCandidates(), true),
                                           "");
        ok &= SaveSettled(scanning, folder, "scan-window-scanning");
    }
    {
        // The folder passed in is the path of the second candidate, so the list has a row that
        // matches the folder already in use.
        ui::SagaInstallScanWindow found(std::make_shared<testing::ScriptedInstallScanner>(SampleCandidates()),
                                        "/srv/SAGA C.3.0");
        ok &= SaveSettled(found, folder, "scan-window-found");
    }
    {
        ui::SagaInstallScanWindow none(std::make_shared<testing::ScriptedInstallScanner>(), "");
        ok &= SaveSettled(none, folder, "scan-window-none");
    }
    const std::string long_text =
        "Alegeți un folder existent. Aplicația va căuta config.fdb (Saga 3.x) în acest folder. Pentru Saga "
        "Client-Server, folosiți formatul \u201Ehost:cale\" (ex: 192.168.1.10:C:\\SAGA C.3.0).";
    // The dialogs are built and shown but never run as modal ones, which would wait for an answer.
    // The last argument picks the look: 1 for a warning, 2 for an error and 0 for neutral, as the
    // file names say.
    ok &= SaveSettled(*app::MessageBox::BuildDialog("Configurare", long_text, 1), folder, "message-warning");
    ok &= SaveSettled(*app::MessageBox::BuildDialog("Tallyvane",
                                                    "Pornirea a eșuat:\n\nFișierul de setări "
                                                    "/home/ana/.local/share/Tallyvane/appsettings.json nu este JSON "
                                                    "valid la linia 4, coloana 17; corectați-l într-un editor de text "
                                                    "sau mutați-l în altă parte, apoi porniți din nou programul.",
                                                    2),
                      folder, "message-error");
    ok &= SaveSettled(*app::MessageBox::BuildDialog("Rulare", "Rularea s-a încheiat: 48 de rapoarte.", 0), folder,
                      "message-neutral");
    // The question has a builder of its own, with no look to choose.
    ok &= SaveSettled(*app::MessageBox::BuildConfirm("Confirmare", "Opriți rularea în curs?"), folder, "confirm");
    ok &= SaveSettled(
        *app::MessageBox::BuildThreeChoice(
            "Saga client-server", "Saga pare instalată în modul client-server (SERVER:D:\\SAGA C.3.0). Comutați acum?",
            "Comută", "Mai târziu", "Nu mai întreba"),
        folder, "three-choice");
    std::string details;
    for (int i = 1; i <= 60; ++i)
        details +=
            "Firma " + std::to_string(i) + " — balVerS 2025-0" + std::to_string(i % 9 + 1) + ": conexiune refuzată\n";
    ok &= SaveSettled(*app::MessageBox::BuildDetails("Detalii rulare", "3 erori, 2 avertismente.", details), folder,
                      "details");
    {
        ui::AboutWindow about;
        ok &= SaveSettled(about, folder, "about-window");
    }
    {
        // No firm source: the window as it stands when the firms cannot be loaded.
        testing::ScriptedMessageBoxes boxes;
        // Everything except the message boxes is left unset, including `list_firms`, and that is
        // how the load comes to fail.
        ui::MainWindowServices services;
        services.message_boxes = &boxes;
        ui::MainWindow main(std::move(services));
        ok &= SaveSettled(main, folder, "main-window-load-failed");
    }
    {
        // After a run that kept files: the status line offers to send them by e-mail.
        testing::ScriptedMessageBoxes boxes;
        ui::MainWindowServices services;
        // The boxes are declared before the services and so outlive the window that uses them.
        services.message_boxes = &boxes;
        // The list and the run's result share this one object, so the result belongs to the very
        // firm that was ticked.
        const auto alfa = std::make_shared<models::FirmInfo>(models::FirmInfo{
            .code = "0001", .install_root = "/srv/SAGA C.3.0", .name = "ALFA COMERT SRL", .cif = "RO14523687"});
        services.list_firms = [alfa](std::stop_token) { return repositories::FirmListing{.firms = {alfa}}; };
        services.registry =
            std::make_shared<reports::ReportRegistry>(std::vector<std::shared_ptr<reports::IReportGenerator>>{
                std::make_shared<SampleReport>("rj", "Registru jurnal")});
        // Stands in for a real run: hands over one result for the period chosen in the window,
        // then returns. The file it names is not created.
        services.run = [alfa](const run::RunOptions& options, std::stop_token,
                              const std::function<bool(const reports::ReportResult&)>& on_result) {
            // Signed by Saga's operator: no nudge for the accountant's name.
            reports::ReportResult result{.request = {.firm = alfa,
                                                     .from = options.from,
                                                     .to = options.to,
                                                     .report_key = "rj",
                                                     .preparer = "Ionela Taranu"},
                                         .files = {"/srv/rapoarte/ALFA COMERT SRL_RegistruJurnal.pdf"}};
            on_result(result);
        };
        services.default_output_folder = (scratch / "rapoarte").string();
        // Having this function set is what allows the offer to send by e-mail; the next window
        // leaves it out.
        services.send_by_email = []() -> std::optional<std::string> { return std::nullopt; };
        ok &= SaveAfterRun(std::move(services), folder, "main-window-after-run-send-by-email");
    }
    {
        // After a run whose "Întocmit" lines named nobody: the nudge to give the accountant's name.
        testing::ScriptedMessageBoxes boxes;
        ui::MainWindowServices services;
        services.message_boxes = &boxes;
        const auto beta = std::make_shared<models::FirmInfo>(models::FirmInfo{
            .code = "0002", .install_root = "/srv/SAGA C.3.0", .name = "BETA SERV SRL", .cif = "RO30918264"});
        services.list_firms = [beta](std::stop_token) { return repositories::FirmListing{.firms = {beta}}; };
        services.registry =
            std::make_shared<reports::ReportRegistry>(std::vector<std::shared_ptr<reports::IReportGenerator>>{
                std::make_shared<SampleReport>("balVerS", "Balanță de verificare")});
        services.run = [beta](const run::RunOptions& options, std::stop_token,
                              const std::function<bool(const reports::ReportResult&)>& on_result) {
            // The request names no `preparer`, unlike the one for the window before, and this is
            // what brings up the nudge.
            on_result(reports::ReportResult{
                .request = {.firm = beta, .from = options.from, .to = options.to, .report_key = "balVerS"},
                .files = {"/srv/rapoarte/BETA SERV SRL_Balanta.pdf"}});
        };
        services.default_output_folder = (scratch / "rapoarte").string();
        ok &= SaveAfterRun(std::move(services), folder, "main-window-accountant-nudge");
    }
    {
        // The banner of a downloaded Saga Web backup not imported yet, over the toolbar.
        testing::ScriptedMessageBoxes boxes;
        ui::MainWindowServices services;
        services.message_boxes = &boxes;
        // The text is given ready made, so no downloads folder is looked at for this window.
        services.saga_web_banner = []() -> std::optional<std::string> {
            return "În Descărcări sunt 3 copii Saga Web neimportate, dintre care 1 mai noi decât cele importate.";
        };
        ui::MainWindow main(std::move(services));
        ok &= SaveSettled(main, folder, "main-window-saga-web-banner", 600);
    }
    ok &= DrawSagaWebWindow(folder, scratch);
    // Gets a subfolder of its own, as it changes the folder's mode and keeps its run and its
    // settings there.
    ok &= DrawSendWindow(folder, scratch / "email");
    // Comes last, when the windows that read from the folder are gone.
    fs::remove_all(scratch);
    return ok ? 0 : 1;
}

//! Runs events until `done` holds or `milliseconds` pass; whether it held.
bool SettleUntil(const std::function<bool()>& done, int milliseconds) {
    // The condition is tested before the clock, so one that already holds returns without a wait.
    // It is tested once more at the end, so that one fulfilled in the last round still counts.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

//! The main window as the program opens it, at its default size: once loaded, while four firms run
//! the ticked reports over the last quarter of last year, and after the run.
int DrawMainWindow(const QString& folder, const fs::path& settings) {
    QDir().mkpath(folder);
    // From build/testing/ui/window_gallery, the first parent_path drops the file name and the next
    // two lead up to build, where the app folder is.
    app::AppHostOptions options;
    // The program's install folder is build/app, beside this program's build/testing/ui.
    options.paths = {fs::canonical("/proc/self/exe").parent_path().parent_path().parent_path() / "app",
                     settings / "machine", settings / "Tallyvane" / "appsettings.json"};
    app::AppHostBuild build = app::AppHost::Build(options);
    bool ok = true;
    {
        // The inner block destroys the window before `build`, which it was made from.
        ui::MainWindow window(build);
        ui::MainWindowViewModel& vm = window.ViewModel();
        window.show();
        ui::FirmListViewModel& firms = vm.FirmList();
        ui::RunViewModel& run = vm.Run();
        // Ends as soon as there are rows or the load has failed, and after a minute at the latest;
        // `settled` tells the two cases apart for the message below.
        const bool settled =
            SettleUntil([&firms] { return !firms.AllFirmRows().empty() || firms.FirmLoadFailed(); }, 60000);
        Settle(800);
        // Saved before the check for firms, so a failed load leaves a picture too.
        ok &= Save(window, folder, "main-window-idle");
        if (firms.AllFirmRows().empty()) {
            // Nothing to run: the run would only open a message box that nobody closes here.
            std::cerr << "window_gallery: the firms did not load"
                      << (!settled ? " within a minute" : ": " + firms.FirmLoadFailureText()) << "\n";
            window.close();
            return 1;
        }
        // At most four firms; with fewer, all of them. The reports stay ticked as the window
        // opened with them.
        for (std::size_t i = 0; i < firms.AllFirmRows().size() && i < 4; ++i)
            firms.AllFirmRows()[i]->SetIsSelected(true);
        // Set before the start of the period, which is the first day of a quarter and has to be
        // read as one.
        vm.Period().SetSelectedGranularity(ui::RunPeriodViewModel::GranularityChoices().at(1));
        // The last quarter of last year, which the demo's books cover (scripts/demo makes them for last year).
        const std::chrono::year_month_day today{
            std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
        // On any day of 2026 this is 2025-10-01. The current date is taken in UTC, which makes a
        // difference only in the hours around New Year.
        vm.Period().SetSelectedStartPeriod((today.year() - std::chrono::years(1)) / std::chrono::October / 1);
        run.RunCommand()->Execute();
        // Three finished reports give the picture some progress to show. The second condition ends
        // the wait for a short run, and would end it at once if the command had not marked the run
        // as running before Execute returned.
        SettleUntil([&run] { return run.OkCount() + run.ErrorCount() >= 3 || !run.IsRunning(); }, 60000);
        ok &= Save(window, folder, "main-window-running");
        // Up to ten minutes. The outcome is not checked, so the last picture is taken even of a
        // run still going.
        SettleUntil([&run] { return !run.IsRunning(); }, 600000);
        Settle(300);
        ok &= Save(window, folder, "main-window-after-run");
        window.close();
    }
    return ok ? 0 : 1;
}

}  // namespace

// Exit codes: 0 when everything asked for was saved, 1 when something was not, 2 for wrong
// arguments, and 128 plus the signal's number when a signal ended it.
int main(int argc, char** argv) {
    // SIGINT and SIGTERM end the gallery at once, whatever it waits for: without handlers of its
    // own, the Firebird client's would keep it running.
    const int signals_arrived = platform::TerminationSignals::Install();
    connection::LeaveTerminationSignalsToTheProgram();
    QApplication application(argc, argv);
    // Needs the application object, whose event loop watches the descriptor. A signal is therefore
    // acted on while events are processed, which is what the waits of the gallery do.
    QSocketNotifier on_signal(signals_arrived, QSocketNotifier::Read);
    QObject::connect(&on_signal, &QSocketNotifier::activated, [] {
        const std::vector<int> arrived = platform::TerminationSignals::Take();
        // The descriptor can wake the program with no signal left to take, and `front` on an empty
        // list would be undefined.
        if (arrived.empty()) return;
        std::cerr << "window_gallery: ended by " << platform::TerminationSignals::Name(arrived.front()) << "\n";
        // Ends without running destructors or exit handlers, so no worker thread is waited for;
        // the scratch folder stays behind as well. SIGINT gives 130 and SIGTERM 143.
        std::_Exit(128 + arrived.front());
    });
    // Set before any window is built, so that dates and numbers come out in the Romanian form
    // whatever the machine's own language.
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    // Read from Qt rather than from `argv`: QApplication has already taken out the options meant
    // for itself, such as -platform, so the counts below cover the gallery's own arguments.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == "--grab-screen") {
        // Window 0 stands for the whole screen, so this takes in everything on it, other programs
        // included. No theme is applied, as no window of the gallery is drawn.
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr || !screen->grabWindow(0).save(arguments[2])) {
            std::cerr << "window_gallery: the screen could not be saved\n";
            return 1;
        }
        std::cout << "wrote " << arguments[2].toStdString() << "\n";
        return 0;
    }
    if (arguments.size() == 3 && arguments[1] == "--out") {
        // Applied before the first window is made, so that all of them are built with the
        // program's look.
        app::Theme::Apply(application);
        return DrawAll(arguments[2]);
    }
    if (arguments.size() == 4 && arguments[1] == "--main-window") {
        app::Theme::Apply(application);
        return DrawMainWindow(arguments[2], arguments[3].toStdString());
    }
    // Reached when the option is unknown or has the wrong number of values.
    std::cerr << "usage: window_gallery --out DIR | --grab-screen FILE | --main-window DIR SETTINGS\n";
    return 2;
}
