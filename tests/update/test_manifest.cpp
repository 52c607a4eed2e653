/*
 * Tests manifest parsing and its helpers. goahead scans raw bytes for a whole tag, decodeUtf8OrGbk
 * passes valid UTF-8 through and converts anything else as GBK, and takeManifest pulls the
 * version, bounty, build and message elements out of a downloaded text into the UpdateState held
 * by the UpdateTest fixture. The manifest tests check three outcomes together: the record fields,
 * the lines written to the log, and the bytes persisted to the settings store, which stay empty
 * whenever the text is rejected.
 */
#include <gtest/gtest.h>
#include <string>

#include "core/report.h"
#include "tests/update/update_test_support.h"
#include "update/manifest.h"
#include "update/settings_store.h"
#include "update/tags.h"
#include "update/text_encoding.h"
#include "update/update_state.h"

namespace zellmar::testing {
namespace {

TEST(Goahead, FindsTheFirstWholeTagAndMovesTheCursorOntoIt) {
    const std::string data = "ab<v><v>x</v";
    const char* end = data.data() + data.size();
    const char* cursor = data.data();
    // goahead moves the cursor to the tag's first byte and returns the byte just past it: the
    // first "<v>" starts at offset 2 and ends before offset 5.
    const char* after = goahead(cursor, "<v>", end);
    EXPECT_EQ(cursor - data.data(), 2);
    EXPECT_EQ(after - data.data(), 5);

    // A tag cut off by the end of the data is no match, and the cursor stays.
    cursor = data.data() + 9;
    // From offset 9 only the three bytes "</v" remain, one short of the four-byte tag.
    EXPECT_EQ(goahead(cursor, "</v>", end), nullptr);
    EXPECT_EQ(cursor - data.data(), 9);
}

TEST(TextEncoding, Utf8StaysAndGbkIsConverted) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain ascii", "plain ascii"},
        {"升级测试", "升级测试"},
        {"\xC9\xFD\xBC\xB6\xB2\xE2\xCA\xD4", "升级测试"}, // GBK
        {"ok\xC4\xE3\xBA\xC3!", "ok你好!"},               // GBK
        {"\xC4\xE3\xFF", "你\xEF\xBF\xBD"},               // 0xFF is neither
        {"\xC4", "\xEF\xBF\xBD"},                         // cut-off GBK character
    };
    // Bytes that are neither valid UTF-8 nor GBK, including a lead byte with no second byte, are
    // replaced by the sequence shown rather than dropped.
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8OrGbk(c.in), c.out) << c.in;

    // Overlong forms and surrogates are not UTF-8.
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));
    EXPECT_TRUE(isValidUtf8("\xF0\x9F\x98\x80"));
}

class Manifest : public UpdateTest {
  protected:
    // The initializer order is bounty, run counter, version, message, build, last check date; a
    // fixed today keeps lastCheckDate expectations independent of the clock.
    Manifest() {
        update.setToday("20240615");
        update.setUpdateRecord({"0.00", 3, "1.20", "HELLO!", "null", "20080101"});
    }
};

TEST_F(Manifest, ElementsParseInAnyOrderWithTextBeforeTheMarker) {
    const std::string manifests[] = {
        "<KOTA_UPDATA><ver>1.23</ver><c_fund>88.00</c_fund><md5_crc_size>B1</md5_crc_size>"
        "<message>新年好</message></KOTA_UPDATA>",
        "preamble <x>\r\n<KOTA_UPDATA>\r\n<message>新年好</message><md5_crc_size>B1"
        "</md5_crc_size>\r\n<c_fund>88.00</c_fund><ver>1.23</ver>",
        // The elements may even come before the marker.
        "<c_fund>88.00</c_fund><ver>1.23</ver><KOTA_UPDATA><message>新年好</message>"
        "<md5_crc_size>B1</md5_crc_size>",
        // GBK, as the first servers wrote it.
        "<KOTA_UPDATA><ver>1.23</ver><c_fund>88.00</c_fund><md5_crc_size>B1</md5_crc_size>"
        "<message>\xD0\xC2\xC4\xEA\xBA\xC3</message>",
    };
    for (const std::string& text : manifests) {
        // Reset before each text so a value left by the previous manifest cannot satisfy the
        // expectations.
        update.setUpdateRecord({"0.00", 3, "1.20", "HELLO!", "null", "20080101"});
        clearLog();
        takeManifest(update, text);
        const UpdateRecord r = update.updateRecord();
        EXPECT_EQ(r.latestVersion, "1.23");
        EXPECT_EQ(r.bounty, "88.00");
        EXPECT_EQ(r.latestBuild, "B1");
        EXPECT_EQ(r.message, "新年好");
        // A successful take stamps today as the last check and leaves the run counter alone.
        EXPECT_EQ(r.lastCheckDate, "20240615");
        EXPECT_EQ(r.runCounter, 3);
        EXPECT_EQ(log(), "挑战赏金:88.00￥\r\n提示消息:新年好\r\n");
        // The accepted values are also persisted, in exactly the form formatStoredRecord produces.
        EXPECT_EQ(storedRecordBytes(), formatStoredRecord(r));
    }
}

TEST_F(Manifest, WithoutTheMarkerNothingChanges) {
    // The marker here differs by one letter, so the text has no marker at all; the elements are
    // ignored, the format error is logged, and nothing is stored.
    takeManifest(update, "<ver>1.23</ver><c_fund>88.00</c_fund><md5_crc_size>B1</md5_crc_size>"
                         "<message>m</message><KOTA_UPDATE>");
    EXPECT_EQ(log(), "内部错误，下载到的更新数据格式错误,请使用内部命令'net updata'重新读取\r\n");
    EXPECT_EQ(update.updateRecord().latestVersion, "1.20");
    EXPECT_EQ(update.updateRecord().lastCheckDate, "20080101");
    EXPECT_EQ(storedRecordBytes(), "");
}

TEST_F(Manifest, EachMissingTagIsReportedAndTheOtherElementsTaken) {
    struct Case {
        const char* tag;
        std::string UpdateRecord::*field;
    };
    const Case cases[] = {
        {"ver", &UpdateRecord::latestVersion},
        {"c_fund", &UpdateRecord::bounty},
        {"md5_crc_size", &UpdateRecord::latestBuild},
        {"message", &UpdateRecord::message},
    };
    const std::string full = "<KOTA_UPDATA><ver>1.22</ver><c_fund>5.00</c_fund>"
                             "<md5_crc_size>B2</md5_crc_size><message>news</message>";
    const UpdateRecord before{"0.00", 3, "1.20", "HELLO!", "null", "20080101"};
    // Without its opening tag (a closing one left alone) or without both.
    for (const Case& c : cases) {
        for (bool both : {false, true}) {
            const std::string tag = std::string("<") + c.tag + ">";
            std::string text = full;
            // Removes only the opening tag; the closing one stays as an orphan that does not make
            // the text fail.
            text.erase(text.find(tag), tag.size());
            // A closing tag is one byte longer than the opening tag because of its slash, hence
            // tag.size() + 1.
            if (both) text.erase(text.find("</" + std::string(c.tag) + ">"), tag.size() + 1);
            update.setUpdateRecord(before);
            clearLog();
            SCOPED_TRACE(text);

            // A missing element is reported but does not reject the manifest, so takeManifest
            // still returns true.
            EXPECT_TRUE(takeManifest(update, text));
            UpdateRecord expected{"5.00", 3, "1.22", "news", "B2", "20240615"};
            // The member pointer puts back just the one field that should keep its earlier value.
            expected.*c.field = before.*c.field;
            const UpdateRecord r = update.updateRecord();
            EXPECT_EQ(r.latestVersion, expected.latestVersion);
            EXPECT_EQ(r.bounty, expected.bounty);
            EXPECT_EQ(r.latestBuild, expected.latestBuild);
            EXPECT_EQ(r.message, expected.message);
            EXPECT_EQ(r.lastCheckDate, "20240615");
            // The goahead failure line comes first, then the bounty and message lines, which show
            // the values actually held after the take.
            EXPECT_EQ(log(), "_5_UPDATA:goahead" + tag + "failed\r\n" +
                                 format("挑战赏金:%s￥\r\n提示消息:%s\r\n", expected.bounty.c_str(),
                                        expected.message.c_str()));
        }
    }
}

TEST_F(Manifest, ATextThatIsNotAManifestChangesNothing) {
    const std::string kFormatError =
        "内部错误，下载到的更新数据格式错误,请使用内部命令'net updata'重新读取\r\n";
    struct Case {
        std::string text;
        std::string reason; // the line before the format error
    };
    // Cases: elements with no closing tag, a repeated element, a second closing tag, a repeated
    // marker, and an element nested inside message; each rejects the whole text.
    const Case cases[] = {
        {"<KOTA_UPDATA><ver>1.23</ver><c_fund>88.00", "_5_UPDATA:goahead</c_fund>failed\r\n"},
        {"<KOTA_UPDATA><message>a</message><ver>1.23", "_5_UPDATA:goahead</ver>failed\r\n"},
        {"<KOTA_UPDATA><ver>1.22</ver><ver>1.23</ver>", "_5_UPDATA:<ver>重复出现\r\n"},
        {"<KOTA_UPDATA><c_fund>1</c_fund></c_fund>", "_5_UPDATA:<c_fund>重复出现\r\n"},
        {"<KOTA_UPDATA><ver>1.22</ver><KOTA_UPDATA>", "_5_UPDATA:<KOTA_UPDATA>重复出现\r\n"},
        {"<KOTA_UPDATA><message>hi <ver>1.23</ver></message>",
         "_5_UPDATA:<ver>在<message>之内\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        clearLog();
        // Rejection returns false and leaves version, bounty and last check date as they were,
        // with nothing written to the store.
        EXPECT_FALSE(takeManifest(update, c.text));
        EXPECT_EQ(log(), c.reason + kFormatError);
        EXPECT_EQ(update.updateRecord().latestVersion, "1.20");
        EXPECT_EQ(update.updateRecord().bounty, "0.00");
        EXPECT_EQ(update.updateRecord().lastCheckDate, "20080101");
        EXPECT_EQ(storedRecordBytes(), "");
    }
}

TEST_F(Manifest, OversizedValuesAreCutSoTheStoredRecordStaysReadable) {
    const std::string longMessage(4000, 'm');
    // Every value is longer than its field: the three short fields are cut to their capacities,
    // and the message is 599 single-byte letters followed by multibyte characters and more text.
    takeManifest(update, "<KOTA_UPDATA><ver>" + std::string(100, '9') + "</ver><c_fund>" +
                             std::string(100, '8') + "</c_fund><md5_crc_size>" +
                             std::string(300, 'B') + "</md5_crc_size><message>" +
                             std::string(599, 'x') + "长长" + longMessage + "</message>");
    const UpdateRecord r = update.updateRecord();
    EXPECT_EQ(r.latestVersion.size(), kVersionCapacity);
    EXPECT_EQ(r.bounty.size(), kBountyCapacity);
    EXPECT_EQ(r.latestBuild.size(), kBuildCapacity);
    // The cut falls before the Chinese character that would not fit whole.
    EXPECT_EQ(r.message, std::string(599, 'x'));
    // The cuts keep the persisted form within the size that loading accepts.
    EXPECT_LE(storedRecordBytes().size(), kStoredRecordLimit);

    // reset clears memory, so the values read afterwards can only come from the store, and the
    // empty log shows no element was missing.
    update.reset();
    clearLog();
    EXPECT_TRUE(loadStoredRecord(update));
    EXPECT_EQ(log(), "");
    EXPECT_EQ(update.updateRecord().message, std::string(599, 'x'));
}

} // namespace
} // namespace zellmar::testing
