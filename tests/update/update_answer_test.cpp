/*
 * Tests the text format of the update service's answer, line by line. ParseUpdateAnswer turns a
 * body into one of two results: a failure with a message for the operator, or an offer whose
 * metadata, signed bytes and signature text are kept apart. Any other body gives an empty result.
 * VersionQueryAddress builds the query the check sends, and UpdateCheckFailureText and
 * UpdateOfferText give the texts the operator reads for each outcome. Every body is built inside
 * the tests, so no service is contacted.
 */
#include "update/update_answer.h"

#include <gtest/gtest.h>

#include "update/update_check_status.h"

namespace velkarn {
namespace {

// The 64 hex digits decode to 32 bytes of 0xAA, which the sha256 checks read back. The 128-digit
// signature is only carried through as text here.
const std::string kDigestHex(64, 'a');
const std::string kSignatureHex(128, '5');

// A well-formed, unsigned offer with CRLF line ends. The version can be swapped so the version
// rules can be tested.
std::string OfferBody(const std::string& version = "2.1.0") {
  return "velkarn-update 1\r\nresult=ok\r\nversion=" + version +
         "\r\naddress=http://127.0.0.1:8080/Velkarn-2.1.0.exe\r\nsize=4096\r\nsha256=" + kDigestHex + "\r\n";
}

TEST(VersionQueryTest, SendsTheRunningVersionAndTheAllVersionsSwitch) {
  EXPECT_EQ(VersionQueryAddress("http://127.0.0.1:8080/update", "2.0.2"),
            "http://127.0.0.1:8080/update?version=2.0.2&all=1");
  // When the address already has a query, the added parameters follow an & instead of a ?.
  EXPECT_EQ(VersionQueryAddress("http://h/u?channel=main", "2.0.2"), "http://h/u?channel=main&version=2.0.2&all=1");
}

TEST(UpdateAnswerTest, ReadsASignedOfferAndWhatItsSignatureCovers) {
  const std::string body = OfferBody();
  const auto answer = ParseUpdateAnswer(body + "signature=" + kSignatureHex + "\r\n");
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->failure);
  EXPECT_EQ(answer->metadata.version, "2.1.0");
  EXPECT_EQ(answer->metadata.address, "http://127.0.0.1:8080/Velkarn-2.1.0.exe");
  EXPECT_EQ(answer->metadata.size, 4096u);
  EXPECT_EQ(answer->metadata.sha256[0], 0xAA);
  EXPECT_EQ(answer->metadata.sha256[31], 0xAA);
  // signedBytes is everything before the signature line, exactly as received, line ends included.
  EXPECT_EQ(answer->signedBytes, body);
  EXPECT_EQ(answer->signatureText, kSignatureHex);
}

// A missing signature line is not a parse error. The offer is still read, and only the empty
// signatureText marks it.
TEST(UpdateAnswerTest, AnOfferWithoutSignatureLineIsReadWithAnEmptySignature) {
  const auto answer = ParseUpdateAnswer(OfferBody());
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->signatureText, "");
  EXPECT_EQ(answer->signedBytes, OfferBody());
}

TEST(UpdateAnswerTest, AFailureCarriesTheServiceTextForTheOperator) {
  // These bodies use LF line ends alone. Tab and BEL become spaces, giving "a b c". The long case
  // comes back as 399 bytes: 1 x, 300 y and 98 of the 100 0xD3 bytes. Keeping 99 would split a
  // two-byte pair, so the cut steps back one byte.
  const struct {
    const char* name;
    std::string body;
    std::string message;
  } cases[] = {
      {"plain", "velkarn-update 1\nresult=error\nmessage=服务器维护中，请稍后再试\n", "服务器维护中，请稍后再试"},
      {"control characters blanked", "velkarn-update 1\nresult=error\nmessage=a\tb\x07" "c\n", "a b c"},
      {"no message", "velkarn-update 1\nresult=error\n", ""},
      {"cut at a character boundary", "velkarn-update 1\nresult=error\nmessage=x" + std::string(300, 'y') +
                                          std::string(100, '\xD3') + "\n",
       "x" + std::string(300, 'y') + std::string(98, '\xD3')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto answer = ParseUpdateAnswer(c.body);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->failure);
    EXPECT_EQ(answer->message, c.message);
  }
}

TEST(UpdateAnswerTest, RefusesWhatIsNotTheServiceAnswer) {
  const std::string signature = "signature=" + kSignatureHex + "\r\n";
  // Each body must give no answer at all, not a failure. The cases cover a repeated key and lines
  // after the signature. They cover versions of digits and dots only, non-http or blank addresses,
  // and sizes from 1 up to 1 GiB (1073741825 is one past it). They also cover a full-length digest
  // and the kMaxUpdateAnswerBytes cap on the whole body.
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"empty", ""},
      {"an error page", "<html><body>404 Not Found</body></html>"},
      {"another first line", "velkarn-update 2\r\nresult=ok\r\n"},
      {"no result", "velkarn-update 1\r\nversion=2.1.0\r\n"},
      {"unknown result", "velkarn-update 1\r\nresult=maybe\r\n"},
      {"line without =", OfferBody() + "garbage\r\n" + signature},
      {"key given twice", OfferBody() + "version=9.9.9\r\n" + signature},
      {"text after the signature", OfferBody() + signature + "version=9.9.9\r\n"},
      {"empty line after the signature", OfferBody() + signature + "\r\n"},
      {"version with letters", OfferBody("2.1.0b") + signature},
      {"version with a path", OfferBody("..\\..\\x") + signature},
      {"no address", "velkarn-update 1\nresult=ok\nversion=2.1.0\nsize=1\nsha256=" + kDigestHex + "\n" + signature},
      {"address of a file", "velkarn-update 1\nresult=ok\nversion=2.1.0\naddress=file:///C:/x.exe\nsize=1\nsha256=" +
                                kDigestHex + "\n" + signature},
      {"address with a blank", "velkarn-update 1\nresult=ok\nversion=2.1.0\naddress=http://h/a b\nsize=1\nsha256=" +
                                   kDigestHex + "\n" + signature},
      {"size zero", "velkarn-update 1\nresult=ok\nversion=2.1.0\naddress=http://h/a\nsize=0\nsha256=" + kDigestHex +
                        "\n" + signature},
      {"size beyond 1 GiB", "velkarn-update 1\nresult=ok\nversion=2.1.0\naddress=http://h/a\nsize=1073741825\nsha256=" +
                                kDigestHex + "\n" + signature},
      {"size not a number", "velkarn-update 1\nresult=ok\nversion=2.1.0\naddress=http://h/a\nsize=-5\nsha256=" +
                                kDigestHex + "\n" + signature},
      {"short digest", "velkarn-update 1\nresult=ok\nversion=2.1.0\naddress=http://h/a\nsize=5\nsha256=abc\n" +
                           signature},
      {"too long", OfferBody() + "notes=" + std::string(kMaxUpdateAnswerBytes, 'x') + "\r\n" + signature},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseUpdateAnswer(c.body));
  }
}

// kServiceFailure uses the service's own message when there is one and a fixed text otherwise.
// kUpToDate gives an empty text, meaning there is nothing to show.
TEST(UpdateCheckStatusTest, TellsTheOperatorWhyThereIsNoUpdate) {
  UpdateCheck check;
  check.status = UpdateCheckStatus::kServiceFailure;
  check.serviceMessage = "服务器维护中";
  EXPECT_EQ(UpdateCheckFailureText(check), "服务器维护中");
  check.serviceMessage.clear();
  EXPECT_EQ(UpdateCheckFailureText(check), "更新服务器未能回答版本查询。");
  check.status = UpdateCheckStatus::kNoPublicKey;
  check.metadata.version = "2.1.0";
  EXPECT_EQ(UpdateCheckFailureText(check),
            "发现新版本2.1.0，但未设置公钥（ManifestPublicKey），无法确认更新来源，不会更新。");
  check.status = UpdateCheckStatus::kUpToDate;
  EXPECT_EQ(UpdateCheckFailureText(check), "");
  EXPECT_EQ(UpdateOfferText("2.1.0"), "你的软件不是最新版本:2.1.0,是否打开官网更新");
}

}  // namespace
}  // namespace velkarn
