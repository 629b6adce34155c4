/*
 * Gives the parts of the main window their footing: a dispatcher, borrowed or their own, and a
 * post box over it that closes with the part.
 */
#include "ui/main/main_window_part.h"

#include <spdlog/spdlog.h>

#include "app/telemetry/i_analytics_service.h"
#include "app/viewmodel/ui_dispatcher.h"
#include "app/viewmodel/ui_post_box.h"
#include "ui/main/main_window_services.h"

namespace tallyvane::ui {

MainWindowPart::MainWindowPart(std::shared_ptr<MainWindowServices> services, QObject* parent)
    : app::ObservableObject(parent), services_(std::move(services)), logger_(services_->logger) {
    if (services_->dispatcher == nullptr) own_dispatcher_ = std::make_unique<app::QtUiDispatcher>(this);
    dispatcher_ = services_->dispatcher != nullptr ? services_->dispatcher : own_dispatcher_.get();
    post_box_ = app::UiPostBox::Create(*dispatcher_);
}

MainWindowPart::~MainWindowPart() { post_box_->Close(); }

// Calls send at once, on the caller's thread. A std::exception from it ends here as a debug line,
// or silently when there is no logger.
void MainWindowPart::Telemetry(const std::function<void(app::IAnalyticsService&)>& send) const {
    if (!services_->analytics) return;
    try {
        send(*services_->analytics);
    } catch (const std::exception& e) {
        if (logger_) logger_->debug("A usage event could not be queued. {}", e.what());
    }
}

}  // namespace tallyvane::ui
