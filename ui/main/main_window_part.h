#pragma once

#include <functional>
#include <memory>

#include "app/viewmodel/observable_object.h"
#include "core/common/log.h"

namespace tallyvane::app {
class IAnalyticsService;
class IUiDispatcher;
class UiPostBox;
}  // namespace tallyvane::app

namespace tallyvane::ui {

struct MainWindowServices;

//! What each part of the main window's state stands on: the window's services, which the parts
//! share and each lets go of its own when the window closes; the way back to the UI thread, which
//! each part closes before it goes; and the window's log.
class MainWindowPart : public app::ObservableObject {
    Q_OBJECT

protected:
    MainWindowPart(std::shared_ptr<MainWindowServices> services, QObject* parent);
    ~MainWindowPart() override;

    //! Queues one usage event when there is a telemetry service; telemetry never disturbs the window.
    void Telemetry(const std::function<void(app::IAnalyticsService&)>& send) const;

    std::shared_ptr<MainWindowServices> services_;
    std::unique_ptr<app::IUiDispatcher> own_dispatcher_;  //!< the Qt event loop, when the services name none
    app::IUiDispatcher* dispatcher_;
    //! Where this part's workers post what the UI thread applies; nothing gets through once closed.
    std::shared_ptr<app::UiPostBox> post_box_;
    common::Logger logger_;
};

}  // namespace tallyvane::ui
