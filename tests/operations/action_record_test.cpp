// The action record's line format: what one line holds byte for byte, the month file's
// name, masked secrets, reading lines back (a line cut short is skipped) and the filter.

#include "operations/action_record.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

// Fills a std::tm the way it counts: years from 1900 and months from 0, so LocalTime(2026, 12, 16,
// ...) sets tm_year 126 and tm_mon 11; the weekday, day of year and daylight flag stay zero.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  return local;
}

// Every entry built here has front end velkarnctl and outcome done, so entries differ only in
// time, zone, action and reason, and the reason is empty unless given.
ActionEntry Entry(std::string time, std::string zone, std::string action, std::string reason = "") {
  return {std::move(time), "velkarnctl", std::move(zone), std::move(action), "done", std::move(reason)};
}

// The record time has zero-padded fields and a T between date and time, while the file name takes
// only year and month, so 2026-12-16 09:05:07 goes to velkarn-2026-12.log; the rows cover a year
// change and the last second of February.
TEST(ActionRecord, TimeAndMonthFileName) {
  const struct {
    std::tm local;
    const char* time;
    const char* file;
  } cases[] = {
      {LocalTime(2026, 12, 16, 9, 5, 7), "2026-12-16T09:05:07", "velkarn-2026-12.log"},
      {LocalTime(2027, 1, 1, 0, 0, 0), "2027-01-01T00:00:00", "velkarn-2027-01.log"},
      {LocalTime(2026, 2, 28, 23, 59, 59), "2026-02-28T23:59:59", "velkarn-2026-02.log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(RecordTime(c.local), c.time);
    EXPECT_EQ(ActionRecordFileName(c.local), c.file);
  }
}

TEST(ActionRecord, TheWordsOfTheFile) {
  EXPECT_EQ(ActionWord(RecordedActionKind::Start), "start");
  EXPECT_EQ(ActionWord(RecordedActionKind::GiveUp), "give-up");
  EXPECT_EQ(ActionWord(RecordedActionKind::DeployDatabase), "deploy-db");
  EXPECT_EQ(ActionWord(RecordedActionKind::PatchBuild), "patch-build");
  EXPECT_EQ(ActionWord(RecordedActionKind::MySqlStop), "mysql-stop");
  EXPECT_EQ(OutcomeWord(OperationOutcome::Done), "done");
  EXPECT_EQ(OutcomeWord(OperationOutcome::Refused), "refused");
  EXPECT_EQ(OutcomeWord(OperationOutcome::Failed), "failed");
}

TEST(ActionRecord, OneLineHoldsTheFieldsInOrderWithEveryControlCharacterEscaped) {
  const struct {
    std::string reason;
    const char* written;
  } cases[] = {
      {"", R"("reason":"")"},
      {"say \"no\"", R"("reason":"say \"no\"")"},
      {"D:\\VARazore\\GameServer", R"("reason":"D:\\VARazore\\GameServer")"},
      {"first\r\nsecond\ttab", R"("reason":"first\r\nsecond\ttab")"},
      {std::string("bell\x07zero", 9) + std::string(1, '\0'), R"("reason":"bell\u0007zero\u0000")"},
      // UTF-8 stays as it is; a byte that is no UTF-8 becomes U+FFFD.
      {"\xE6\x8B\x92\xE7\xBB\x9D", "\"reason\":\"\xE6\x8B\x92\xE7\xBB\x9D\""},
      {"bad\xFF", "\"reason\":\"bad\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    const std::string line = ActionLine({"2026-12-16T09:05:07", "console", "3", "deploy-db", "failed", c.reason});
    EXPECT_EQ(line, std::string(R"({"time":"2026-12-16T09:05:07","frontEnd":"console","zone":"3",)") +
                        R"("action":"deploy-db","outcome":"failed",)" + c.written + "}\n");
    // Finding the first newline at the last index shows the escapes left no raw line break inside
    // the object.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line break, at the end";
    const std::vector<ActionEntry> back = ParseActionLines(line);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(ActionLine(back[0]), line) << "read back, it gives the same line";
  }
}

// Each listed secret is replaced by *** wherever it occurs, and apart from the list any http or
// https address has its query or fragment and its user:password part masked while scheme, host,
// port and path stay. An empty secret masks nothing, and the masked part ends where the address
// ends, so the following space, bracket or non-ASCII text is kept.
TEST(ActionRecord, SecretsAndTheQueriesOfAddressesAreMasked) {
  const struct {
    const char* reason;
    std::vector<std::string> secrets;
    const char* masked;
  } cases[] = {
      {"access denied for test:vjrx2 at vjrx2", {"vjrx2"}, "access denied for test:*** at ***"},
      {"no secret here", {""}, "no secret here"},
      {"download failed: http://pkg.example/a.zip?token=abc123&x=1 (404)", {},
       "download failed: http://pkg.example/a.zip?*** (404)"},
      {"https://user:pw@host.example:8443/path", {}, "https://***@host.example:8443/path"},
      {"\xE5\x9C\xB0\xE5\x9D\x80http://h/p?k=v\xEF\xBC\x8C", {},
       "\xE5\x9C\xB0\xE5\x9D\x80http://h/p?***\xEF\xBC\x8C"},
      {"http://h/p#frag and http://h2/?q", {}, "http://h/p#*** and http://h2/?***"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(MaskSecrets(c.reason, c.secrets), c.masked);
  }
}

// A reason holding quotes, backslashes, CRLF and multi-byte UTF-8 comes back from ParseActionLines
// equal to the entry that was written.
TEST(ActionRecord, ATextReadBackIsTheTextWritten) {
  const ActionEntry entry{"2026-12-16T09:05:07", "service", "12", "restore", "refused",
                          "say \"no\" at D:\\x\r\n\xE6\x8B\x92\xE7\xBB\x9D"};
  EXPECT_EQ(ParseActionLines(ActionLine(entry)), std::vector<ActionEntry>{entry});
}

// ParseActionLines keeps only lines that end in a newline and parse as a JSON object with every
// field; non-JSON text, an object missing fields, an array, an empty line and a final line without
// its newline are all skipped, and the kept entries keep their order.
TEST(ActionRecord, ReadingSkipsLinesThatDontParseLackAFieldOrTheirLineEnd) {
  const std::string first = ActionLine(Entry("2026-12-16T09:00:00", "1", "start"));
  const std::string second = ActionLine(Entry("2026-12-16T09:01:00", "2", "stop", "x"));
  const std::string cut = ActionLine(Entry("2026-12-16T09:02:00", "3", "backup"));
  const std::string bytes = first + "not json\n" + R"({"time":"2026-12-16T09:00:30","zone":"1"})" + "\n" +
                            "[1,2]\n\n" + second + cut.substr(0, cut.size() - 1);
  EXPECT_EQ(ParseActionLines(bytes), (std::vector<ActionEntry>{Entry("2026-12-16T09:00:00", "1", "start"),
                                                               Entry("2026-12-16T09:01:00", "2", "stop", "x")}));
  // Thirty bytes end in the middle of the object, and with no newline nothing is returned.
  EXPECT_TRUE(ParseActionLines(cut.substr(0, 30)).empty());
}

// FilterActions keeps entries whose zone equals the filter's zone, all of them when it is empty,
// and whose time is on or after the since date, then lists them newest first. Entries with equal
// times come out in reverse of their input order, which is why restore precedes backup and deploy.
TEST(ActionRecord, TheFilterKeepsOneZoneFromADayOnNewestFirst) {
  const std::vector<ActionEntry> entries = {
      Entry("2026-11-30T23:59:59", "1", "start"), Entry("2026-12-01T00:00:00", "1", "stop"),
      Entry("2026-12-02T08:00:00", "2", "deploy"), Entry("2026-12-02T08:00:00", "1", "backup"),
      Entry("2026-12-02T08:00:00", "1", "restore"), Entry("2026-12-01T12:00:00", "", "install")};
  const struct {
    ActionFilter filter;
    std::vector<std::string> actions;
  } cases[] = {
      {{}, {"restore", "backup", "deploy", "install", "stop", "start"}},
      {{"1", ""}, {"restore", "backup", "stop", "start"}},
      {{"1", "2026-12-01"}, {"restore", "backup", "stop"}},
      {{"", "2026-12-02"}, {"restore", "backup", "deploy"}},
      {{"9", ""}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter.zone + "|" + c.filter.since);
    std::vector<std::string> actions;
    for (const ActionEntry& entry : FilterActions(entries, c.filter)) actions.push_back(entry.action);
    EXPECT_EQ(actions, c.actions);
  }
}

// IsRecordDate rejects an empty text, a missing day, month 13, day 00, slashes, a letter in the
// day and an extra digit. MonthFileMayHold accepts a file of the same or a later month than the
// date and refuses an earlier month, and an empty date matches any file.
TEST(ActionRecord, DatesAndTheMonthFilesThatMayHoldThem) {
  for (const char* date : {"2026-12-16", "2027-01-01", "1999-09-30"}) EXPECT_TRUE(IsRecordDate(date)) << date;
  for (const char* date : {"", "2026-12", "2026-13-01", "2026-12-00", "2026/12/16", "2026-12-1a", "2026-12-160"}) {
    EXPECT_FALSE(IsRecordDate(date)) << date;
  }
  EXPECT_TRUE(MonthFileMayHold("velkarn-2026-12.log", "2026-12-16"));
  EXPECT_TRUE(MonthFileMayHold("velkarn-2027-01.log", "2026-12-16"));
  EXPECT_FALSE(MonthFileMayHold("velkarn-2026-11.log", "2026-12-01"));
  EXPECT_TRUE(MonthFileMayHold("velkarn-2026-11.log", ""));
}

}  // namespace
}  // namespace velkarn
