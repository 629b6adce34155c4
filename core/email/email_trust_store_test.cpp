/*
 * Exercises EmailTrustStore against a real file in a temporary folder, checking both what Read
 * returns and what is left on disk. The fixture builds a new store for each call, so a pin gets
 * from Write to Read through the file alone. Tests about foreign or older content first put raw
 * text in place with WriteFile.
 */
#include "core/email/email_trust_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "testing/files/temp_folder_test.h"

namespace tallyvane::email {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

class EmailTrustStoreTest : public testing::TempFolderTest {
protected:
    // The "Tallyvane" subfolder is not created here, so a first Write has to make it.
    EmailTrustStore Store(std::string machine = "VM|3d12") const {
        return EmailTrustStore(dir_ / "Tallyvane" / "email-trust.json", nullptr, std::move(machine));
    }
    void WriteFile(const std::string& text) const {
        fs::create_directories(dir_ / "Tallyvane");
        std::ofstream(dir_ / "Tallyvane" / "email-trust.json", std::ios::binary) << text;
    }
    nlohmann::json Document() const {
        return nlohmann::json::parse(testing::ReadAll(dir_ / "Tallyvane" / "email-trust.json"));
    }

    // The minute sets a pin's age: PinAt(1001, 5) is 09:05 at +02:00, and minute 63 runs on to
    // 10:03. The folder gets only device and inode.
    static EmailTrustPin PinAt(unsigned owner, int minute) {
        return {owner, {0x803, 0x1A2B}, {local_days(2026y / 12 / 1) + hours(9) + minutes(minute), hours(2)}};
    }
};

TEST_F(EmailTrustStoreTest, APinIsWrittenAndReadForThisComputerOnly) {
    EXPECT_EQ(Store().Read(), std::nullopt);
    ASSERT_EQ(Store().Write(PinAt(1001, 5)), std::nullopt);
    EXPECT_EQ(Store().Read(), PinAt(1001, 5));
    EXPECT_EQ(Store("vm|3D12").Read(), PinAt(1001, 5));  // machine keys ignore letter case
    EXPECT_EQ(Store("ALTUL|99").Read(), std::nullopt);
    // The exact bytes matter here: CRLF line ends, two-space indents, no final line break, and
    // numbers padded with zeros, so inode 0x1A2B becomes "0000000000001A2B". Generation and birth
    // are left out because the pin has none.
    EXPECT_EQ(testing::ReadAll(dir_ / "Tallyvane" / "email-trust.json"),
              "{\r\n  \"version\": 2,\r\n  \"pins\": [\r\n    {\r\n      \"machine\": \"VM|3d12\",\r\n      \"owner\": "
              "\"1001\",\r\n      \"device\": \"0000000000000803\",\r\n      \"inode\": \"0000000000001A2B\",\r\n      "
              "\"pinned_at\": \"2026-12-01T09:05:00+02:00\"\r\n    }\r\n  ]\r\n}");
    EXPECT_EQ(testing::FileMode(dir_ / "Tallyvane" / "email-trust.json"), 0600u);
}

TEST_F(EmailTrustStoreTest, FilesOfAnotherFormHoldNoPinAndAreReplacedByTheNextWrite) {
    // In turn: another version, a root that is not an object, cut-off JSON, a pin lacking members,
    // and a device number wider than 64 bits.
    for (
        const std::string text :
        {R"({"version": 1, "pins": []})", "[]", "{", R"({"version": 2, "pins": [{"owner": "1"}]})",
         R"({"version": 2, "pins": [{"machine": "VM|3d12", "owner": "1", "device": "1FFFFFFFFFFFFFFFF", "inode": "1"}]})"}) {
        // Overwrites the valid file that the previous round's Write left behind.
        WriteFile(text);
        EXPECT_EQ(Store().Read(), std::nullopt) << text;
        ASSERT_EQ(Store().Write(PinAt(1001, 5)), std::nullopt);
        EXPECT_EQ(Document()["version"], 2) << text;
        EXPECT_EQ(Document()["pins"].size(), 1u) << text;
    }
}

TEST_F(EmailTrustStoreTest, PinsReadLeniently) {
    // The first two entries are skipped without spoiling the file. The second has this computer's
    // key but an empty owner, so it must not hide the usable third one, whose padded, lower-case
    // numbers and unknown member are accepted.
    WriteFile(R"({"version": 2, "pins": [
        {"machine": "", "owner": "7", "device": "1", "inode": "1"},
        {"machine": "VM|3D12", "owner": "", "device": "1", "inode": "1"},
        {"machine": "vm|3d12", "owner": "1001", "device": " 803 ", "inode": "1a2b", "other": true}]})");
    const auto pin = Store().Read();
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->owner, 1001u);
    EXPECT_EQ(pin->folder, (EmailFolderIdentity{0x803, 0x1A2B}));
    // A pin without a date counts as the oldest possible.
    EXPECT_EQ(pin->pinned_at, OffsetDateTime::Earliest());
}

TEST_F(EmailTrustStoreTest, TheGenerationAndBirthOfTheFolderAreKeptWhenKnown) {
    EmailTrustPin pin = PinAt(1001, 5);
    pin.folder.generation = 0x3A2F11C0;
    pin.folder.birth = 1797679520002517419;
    ASSERT_EQ(Store().Write(pin), std::nullopt);
    EXPECT_EQ(Store().Read(), pin);
    EXPECT_EQ(Document()["pins"][0]["generation"], "3A2F11C0");
    EXPECT_EQ(Document()["pins"][0]["birth"], "1797679520002517419");

    // A pin of an earlier version has neither: it reads, and names no generation or birth.
    WriteFile(R"({"version": 2, "pins": [{"machine": "VM|3d12", "owner": "1001", "device": "803", "inode": "1a2b"}]})");
    const auto older = Store().Read();
    ASSERT_TRUE(older);
    EXPECT_EQ(older->folder, (EmailFolderIdentity{0x803, 0x1A2B}));
    // A generation or birth that one side lacks does not rule out a match. Where both sides know
    // it, it must agree: below, birth 1 against the pin's birth fails although device, inode and
    // generation are equal.
    EXPECT_TRUE(EmailFolderIdentity({0x803, 0x1A2B, 0x3A2F11C0, 1}).CouldBe(older->folder));
    EXPECT_FALSE(EmailFolderIdentity({0x803, 0x1A2B, 0x3A2F11C0, 1}).CouldBe(pin.folder));
    EXPECT_FALSE(EmailFolderIdentity({0x803, 0x1A2C}).CouldBe(older->folder));

    WriteFile(R"({"version": 2, "pins": [{"machine": "VM|3d12", "owner": "1001", "device": "803", "inode": "1a2b",
                  "generation": "1FFFFFFFF"}]})");
    EXPECT_EQ(Store().Read(), std::nullopt);  // more than 32 bits: the file does not read
}

TEST_F(EmailTrustStoreTest, ThisComputersPinAndTheNewestOthersAreKept) {
    // Fills the store to its limit with PC100 to PC163, each a minute newer than the one before.
    // Three-digit numbers keep text order and age order the same.
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(Store("PC" + std::to_string(100 + i)).Write(PinAt(1001, i)), std::nullopt);
    }
    // The 65th pin pushes one out. ZZ stays despite its age because it belongs to the writing
    // computer, so the oldest of the others, PC100, goes.
    ASSERT_EQ(Store("ZZ").Write(PinAt(1001, 0)), std::nullopt);  // older than all but PC100's
    const auto pins = Document()["pins"];
    ASSERT_EQ(pins.size(), 64u);
    EXPECT_EQ(pins[0]["machine"], "PC101");
    EXPECT_EQ(pins[63]["machine"], "ZZ");
    EXPECT_EQ(Store("PC100").Read(), std::nullopt);
}

TEST_F(EmailTrustStoreTest, AnUnwritableFileIsReportedWithItsPath) {
    // Called for the parent folder it creates; the file itself is removed again at once.
    WriteFile("");
    fs::remove(dir_ / "Tallyvane" / "email-trust.json");
    fs::create_directory(dir_ / "Tallyvane" / "email-trust.json");  // a folder stands where the file should
    const auto error = Store().Write(PinAt(1001, 5));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->starts_with("Răspunsul nu a putut fi salvat (" +
                                   (dir_ / "Tallyvane" / "email-trust.json").string() + "): "))
        << *error;
}

}  // namespace
}  // namespace tallyvane::email
