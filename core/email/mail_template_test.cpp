#include "core/email/mail_template.h"

#include <gtest/gtest.h>

#include "core/email/email_settings.h"

namespace tallyvane::email {
namespace {

const MailTemplateValues kValues{"  Alfa Comerț SRL ", " martie 2024 ", " Cabinet Ionescu "};

const std::string kOnlyKnown = ". Se pot folosi doar {firma}, {perioada} și {cabinet}.";

TEST(MailTemplate, ValidateReportsTheFirstProblem) {
    struct Case {
        std::optional<std::string> subject;  //!< none: an absent subject
        std::string body;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {"Rapoarte {firma}", "{perioada} {cabinet}", std::nullopt},
        {"Rapoarte {Firma} {FIRMA}", "", std::nullopt},  // any letter case; an empty body is allowed
        {std::nullopt, "", "Subiectul mesajului nu poate fi gol."},
        {" \t ", "{necunoscut}", "Subiectul mesajului nu poate fi gol."},
        {"Rapoarte { firma}", "", "Subiectul conține un câmp necunoscut: { firma}" + kOnlyKnown},
        {"Rapoarte {}", "", "Subiectul conține un câmp necunoscut: {}" + kOnlyKnown},
        {"{luna} {an}", "{x}", "Subiectul conține un câmp necunoscut: {luna}" + kOnlyKnown},  // the subject's first
        {"Rapoarte", "Bună ziua, { firma}", "Textul mesajului conține un câmp necunoscut: { firma}" + kOnlyKnown},
        {"Rapoarte {fir\nma}", "{fir\r\nma}", std::nullopt},  // a line break splits no field
        {"Rapoarte {{firma}}", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MailTemplate::Validate(c.subject.value_or(""), c.body), c.error) << c.subject.value_or("(none)");
    }
    EXPECT_EQ(MailTemplate::Validate(EmailSettings::kFreshSubject, EmailSettings::kFreshBody), std::nullopt);
}

TEST(MailTemplate, FirstUnknownTokenScansLeftToRightWithoutOverlaps) {
    EXPECT_EQ(MailTemplate::FirstUnknownToken("{firma} {perioada} {cabinet}"), std::nullopt);
    EXPECT_EQ(MailTemplate::FirstUnknownToken("{a{firma}}"), std::nullopt);  // "{a" is cut by the inner brace
    EXPECT_EQ(MailTemplate::FirstUnknownToken("x {firma} {data} {y}"), "{data}");
    EXPECT_EQ(MailTemplate::FirstUnknownToken("no fields } {"), std::nullopt);
}

TEST(MailTemplate, RenderReplacesKnownFieldsAndKeepsTheRest) {
    struct Case {
        std::string text;
        std::string rendered;
    };
    const Case cases[] = {
        {"{firma} / {perioada} / {cabinet}", "Alfa Comerț SRL /  martie 2024  / Cabinet Ionescu"},
        {"{FIRMA} {Firma}", "Alfa Comerț SRL Alfa Comerț SRL"},
        {"{{firma}}", "{Alfa Comerț SRL}"},
        {"{ firma} {x} {}", "{ firma} {x} {}"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MailTemplate::Render(c.text, kValues), c.rendered) << c.text;
    EXPECT_EQ(MailTemplate::Render("{firma}{cabinet}", MailTemplateValues{}), "");
}

TEST(MailTemplate, RenderSubjectKeepsOneLine) {
    struct Case {
        std::string text;
        std::string rendered;
    };
    const Case cases[] = {
        {"Rapoarte\r\n{firma}", "Rapoarte Alfa Comerț SRL"},
        {"Rapoarte \n\n\tlunare\n", "Rapoarte lunare"},
        {"Rapoarte  {firma}", "Rapoarte  Alfa Comerț SRL"},  // two ordinary spaces stay two
        {"  Rapoarte {perioada}", "Rapoarte  martie 2024"},
    };
    for (const Case& c : cases) EXPECT_EQ(MailTemplate::RenderSubject(c.text, kValues), c.rendered) << c.text;
    EXPECT_EQ(MailTemplate::RenderSubject(EmailSettings::kFreshSubject, kValues),
              "Rapoarte Alfa Comerț SRL —  martie 2024");
}

TEST(MailTemplate, RenderBodyMakesEveryLineBreakALineFeed) {
    EXPECT_EQ(MailTemplate::RenderBody("Bună ziua,\r\n\r\nPentru {firma}.\rCu stimă,\n{cabinet}", kValues),
              "Bună ziua,\n\nPentru Alfa Comerț SRL.\nCu stimă,\nCabinet Ionescu");
    // Line breaks in the values are theirs.
    EXPECT_EQ(MailTemplate::RenderBody("{perioada}", {"", "a\r\nb", ""}), "a\r\nb");
}

}  // namespace
}  // namespace tallyvane::email
