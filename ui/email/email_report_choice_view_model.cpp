#include "ui/email/email_report_choice_view_model.h"

#include <algorithm>
#include <set>

#include "core/common/printed_order.h"
#include "core/common/text_case.h"
#include "core/email/client_mail_plan.h"
#include "core/reports/framework/i_report_generator.h"

namespace tallyvane::ui {

EmailReportChoiceViewModel::EmailReportChoiceViewModel(std::string key, std::string label, bool is_checked,
                                                       QObject* parent)
    : QObject(parent),
      key_(std::move(key)),
      label_(std::move(label)),
      personal_data_note_(email::ClientMailPlan::PersonalDataNote(key_)),
      checked_(is_checked) {}

void EmailReportChoiceViewModel::SetIsChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    emit PropertyChanged("IsChecked");
}

std::vector<EmailReportChoiceViewModel*> EmailReportChoiceViewModel::Build(
    std::span<const std::shared_ptr<reports::IReportGenerator>> catalogue, const std::vector<std::string>& included,
    QObject* parent) {
    const std::set<std::string, common::OrdinalIgnoreCaseLess> chosen(included.begin(), included.end());
    std::vector<const reports::IReportGenerator*> ordered;
    for (const auto& report : catalogue) {
        if (report) ordered.push_back(report.get());
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
        if (a->Descriptor().is_document != b->Descriptor().is_document) return !a->Descriptor().is_document;
        return common::PrintedOrder::Names(a->Label(), b->Label());
    });
    std::vector<EmailReportChoiceViewModel*> rows;
    rows.reserve(ordered.size());
    for (const auto* report : ordered) {
        rows.push_back(
            new EmailReportChoiceViewModel(report->Key(), report->Label(), chosen.contains(report->Key()), parent));
    }
    return rows;
}

}  // namespace tallyvane::ui
