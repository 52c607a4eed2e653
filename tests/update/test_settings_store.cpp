/*
 * Tests how the update record is kept in the platform settings store through QSettings. The record
 * is written as one tagged string, escaped so that no field text reads back as another element,
 * and loadStoredRecord reads it only when it is at most 1,024 bytes; missing elements are reported
 * one by one and leave their fields as they were. prepareUpdateRecord is the start-up path: it
 * creates the record with defaults on first run, counts each start, sets today and chooses the
 * update server. Assertions read the update state and log of the UpdateTest fixture.
 */
#include <QSettings>
#include <QString>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

#include "core/report.h"
#include "tests/update/update_test_support.h"
#include "update/manifest.h"
#include "update/settings_store.h"
#include "update/update_state.h"

namespace zellmar::testing {
namespace {

// Stored form after the first start: the default values with the run counter already at 2.
const std::string kFirstRunRecord =
    "<r_c_fund>0.00</r_c_fund><r_timess>2</r_timess><r_ver>1.20</r_ver>"
    "<r_message>HELLO!</r_message><r_md5_crc_size>null</r_md5_crc_size>"
    "<r_lastupdate>20080101</r_lastupdate>";

// Compares all six fields, so EXPECT_TRUE can check whole records.
bool operator==(const UpdateRecord& a, const UpdateRecord& b) {
    return a.bounty == b.bounty && a.runCounter == b.runCounter &&
           a.latestVersion == b.latestVersion && a.message == b.message &&
           a.latestBuild == b.latestBuild && a.lastCheckDate == b.lastCheckDate;
}

class SettingsStore : public UpdateTest {
  protected:
    // A process start as far as the record goes: memory zeroed, then the start-up steps.
    void startProgram() {
        update.reset();
        prepareUpdateRecord(update);
    }
};

TEST_F(SettingsStore, FirstRunStoresTheDefaultsAndEachStartCounts) {
    startProgram();
    // The first start writes one log line, stores the defaults in a settings file and counts
    // itself, leaving the counter at 2.
    EXPECT_EQ(log(), "make_kv58_key:第一次运行\r\n");
    EXPECT_EQ(storedRecordBytes(), kFirstRunRecord);
    EXPECT_TRUE(fileExists(settingsFilePath()));
    EXPECT_EQ(update.updateRecord().runCounter, 2);

    clearLog();
    // A later start reads the record, adds one to the counter and writes it back without logging.
    startProgram();
    EXPECT_EQ(log(), "");
    EXPECT_EQ(update.updateRecord().runCounter, 3);
    EXPECT_NE(storedRecordBytes().find("<r_timess>3</r_timess>"), std::string::npos);
}

TEST_F(SettingsStore, TodayIsTheLocalDateAsEightDigits) {
    startProgram();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char expected[16];
    // The expected value is the local date as year, month and day digits, which update.today()
    // must hold after start-up.
    std::strftime(expected, sizeof expected, "%Y%m%d", &local);
    EXPECT_EQ(update.today(), expected);
}

TEST_F(SettingsStore, RecordRoundTripsByteForByte) {
    // The message mixes quotes, =, ;, a backslash, brackets, a newline and an @ByteArray( prefix;
    // none of them is escaped, so the stored bytes are the plain concatenation of tagged fields.
    const UpdateRecord record{"1,234.50",
                              77,
                              "2.0 beta",
                              "新版本 \"quoted\" = ; \\ [x]\n@ByteArray(",
                              "0123456789ABCDEF0123456789ABCDEF_1A2B_400K_409600B",
                              "20991231"};
    update.setUpdateRecord(record);
    ASSERT_TRUE(storeRecord(update));
    EXPECT_EQ(storedRecordBytes(), formatStoredRecord(record));
    EXPECT_EQ(storedRecordBytes(),
              "<r_c_fund>1,234.50</r_c_fund><r_timess>77</r_timess><r_ver>2.0 beta</r_ver>"
              "<r_message>新版本 \"quoted\" = ; \\ [x]\n@ByteArray(</r_message>"
              "<r_md5_crc_size>0123456789ABCDEF0123456789ABCDEF_1A2B_400K_409600B"
              "</r_md5_crc_size><r_lastupdate>20991231</r_lastupdate>");

    // Loading after reset must rebuild an equal record without a single missing-element line.
    update.reset();
    ASSERT_TRUE(loadStoredRecord(update));
    EXPECT_TRUE(update.updateRecord() == record);
    EXPECT_EQ(log(), "");
}

// A server's text can hold tags of the record itself; it is stored so that it
// reads back as itself and nothing else.
TEST_F(SettingsStore, NoTextReadsBackAsAnotherField) {
    startProgram();
    update.setToday("20240615");
    // The bounty and message hold record tags and entity-like text of their own.
    ASSERT_TRUE(takeManifest(update,
                             "<KOTA_UPDATA><ver>1.22</ver><c_fund><r_lastupdate>9</r_lastupdate>"
                             "</c_fund><md5_crc_size>null</md5_crc_size>"
                             "<message></r_message><r_ver>0</r_ver>&lt;&amp;</message>"));
    const UpdateRecord taken = update.updateRecord();
    // Entity text from the server is kept literally, not turned back into characters.
    EXPECT_EQ(taken.message, "</r_message><r_ver>0</r_ver>&lt;&amp;");
    // Cut where its stored form fills the bounty's 32 bytes.
    EXPECT_EQ(taken.bounty, "<r_lastupdate>9</r_last");

    // A second start reloads the record from the store, so these fields prove the tag text did not
    // spill into other elements.
    startProgram();
    const UpdateRecord read = update.updateRecord();
    EXPECT_EQ(read.lastCheckDate, "20240615");
    EXPECT_EQ(read.bounty, taken.bounty);
    EXPECT_EQ(read.message, taken.message);
    EXPECT_EQ(read.latestVersion, "1.22");

    // Fields full of tag characters still fit the 1,024 bytes that loading takes.
    const UpdateRecord full{std::string(100, '<'), 1,
                            std::string(100, '&'), std::string(900, '>'),
                            std::string(100, '<'), std::string(100, '>')};
    update.setUpdateRecord(full);
    ASSERT_TRUE(storeRecord(update));
    EXPECT_LE(storedRecordBytes().size(), kStoredRecordLimit);
    clearLog();
    update.reset();
    ASSERT_TRUE(loadStoredRecord(update));
    EXPECT_EQ(log(), "");
    // Each '>' takes four stored bytes and each '&' five, so a field cut to fit holds a quarter or
    // a fifth of its capacity in characters.
    EXPECT_EQ(update.updateRecord().message, std::string(kMessageCapacity / 4, '>'));
    EXPECT_EQ(update.updateRecord().latestVersion, std::string(kVersionCapacity / 5, '&'));
}

TEST_F(SettingsStore, RecordsOfEarlierVersionsReadAsBefore) {
    // Stored raw, before texts were escaped.
    UpdateRecord record{"", 0, "", "", "", ""};
    // Older records kept & and < unescaped; they are still read back as the literal text between
    // the element tags.
    parseStoredRecord("<r_c_fund>1,000 & more</r_c_fund><r_timess>9</r_timess><r_ver>1.23</r_ver>"
                      "<r_message>a<b> & \"c\" >_<</r_message><r_md5_crc_size>null"
                      "</r_md5_crc_size><r_lastupdate>20240101</r_lastupdate>",
                      record);
    EXPECT_EQ(record.bounty, "1,000 & more");
    EXPECT_EQ(record.message, "a<b> & \"c\" >_<");
    EXPECT_EQ(record.runCounter, 9);
    EXPECT_EQ(record.lastCheckDate, "20240101");
}

struct MissingTag {
    const char* tag;
    std::string UpdateRecord::*field; // null for the counter
};

TEST_F(SettingsStore, EachMissingTagIsReportedAndKeepsItsField) {
    const MissingTag cases[] = {
        {"r_c_fund", &UpdateRecord::bounty},
        {"r_timess", nullptr},
        {"r_ver", &UpdateRecord::latestVersion},
        {"r_message", &UpdateRecord::message},
        {"r_md5_crc_size", &UpdateRecord::latestBuild},
        {"r_lastupdate", &UpdateRecord::lastCheckDate},
    };
    const UpdateRecord stored{"9.99", 41, "1.30", "stored", "BUILD", "20200202"};
    const UpdateRecord before{"b", 5, "v", "m", "x", "d"};
    for (const MissingTag& c : cases) {
        for (bool closing : {false, true}) {
            const std::string tag = std::string(closing ? "</" : "<") + c.tag + ">";
            std::string text = formatStoredRecord(stored);
            // Either the opening or the closing tag of one element is removed, and only that field
            // keeps its previous value.
            text.erase(text.find(tag), tag.size());
            storeRecordBytes(text);
            update.setUpdateRecord(before);
            clearLog();
            SCOPED_TRACE(tag);

            // Missing elements are logged, but loading still succeeds.
            EXPECT_TRUE(loadStoredRecord(update));
            EXPECT_EQ(log(), "_5_Reg_GET:goahead" + tag + "failed\r\n");
            UpdateRecord expected = stored;
            // The counter is an int, so it is restored by name rather than through the string
            // member pointer.
            if (c.field)
                expected.*c.field = before.*c.field;
            else
                expected.runCounter = before.runCounter;
            EXPECT_TRUE(update.updateRecord() == expected);
        }
    }
}

TEST_F(SettingsStore, ElementsAreFoundInAnyOrderAndTheCounterReadsLikePercentD) {
    struct Case {
        std::string text;
        int32_t counter;
    };
    // Leading spaces are skipped and trailing junk ignored, a sign is allowed, text with no number
    // leaves the previous 5, and a value beyond the int32 range gives INT32_MAX.
    const Case cases[] = {
        {"<r_timess> 42xyz</r_timess>", 42},
        {"<r_timess>-7</r_timess>", -7},
        {"<r_timess>abc</r_timess>", 5},
        {"<r_timess></r_timess>", 5},
        {"<r_timess>99999999999</r_timess>", INT32_MAX},
    };
    for (const Case& c : cases) {
        UpdateRecord record{"", 5, "", "", "", ""};
        // Elements come in a shuffled order after leading junk, and each is still found.
        parseStoredRecord("junk<r_lastupdate>20240101</r_lastupdate><r_ver>1.22</r_ver>" + c.text +
                              "<r_c_fund>1</r_c_fund><r_message>m</r_message>"
                              "<r_md5_crc_size>B</r_md5_crc_size>",
                          record);
        EXPECT_EQ(record.runCounter, c.counter) << c.text;
        EXPECT_EQ(record.latestVersion, "1.22");
        EXPECT_EQ(record.lastCheckDate, "20240101");
    }
}

TEST_F(SettingsStore, ReadingFailsWithoutARecordOrWithMoreThan1024Bytes) {
    struct Case {
        bool store;
        size_t size;
        const char* line;
    };
    const Case cases[] = {
        {false, 0, "_5_Reg_GET:打开键失败\r\n"},
        {true, 1025, "_5_Reg_GET:读取注册表失败\r\n"},
        {true, 1024, "_5_Reg_GET:goahead<r_c_fund>failed\r\n"},
    };
    for (const Case& c : cases) {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganisation,
                    kSettingsApplication);
        // Clearing the settings makes the first case find no record at all.
        s.clear();
        s.sync();
        // A record whose message fills it up to the size wanted.
        std::string text = formatStoredRecord(defaultUpdateRecord());
        // Dropping the bounty element keeps bounty at "keep" in every case, and a successful load
        // is the one that logs its absence.
        text.erase(0, text.find("<r_timess>")); // no bounty element
        if (c.store) {
            // Padding the message with 'm' makes the whole text exactly c.size bytes; at 1025 the
            // read is refused and the message stays "keep", at 1024 it loads.
            text.insert(text.find("</r_message>"), c.size - text.size(), 'm');
            storeRecordBytes(text);
        }
        const UpdateRecord before{"keep", 3, "keep", "keep", "keep", "keep"};
        update.setUpdateRecord(before);
        clearLog();
        // Only the 1,024-byte record loads; a missing record and a 1,025-byte one both return
        // false.
        EXPECT_EQ(loadStoredRecord(update), c.size == 1024) << c.size;
        EXPECT_EQ(log().substr(0, std::string(c.line).size()), c.line);
        EXPECT_EQ(update.updateRecord().bounty, "keep");
        EXPECT_EQ(update.updateRecord().message == "keep", c.size != 1024);
    }
}

TEST_F(SettingsStore, UnwritableSettingsAreReportedAndTheProgramGoesOnInMemory) {
    // The settings directory would have to be made inside a regular file.
    const std::string blocker = scratch() + "/not-a-directory";
    // A regular file in the path makes creating the settings directory fail.
    writeFile(blocker, "x");
    const QString home = QString::fromLocal8Bit(std::getenv("XDG_CONFIG_HOME"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(blocker + "/config"));
    startProgram();
    // The path is restored right after start-up so later tests use the normal location.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home);

    // Every store and read attempt logs its failure in turn, and start-up still runs to its end.
    EXPECT_EQ(log(), "make_kv58_key:第一次运行\r\n"
                     "make_kv58_key:创建键失败\r\n"
                     "_5_Reg_PUT:打开键失败\r\n"
                     "_5_Reg_GET:打开键失败\r\n"
                     "_5_Reg_PUT:打开键失败\r\n");
    // Memory holds the defaults counted once, as after a normal first start.
    UpdateRecord expected = defaultUpdateRecord();
    expected.runCounter = 2;
    EXPECT_TRUE(update.updateRecord() == expected);
}

TEST_F(SettingsStore, UpdateServerComesFromEnvironmentThenSettingsThenLoopback) {
    struct Case {
        const char* environment; // null: unset
        const char* setting;     // null: absent
        const char* expected;
    };
    // A non-empty environment value wins over the setting, an empty one is ignored, a trailing
    // slash is dropped from the setting, and with neither the loopback default is used.
    const Case cases[] = {
        {"http://env.example:1", "http://setting.example:2", "http://env.example:1"},
        {nullptr, "http://setting.example:2/", "http://setting.example:2"},
        {"", "http://setting.example:2", "http://setting.example:2"},
        {nullptr, nullptr, "http://127.0.0.1:8642"},
    };
    for (const Case& c : cases) {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganisation,
                    kSettingsApplication);
        if (c.setting)
            s.setValue(kServerKey, c.setting);
        else
            s.remove(kServerKey);
        s.sync();
        if (c.environment)
            ::setenv(kServerEnvironment, c.environment, 1);
        else
            ::unsetenv(kServerEnvironment);
        // The server is chosen during prepareUpdateRecord, so the state is reset and started again
        // for each case.
        update.reset();
        prepareUpdateRecord(update);
        EXPECT_EQ(update.updateServer(), c.expected);
    }
    ::unsetenv(kServerEnvironment);
}

} // namespace
} // namespace zellmar::testing
