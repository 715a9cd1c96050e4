/*
 * Reads and writes the schedule lines of the settings, whose key is a positive id and whose value
 * is "restart" or "maintenance", then a timing, then named options. A timing is "daily HH:mm",
 * "weekly <days> HH:mm" or "every <N>h HH:mm"; weekdays are a bit mask with Sunday as bit 0.
 * ScheduleValue and ScheduleTimingWords write the forms the parsers read back, and the *Text
 * functions give the operator's wording. Parsing never throws: a bad line comes back with its
 * problem text and no schedule.
 */
#include "schedules/schedule.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "process/zone_supervision.h"
#include "util/text_rules.h"

namespace velkarn {
namespace {

constexpr std::array<std::string_view, 7> kWeekdayWords = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
constexpr std::array<std::string_view, 7> kWeekdayTexts = {"日", "一", "二", "三", "四", "五", "六"};
constexpr std::string_view kZonesWord = "zones=";
constexpr std::string_view kKeepWord = "keep=";

// The whole text must be read: "5x", " 5" and "+5" fail, while a leading minus parses and is left
// to callers' range checks.
std::optional<int> WholeNumber(std::string_view text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// Only spaces and tabs separate words; runs of them give no empty words.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// "HH:mm" or "H:mm" with 0-23 and 0-59.
bool ParseClock(std::string_view text, ScheduleTiming& timing) {
  const std::size_t colon = text.find(':');
  // The colon must be at index 1 or 2 with exactly two characters after it: "7:05" passes, "07:5"
  // and "007:05" fail, as does text with no colon.
  if (colon < 1 || colon > 2 || text.size() != colon + 3) return false;
  const std::optional<int> hour = WholeNumber(text.substr(0, colon));
  const std::optional<int> minute = WholeNumber(text.substr(colon + 1));
  if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) return false;
  timing.hour = *hour;
  timing.minute = *minute;
  return true;
}

std::string Clock(const ScheduleTiming& timing) {
  // Pads each part to two digits: 7 and 5 give "07:05".
  const auto two = [](int value) { return std::string(value < 10 ? "0" : "") + std::to_string(value); };
  return two(timing.hour) + ":" + two(timing.minute);
}

// Only ASCII letters are lowered, so multibyte text passes through unchanged.
std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

}  // namespace

std::optional<unsigned> ParseWeekdays(std::string_view text) {
  unsigned days = 0;
  // Reuses the comma splitter, so blanks and empty items are ignored: "Mon, thu" gives bits 1 and
  // 4. Any unknown word fails the whole list; a repeated day is harmless.
  for (const std::string& word : WatchedZonesFromText(AsciiLower(text))) {
    const auto found = std::find(kWeekdayWords.begin(), kWeekdayWords.end(), word);
    if (found == kWeekdayWords.end()) return std::nullopt;
    days |= 1u << (found - kWeekdayWords.begin());
  }
  if (days == 0) return std::nullopt;
  return days;
}

std::string WeekdaysWords(unsigned weekdays) {
  std::vector<std::string> words;
  // Monday first, as operators read a week.
  for (int day : {1, 2, 3, 4, 5, 6, 0}) {
    if (weekdays & (1u << day)) words.emplace_back(kWeekdayWords[day]);
  }
  return JoinTexts(words, ",");
}

std::optional<ScheduleTiming> ParseScheduleTiming(const std::vector<std::string_view>& words, std::string* problem) {
  ScheduleTiming timing;
  // Writes the problem only when a place for it is given; each failure returns nullopt.
  const auto fail = [problem](std::string text) {
    if (problem) *problem = std::move(text);
    return std::nullopt;
  };
  if (words.empty()) return fail("缺少执行时间（daily、weekly或every）");
  const std::string repeat = AsciiLower(words[0]);
  std::size_t clockAt = 1;
  if (repeat == "daily") {
    timing.repeat = ScheduleRepeat::Daily;
  } else if (repeat == "weekly") {
    timing.repeat = ScheduleRepeat::Weekly;
    const std::optional<unsigned> days = words.size() > 1 ? ParseWeekdays(words[1]) : std::nullopt;
    if (!days) return fail("每周执行需写明星期几，如 weekly mon,thu 05:30");
    timing.weekdays = *days;
    clockAt = 2;
  } else if (repeat == "every") {
    timing.repeat = ScheduleRepeat::EveryHours;
    std::string_view hours = words.size() > 1 ? words[1] : std::string_view();
    // One trailing "h" or "H" is allowed, so "6h" and "6" both give 6.
    if (hours.ends_with('h') || hours.ends_with('H')) hours.remove_suffix(1);
    const std::optional<int> every = WholeNumber(hours);
    if (!every || *every < 1 || *every > 24) return fail("间隔小时数须为1到24，如 every 6h 00:00");
    timing.everyHours = *every;
    clockAt = 2;
  } else {
    return fail("未知的执行时间“" + std::string(words[0]) + "”（应为daily、weekly或every）");
  }
  // Exactly one word, the clock, must follow the repeat and its argument; extra words fail.
  if (words.size() != clockAt + 1 || !ParseClock(words[clockAt], timing)) {
    return fail("执行时间须为HH:mm，如 04:00");
  }
  return timing;
}

std::string ScheduleTimingWords(const ScheduleTiming& timing) {
  switch (timing.repeat) {
    case ScheduleRepeat::Daily:
      return "daily " + Clock(timing);
    case ScheduleRepeat::Weekly:
      return "weekly " + WeekdaysWords(timing.weekdays) + " " + Clock(timing);
    case ScheduleRepeat::EveryHours:
      // Always writes the "h" suffix, which the parser accepts.
      return "every " + std::to_string(timing.everyHours) + "h " + Clock(timing);
  }
  return {};
}

ScheduleLine ParseScheduleLine(std::string_view key, std::string_view value) {
  ScheduleLine line{std::string(key), std::nullopt, {}};
  const std::optional<int> id = WholeNumber(key);
  // A key that isn't a positive whole number fails before the value is looked at.
  if (!id || *id < 1) {
    line.problem = "计划编号须为正整数";
    return line;
  }
  std::vector<std::string_view> words = Words(value);
  Schedule schedule;
  schedule.id = *id;
  const std::string kind = words.empty() ? std::string() : AsciiLower(words[0]);
  if (kind == "restart") {
    schedule.kind = ScheduleKind::RestartZones;
  } else if (kind == "maintenance") {
    schedule.kind = ScheduleKind::Maintenance;
  } else {
    line.problem = "未知的计划类型（应为restart或maintenance）";
    return line;
  }
  // Words is not empty here, since its first word matched a kind.
  words.erase(words.begin());
  // The named options close the line; what stands before them is the timing.
  while (!words.empty() && words.back().find('=') != std::string_view::npos) {
    const std::string_view option = words.back();
    words.pop_back();
    const std::string lower = AsciiLower(option);
    if (lower.starts_with(kZonesWord) && schedule.kind == ScheduleKind::RestartZones) {
      const std::string zones(option.substr(kZonesWord.size()));
      // "zones=all", in any case, leaves the list empty, which means all running zones.
      if (AsciiLower(zones) != "all") schedule.zones = WatchedZonesFromText(zones);
    } else if (lower.starts_with(kKeepWord) && schedule.kind == ScheduleKind::Maintenance) {
      const std::optional<int> kept = WholeNumber(option.substr(kKeepWord.size()));
      if (!kept || *kept < 1) {
        line.problem = "保留的备份数须为正整数";
        return line;
      }
      schedule.keptBackups = *kept;
    } else {
      line.problem = "不认识的选项“" + std::string(option) + "”";
      return line;
    }
  }
  // The timing's problem is written straight into the line.
  const std::optional<ScheduleTiming> timing = ParseScheduleTiming(words, &line.problem);
  if (!timing) return line;
  schedule.timing = *timing;
  line.schedule = std::move(schedule);
  return line;
}

std::string ScheduleValue(const Schedule& schedule) {
  if (schedule.kind == ScheduleKind::Maintenance) {
    return "maintenance " + ScheduleTimingWords(schedule.timing) + " keep=" + std::to_string(schedule.keptBackups);
  }
  std::string value = "restart " + ScheduleTimingWords(schedule.timing);
  // An empty zone list is written with no option, which reads back as all zones.
  if (!schedule.zones.empty()) value += " zones=" + WatchedZonesText(schedule.zones);
  return value;
}

std::string ScheduleKindText(ScheduleKind kind) {
  return kind == ScheduleKind::Maintenance ? "维护（备份数据库）" : "重启区服";
}

std::string ScheduleTimingText(const ScheduleTiming& timing) {
  switch (timing.repeat) {
    case ScheduleRepeat::Daily:
      return "每天 " + Clock(timing);
    case ScheduleRepeat::Weekly: {
      std::string days;
      for (int day : {1, 2, 3, 4, 5, 6, 0}) {
        if (!(timing.weekdays & (1u << day))) continue;
        days += (days.empty() ? "" : "、") + std::string(kWeekdayTexts[day]);
      }
      return "每周" + days + " " + Clock(timing);
    }
    case ScheduleRepeat::EveryHours:
      return "每" + std::to_string(timing.everyHours) + "小时（从" + Clock(timing) + "起）";
  }
  return {};
}

std::string ScheduleZonesText(const Schedule& schedule) {
  // Maintenance has no zone option, so it always covers all running zones.
  if (schedule.kind == ScheduleKind::Maintenance) return "全部运行中的区";
  return schedule.zones.empty() ? "全部运行中的区" : WatchedZonesText(schedule.zones);
}

int NextScheduleId(const std::vector<ScheduleLine>& lines) {
  int highest = 0;
  for (const ScheduleLine& line : lines) {
    // Keys that aren't numbers are skipped, and lines with problems still count: keys 1, 4 and "x"
    // give 5, no lines give 1.
    const std::optional<int> id = WholeNumber(line.key);
    if (id) highest = std::max(highest, *id);
  }
  return highest + 1;
}

}  // namespace velkarn
