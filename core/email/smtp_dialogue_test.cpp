/*
 * Drives one SmtpDialogue through a scripted session: a greeting, a refused login, a message
 * refused after its data, a refused sender followed by QUIT, and a line that is no reply. The
 * steps share the object, so their order matters: each starts from the state the earlier ones
 * left.
 */
#include "core/email/smtp_dialogue.h"

#include <gtest/gtest.h>

namespace tallyvane::email {
namespace {

TEST(SmtpDialogue, FollowsCommandsRepliesAndTheEnvelope) {
    SmtpDialogue dialogue;
    dialogue.Connected();
    EXPECT_FALSE(dialogue.Answered());
    EXPECT_EQ(dialogue.LastCommand(), "");
    dialogue.ServerSaid("220 mail.test ESMTP\r\n");
    EXPECT_TRUE(dialogue.Answered());
    EXPECT_EQ(dialogue.LastStatus(), 220);

    // The login's answers count as AUTH and are never kept.
    dialogue.ClientSent("AUTH LOGIN\r\n");
    dialogue.ServerSaid("334 VXNlcm5hbWU6\r\n");
    dialogue.ClientSent("Ymlyb3VAY2FiaW5ldC5ybw==\r\n");
    // The hyphen marks the first line as unfinished, so the second one sets the status and both
    // texts are joined by LF.
    dialogue.ServerSaid("535-5.7.8 Authentication\r\n535 5.7.8 credentials invalid\r\n");
    EXPECT_EQ(dialogue.LastCommand(), "AUTH");
    EXPECT_EQ(dialogue.LastStatus(), 535);
    EXPECT_EQ(dialogue.LastReplyText(), "5.7.8 Authentication\n5.7.8 credentials invalid");

    dialogue.StartMessage();
    dialogue.ClientSent("MAIL FROM:<a@b.ro>\r\n");
    // MAIL opens a new wait, although the 535 before it had closed the last one.
    EXPECT_FALSE(dialogue.Answered());
    EXPECT_EQ(dialogue.LastCommandKind(), SmtpCommandKind::SenderNotAccepted);
    dialogue.ServerSaid("250 Ok\r\n");
    dialogue.ClientSent("RCPT TO:<c@d.ro>\r\n");
    EXPECT_EQ(dialogue.LastCommandKind(), SmtpCommandKind::RecipientNotAccepted);
    EXPECT_FALSE(dialogue.EnvelopeAccepted());
    // A reply may come in pieces.
    dialogue.ServerSaid("25");
    // Without a line end, "25" stays in the buffer and RCPT still waits.
    EXPECT_FALSE(dialogue.Answered());
    dialogue.ServerSaid("0 Ok\r\n");
    EXPECT_TRUE(dialogue.EnvelopeAccepted());
    dialogue.ClientSent("DATA\r\n");
    dialogue.ServerSaid("354 go ahead\r\n");
    EXPECT_EQ(dialogue.LastCommand(), ".");  // the message itself now waits for its answer
    EXPECT_FALSE(dialogue.Answered());
    EXPECT_EQ(dialogue.LastCommandKind(), SmtpCommandKind::MessageNotAccepted);
    dialogue.ServerSaid("552 5.3.4 Too big\r\n");
    EXPECT_EQ(dialogue.LastStatus(), 552);
    EXPECT_EQ(dialogue.LastReplyText(), "5.3.4 Too big");

    // The goodbye the library sends after a refusal leaves the refusal as the last word.
    dialogue.StartMessage();
    dialogue.ClientSent("MAIL FROM:<a@b.ro>\r\n");
    dialogue.ServerSaid("421 4.7.0 Try again later, closing connection\r\n");
    dialogue.ClientSent("QUIT\r\n");
    dialogue.ServerSaid("221 2.0.0 Bye\r\n");
    EXPECT_EQ(dialogue.LastCommandKind(), SmtpCommandKind::SenderNotAccepted);
    EXPECT_EQ(dialogue.LastStatus(), 421);
    EXPECT_EQ(dialogue.LastReplyText(), "4.7.0 Try again later, closing connection");
    // Ends the quitting state; otherwise the line sent below would be ignored and Garbled would
    // stay false.
    dialogue.Connected();

    dialogue.StartMessage();
    EXPECT_FALSE(dialogue.EnvelopeAccepted());
    dialogue.ServerSaid("hello?\r\n");
    EXPECT_TRUE(dialogue.Garbled());
    dialogue.Connected();
    EXPECT_FALSE(dialogue.Garbled());
    // The line "hello?" had set this too, because a line counts as speech whether or not it has a
    // status code.
    EXPECT_FALSE(dialogue.ServerSpoke());
}

}  // namespace
}  // namespace tallyvane::email
