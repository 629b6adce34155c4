#include <gtest/gtest.h>

#include "app/viewmodel/command.h"
#include "core/email/firm_mail_plan.h"
#include "ui/email/email_attachment_row_view_model.h"
#include "ui/email/email_send_firm_row_view_model.h"

namespace tallyvane::ui {
namespace {

using email::RecipientResolution;
using email::RecipientState;

email::MailAttachment File(std::string name, std::int64_t bytes, std::string key = "bal") {
    email::MailAttachment attachment;
    attachment.path = "/run/" + name;
    attachment.file_name = std::move(name);
    attachment.bytes = bytes;
    attachment.report_key = std::move(key);
    return attachment;
}

email::FirmMailPlanPtr Plan(std::vector<email::MailAttachment> files, std::string cif = "RO123",
                            std::vector<std::string> missing = {}) {
    email::FirmMailPlan plan;
    plan.firm = std::make_shared<const models::FirmInfo>(
        models::FirmInfo{.code = "0001", .install_root = "/srv/saga", .name = "Alfa SRL", .cif = std::move(cif)});
    plan.attachments = std::move(files);
    plan.missing = std::move(missing);
    return std::make_shared<const email::FirmMailPlan>(std::move(plan));
}

const RecipientResolution kConfirmed{RecipientState::Confirmed, {"a@alfa.ro"}, std::nullopt, std::nullopt};

TEST(EmailSendFirmRow, MegabytesAsTheWindowShowsThem) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0,00 MB"},      {262144, "0,25 MB"}, {1048575, "1,00 MB"},
        {1048576, "1,0 MB"}, {1572864, "1,5 MB"}, {20971520, "20,0 MB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(EmailSendFirmRowViewModel::FormatMegabytes(bytes), text);
}

TEST(EmailSendFirmRow, ATickNeedsAConfirmedAddressAndAFile) {
    EmailSendFirmRowViewModel row(Plan({File("a.pdf", 262144), File("b.pdf", 262144)}), 20 << 20, std::nullopt, 100);
    std::vector<std::string> notified;
    QObject::connect(&row, &EmailSendFirmRowViewModel::PropertyChanged,
                     [&notified](const QString& name) { notified.push_back(name.toStdString()); });

    row.SetIsSelected(true);
    EXPECT_FALSE(row.IsSelected());  // state Missing
    row.SetResolution({RecipientState::Suggested, {}, "x@alfa.ro", std::nullopt});
    row.SetIsSelected(true);
    EXPECT_FALSE(row.IsSelected());
    EXPECT_TRUE(row.HasSuggestion());

    notified.clear();
    row.SetResolution(kConfirmed);
    EXPECT_EQ(notified,
              (std::vector<std::string>{"Resolution", "CanSend", "RecipientText", "HasSuggestion", "Suggestion",
                                        "OfficeWarning", "HasOfficeWarning", "NeedsConfirmation", "StatusLine"}));
    row.SetIsSelected(true);
    EXPECT_TRUE(row.IsSelected());
    EXPECT_EQ(row.StatusLine(), "2 din 2 fișiere · 0,50 MB");

    // Unticking every file unticks the firm; ticking one again does not tick the firm by itself.
    int changes = 0;
    QObject::connect(&row, &EmailSendFirmRowViewModel::AttachmentsChanged, [&changes] { ++changes; });
    row.Attachments()[0]->SetIsIncluded(false);
    EXPECT_TRUE(row.IsSelected());
    row.Attachments()[1]->SetIsIncluded(false);
    EXPECT_FALSE(row.IsSelected());
    EXPECT_EQ(row.PartCount(), 0);
    EXPECT_EQ(row.StatusLine(), "0 din 2 fișiere · 0,00 MB");
    row.Attachments()[1]->SetIsIncluded(true);
    EXPECT_FALSE(row.IsSelected());
    EXPECT_EQ(changes, 3);

    // Confirmed without an address cannot send.
    row.SetResolution({RecipientState::Confirmed, {}, std::nullopt, std::nullopt});
    EXPECT_FALSE(row.CanSend());
    EXPECT_EQ(row.RecipientText(), "Către: ");
    EXPECT_EQ(row.StatusLine(), "Nu se trimite până nu confirmați adresa. 1 din 2 fișiere · 0,25 MB");
}

TEST(EmailSendFirmRow, StatusLines) {
    {
        EmailSendFirmRowViewModel row(Plan({}), 20 << 20, std::nullopt, 100);
        row.SetResolution(kConfirmed);
        EXPECT_FALSE(row.CanSend());
        EXPECT_FALSE(row.NeedsConfirmation());
        EXPECT_EQ(row.StatusLine(),
                  "Nu s-a generat niciun raport dintre cele care se trimit clienților — firma nu primește mesaj.");
    }
    {
        // Three files of 0.6 MB under a 1 MB limit: one message each; one file alone over it.
        EmailSendFirmRowViewModel row(
            Plan({File("a.pdf", 629146), File("b.pdf", 629146), File("c.pdf", 1048576 * 2)}, "RO123",
                 {"Jurnal de vânzări", "Stat de salarii (neprocesat — rularea a fost oprită)"}),
            1 << 20, std::nullopt, 100);
        row.SetResolution(kConfirmed);
        EXPECT_EQ(row.PartCount(), 3);
        EXPECT_EQ(row.StatusLine(),
                  "3 din 3 fișiere · 3,2 MB · se trimite în 3 mesaje Incomplet: nu s-au generat Jurnal de vânzări, "
                  "Stat de salarii (neprocesat — rularea a fost oprită). Un fișier depășește singur limita de "
                  "mesaj; serverul îl poate refuza.");
    }
    {
        // A firm without a tax id: its stored confirmation never matches.
        EmailSendFirmRowViewModel row(Plan({File("a.pdf", 10)}, " "), 20 << 20, std::nullopt, 100);
        row.SetResolution({RecipientState::CifChanged, {}, std::nullopt, std::nullopt});
        EXPECT_EQ(row.CifText(), "");
        EXPECT_EQ(row.RecipientText(),
                  "Firma nu are CIF în Saga, deci adresa nu poate fi legată de un client anume: confirmați-o pentru "
                  "această trimitere.");
    }
}

TEST(EmailSendFirmRow, TheConfirmCommandsHandTheAddressToTheHandler) {
    EmailSendFirmRowViewModel row(Plan({File("a.pdf", 10)}), 20 << 20, std::nullopt, 100);
    std::vector<std::string> asked;
    row.SetConfirmHandler([&asked](EmailSendFirmRowViewModel&, const std::string& text) { asked.push_back(text); });
    row.ConfirmSuggestionCommand()->Execute();  // no suggestion: nothing
    row.ConfirmTypedCommand()->Execute();       // blank: the handler says what is wrong
    row.SetResolution({RecipientState::Suggested, {}, "saga@alfa.ro", std::nullopt});
    row.ConfirmSuggestionCommand()->Execute();
    EXPECT_EQ(asked, (std::vector<std::string>{"", "saga@alfa.ro"}));
}

}  // namespace
}  // namespace tallyvane::ui
