#include "ui/settings/settings_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>

#include "app/settings/user_config.h"
#include "app/telemetry/analytics_consent_store.h"
#include "core/email/email_config_store.h"
#include "core/email/email_trust_store.h"
#include "core/email/protected_email_folder.h"
#include "testing/ui/scripted_message_boxes.h"
#include "testing/ui/test_application.h"
#include "testing/ui/window_test.h"

namespace tallyvane::ui {
namespace {

namespace fs = std::filesystem;

class SettingsWindowTest : public testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("tv-settings-window-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "saga");
        ::chmod(dir_.c_str(), 0755);
        settings_ = std::make_unique<app::UserConfig>(app::UserConfig::Paths{std::nullopt, dir_ / "appsettings.json"});
    }
    void TearDown() override {
        WindowTest::TearDown();
        fs::remove_all(dir_);
    }

    std::unique_ptr<SettingsWindow> Open() {
        SettingsWindowInputs inputs;
        inputs.saga_folder = (dir_ / "saga").string();
        inputs.output_folder = (dir_ / "Rapoarte").string();
        SettingsWindowViewModel::Seams seams;
        seams.messages = &messages_;
        seams.consent = std::make_shared<app::AnalyticsConsentStore>(std::nullopt, dir_ / "analytics.json");
        email::ProtectedEmailFolder::Options options;
        options.path = dir_ / "machine" / "email";
        options.trust = std::make_shared<email::EmailTrustStore>(dir_ / "email-trust.json", nullptr, "VM|1");
        EmailSettingsContext context;
        context.store = std::make_shared<email::EmailConfigStore>(
            nullptr, std::make_shared<email::ProtectedEmailFolder>(std::move(options)),
            [] { return std::string("0f4b2a1c9d8e7f6a5b4c3d2e1f0a9b8c"); });
        seams.email = context;
        return std::make_unique<SettingsWindow>(*settings_, std::move(inputs), std::move(seams), nullptr);
    }

    static QPushButton* ButtonNamed(QWidget& window, const QString& text) {
        for (auto* button : window.findChildren<QPushButton*>()) {
            if (button->text() == text) return button;
        }
        return nullptr;
    }

    fs::path dir_;
    std::unique_ptr<app::UserConfig> settings_;
    testing::ScriptedMessageBoxes messages_;
};

TEST_F(SettingsWindowTest, OpensOnGeneralOrOnTheEmailTabWhenAsked) {
    auto window = Open();
    auto* tabs = window->findChild<QTabWidget*>("SettingsTabs");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "General");
    EXPECT_EQ(tabs->tabText(1), QString::fromUtf8("Firmă contabilă"));
    EXPECT_EQ(tabs->tabText(2), "E-mail");
    EXPECT_EQ(tabs->tabText(3), QString::fromUtf8("Confidențialitate"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    window->SelectEmailTab();
    EXPECT_EQ(tabs->currentWidget()->objectName(), "EmailTab");
}

TEST_F(SettingsWindowTest, CancelClosesWithFalseAndSaveWithTrue) {
    {
        auto window = Open();
        QTimer::singleShot(0, window.get(), [&] { ButtonNamed(*window, QString::fromUtf8("Anulează"))->click(); });
        EXPECT_FALSE(window->exec() == QDialog::Accepted);
        EXPECT_FALSE(window->ViewModel().Saved().has_value());
        EXPECT_FALSE(fs::exists(dir_ / "appsettings.json"));
    }
    auto window = Open();
    QTimer::singleShot(0, window.get(), [&] { ButtonNamed(*window, QString::fromUtf8("Salvează"))->click(); });
    window->exec();
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
    EXPECT_EQ(window->ResultValue(), true);
    ASSERT_TRUE(window->ViewModel().Saved().has_value());
    EXPECT_EQ(settings_->ReadOutputFolder(), (dir_ / "Rapoarte").string());
}

}  // namespace
}  // namespace tallyvane::ui
