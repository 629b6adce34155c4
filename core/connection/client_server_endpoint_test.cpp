/*
 * Pins down how a client-server database address, a host, a colon and a Windows path, is
 * recognised, read and compared. The tests go from the yes/no check on one string, through taking
 * the first non-blank line of a text or a file, to splitting host from path and folding a path
 * into a comparison key. The check and the split accept different hosts: "srv01/3050:C:\SAGA"
 * fails the first and passes the second.
 */
#include "core/connection/client_server_endpoint.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/saga/temp_folder.h"

namespace tallyvane::connection {
namespace {

TEST(ClientServerEndpointTest, IsServerPath) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"C:\\SAGA", false},  // a drive path
        {"srv01:C:\\SAGA C.3.0", true},
        {"192.168.1.10:D:/Saga", true},
        {"srv01:C:\\", true},            // a drive root is enough
        {"srv01/3050:C:\\SAGA", false},  // the host may not hold '/'
        {"srv\\01:C:\\SAGA", false},     // nor '\'
        {"srv01:C:", false},             // fewer than three characters after the colon
        {"srv01:1:\\x", false},          // not a letter after the colon
        {"srv01:Ș:\\x", true},           // any Unicode letter
        {"srv01:C;\\x", false},
        {"srv01:C:x", false},
        {":C:\\SAGA", false},  // starts with the colon
        {"   ", false},
        {"", false},
        {"/srv/saga", false},  // a local path of this computer
    };
    // The text is streamed into the message because one loop runs all rows, and only it tells
    // which row failed.
    for (const auto& c : cases) EXPECT_EQ(ClientServerEndpoint::IsServerPath(c.text), c.expected) << c.text;
}

// A wrong first line is final: in the third case a valid address on line two is not reached and
// the result is empty.
TEST(ClientServerEndpointTest, ParseLooksAtTheFirstNonBlankLineOnly) {
    EXPECT_EQ(ClientServerEndpoint::Parse("srv01:C:\\SAGA C.3.0\r\nsrv02:D:\\X\r\n"), "srv01:C:\\SAGA C.3.0");
    EXPECT_EQ(ClientServerEndpoint::Parse("\n  \r\n  srv01:C:\\SAGA  \n"), "srv01:C:\\SAGA");
    EXPECT_EQ(ClientServerEndpoint::Parse("C:\\SAGA\nsrv01:C:\\SAGA\n"), std::nullopt);
    EXPECT_EQ(ClientServerEndpoint::Parse("not a server\n"), std::nullopt);
    EXPECT_EQ(ClientServerEndpoint::Parse(" \r\n "), std::nullopt);
}

TEST(ClientServerEndpointTest, ReadFirstLine) {
    testing::TempFolder folder("tallyvane-configcs");
    // Each call truncates the file, and the temporary stream closes at the end of the statement,
    // so the bytes are on disk before the next read. Binary mode keeps "\r\n" and the byte order
    // marks exactly as given.
    const auto write = [&](std::string_view bytes) {
        std::ofstream(folder.Path() / "configcs.txt", std::ios::binary) << bytes;
    };
    const std::string path = folder.Path().string();
    EXPECT_EQ(ClientServerEndpoint::ReadFirstLine(path), std::nullopt);  // no file
    write("\r\n   \r\n");
    EXPECT_EQ(ClientServerEndpoint::ReadFirstLine(path), std::nullopt);
    write("\r\nsome text\r\nsrv01:C:\\SAGA\r\n");
    EXPECT_EQ(ClientServerEndpoint::ReadFirstLine(path), "some text");  // whatever it says
    write("\xEF\xBB\xBFsrv01:C:\\SAGA C.3.0\r\n");
    EXPECT_EQ(ClientServerEndpoint::ReadFirstLine(path), "srv01:C:\\SAGA C.3.0");
    // The length must be given, as the text holds zero bytes and would otherwise end after the
    // "s": 2 bytes of mark plus 10 characters of 2 bytes make 22.
    write(std::string("\xFF\xFEs\0r\0v\0:\0C\0:\0\\\0\x18\x02\r\0\n\0", 22));  // UTF-16 LE, with "Ș"
    EXPECT_EQ(ClientServerEndpoint::ReadFirstLine(path), "srv:C:\\Ș");
    EXPECT_EQ(ClientServerEndpoint::ReadFirstLine(path + "/missing"), std::nullopt);
}

// A port must be digits, so "30a" and an empty port both reject the whole text. Brackets let a
// host contain colons and are not part of the result.
TEST(ClientServerEndpointTest, SplitForMatch) {
    using Parts = ClientServerEndpoint::Parts;
    const struct {
        const char* text;
        std::optional<Parts> expected;
    } cases[] = {
        {"srv01:C:\\SAGA", Parts{"srv01", "C:\\SAGA"}},
        {"  srv01/3050:C:\\SAGA  ", Parts{"srv01", "C:\\SAGA"}},  // the port is dropped
        {"srv01/30a:C:\\SAGA", std::nullopt},
        {"srv01/:C:\\SAGA", std::nullopt},
        {"/3050:C:\\SAGA", std::nullopt},
        {"[fe80::1]/3050:C:\\SAGA", Parts{"fe80::1", "C:\\SAGA"}},
        {"[fe80::1]:C:\\SAGA", Parts{"fe80::1", "C:\\SAGA"}},
        {"[fe80::1]x:C:\\SAGA", std::nullopt},
        {"[]:C:\\x", std::nullopt},
        {"[fe80::1]", std::nullopt},
        {"C:\\SAGA", std::nullopt},
        {"srv\\01:C:\\SAGA", std::nullopt},
        {" :C:\\SAGA", std::nullopt},  // a blank host
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ClientServerEndpoint::SplitForMatch(c.text), c.expected) << c.text;
}

TEST(ClientServerEndpointTest, MatchKey) {
    EXPECT_EQ(ClientServerEndpoint::MatchKey("c:/saga/"), ClientServerEndpoint::MatchKey("C:\\SAGA"));
    // Case, slash direction and trailing separators do not count: this key is upper case, with
    // backslashes and without the final "//".
    EXPECT_EQ(ClientServerEndpoint::MatchKey("c:/saga c.3.0//"), "C:\\SAGA C.3.0");
    EXPECT_NE(ClientServerEndpoint::MatchKey("C:\\SAGA"), ClientServerEndpoint::MatchKey("C:\\SAGA2"));
}

}  // namespace
}  // namespace tallyvane::connection
