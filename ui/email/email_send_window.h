#pragma once

#include <QPointer>
#include <functional>
#include <vector>

#include "app/dialogs/app_dialog.h"

class QCloseEvent;
class QLayout;
class QVBoxLayout;
class QWidget;

namespace tallyvane::ui {

class EmailSendFirmRowViewModel;
class EmailSendViewModel;

//! "Trimite rapoartele pe e-mail": the firms of the run that just ended, their files and recipients,
//! the address confirmations and the send. A view of its view model only; it cannot be closed while a
//! send runs or writes its log, and "Închide" closes it with true. The view model must outlive it.
class EmailSendWindow final : public app::AppDialog {
public:
    explicit EmailSendWindow(EmailSendViewModel& view_model, QWidget* parent = nullptr);

    EmailSendViewModel& ViewModel() const { return view_model_; }
    void OnCloseClicked();

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    //! The result line, the progress and the buttons; its refresh goes in `refreshes`.
    QLayout* BuildBottomBar(std::vector<std::function<void()>>& refreshes);
    QWidget* BuildFirmCard(EmailSendFirmRowViewModel& row);
    void RebuildFirms();
    void RebuildReportChoice();

    EmailSendViewModel& view_model_;
    QVBoxLayout* firm_list_ = nullptr;
    QVBoxLayout* report_list_ = nullptr;
};

}  // namespace tallyvane::ui
