/*
 * Builds and parses backup folder names of the form <database>-<stamp>[-plan<n>][-<ordinal>],
 * where the stamp is yyyyMMdd-HHmmss and ordinal 1 is never written. PartsOf is the only parser;
 * the name checks, the schedule lookup, alternative names and the newest-first sort all go through
 * it, so a folder counts as a backup only when it parses. Staging names are backup names with
 * .part added.
 */
#include "deploy/database_backup_names.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace velkarn {
namespace {

constexpr std::size_t kStampLength = 15;  // yyyyMMdd-HHmmss
constexpr std::string_view kStagingEnding = ".part";
constexpr std::string_view kScheduleMark = "-plan";

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The stamp, schedule and ordinal of a backup name of `databaseName`; ordinal 0 when it is
// none.
struct BackupParts {
  std::string_view stamp;
  int ordinal = 0;
  int schedule = 0;
};

// The number the text starts with, 1 and up without a leading 0, and how many digits it
// took; 0 when there is none.
std::pair<int, std::size_t> LeadingNumber(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  int number = 0;
  // A leading 0 or a value too big for int gives none, so "-plan0", "-plan01" and "-02" are
  // refused and each number has one spelling.
  if (digits == 0 || text[0] == '0' || std::from_chars(text.data(), text.data() + digits, number).ec != std::errc()) {
    return {0, 0};
  }
  return {number, digits};
}

BackupParts PartsOf(std::string_view folderName, std::string_view databaseName) {
  if (databaseName.empty() || !folderName.starts_with(databaseName)) return {};
  std::string_view rest = folderName.substr(databaseName.size());
  // What follows the database name must hold "-" and the 15-character stamp.
  if (rest.size() < 1 + kStampLength || rest[0] != '-') return {};
  const std::string_view stamp = rest.substr(1, kStampLength);
  // Only the shape is checked, 8 digits, '-', 6 digits; the values are not checked as a real time.
  if (!AllDigits(stamp.substr(0, 8)) || stamp[8] != '-' || !AllDigits(stamp.substr(9))) return {};
  rest = rest.substr(1 + kStampLength);
  int schedule = 0;
  // For "db-<stamp>-plan3-2" the rest "-plan3-2" gives schedule 3 and leaves "-2".
  if (rest.starts_with(kScheduleMark)) {
    const auto [number, digits] = LeadingNumber(rest.substr(kScheduleMark.size()));
    if (number == 0) return {};
    schedule = number;
    rest = rest.substr(kScheduleMark.size() + digits);
  }
  // A name with no ordinal suffix is ordinal 1, matching DatabaseBackupName, which writes none for
  // 1.
  if (rest.empty()) return {stamp, 1, schedule};
  if (rest[0] != '-') return {};
  const auto [ordinal, digits] = LeadingNumber(rest.substr(1));
  // The ordinal must fill the rest and be at least 2, so "-1" and "-2x" are not backup names.
  if (ordinal < 2 || 1 + digits != rest.size()) return {};
  return {stamp, ordinal, schedule};
}

}  // namespace

std::string DatabaseBackupStamp(const std::tm& localTime) {
  char text[32];
  // strftime returns 0 when the text does not fit; 32 bytes hold the 15 characters this format
  // gives for four-digit years.
  const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &localTime);
  return std::string(text, length);
}

std::string DatabaseBackupName(std::string_view databaseName, std::string_view stamp, int ordinal, int schedule) {
  std::string name = std::string(databaseName) + "-" + std::string(stamp);
  if (schedule > 0) name += std::string(kScheduleMark) + std::to_string(schedule);
  if (ordinal > 1) name += "-" + std::to_string(ordinal);
  return name;
}

bool IsDatabaseBackupName(std::string_view folderName, std::string_view databaseName) {
  return PartsOf(folderName, databaseName).ordinal > 0;
}

int ScheduleOfBackupName(std::string_view folderName, std::string_view databaseName) {
  return PartsOf(folderName, databaseName).schedule;
}

std::string DatabaseBackupStagingName(std::string_view backupName) {
  return std::string(backupName) + std::string(kStagingEnding);
}

bool IsDatabaseBackupStagingName(std::string_view folderName, std::string_view databaseName) {
  if (!folderName.ends_with(kStagingEnding)) return false;
  return IsDatabaseBackupName(folderName.substr(0, folderName.size() - kStagingEnding.size()), databaseName);
}

std::string AlternativeBackupName(std::string_view name, int ordinal) {
  // "<database>-<stamp>" ends where the name does, or before its "-<ordinal>".
  for (const std::size_t end : {name.size(), name.rfind('-')}) {
    // For "db-<stamp>" the whole name parses; for "db-<stamp>-2" the part before "-2" does, so the
    // new ordinal replaces the old one instead of adding to it.
    if (end == std::string_view::npos || end < kStampLength + 2) continue;
    const std::string_view database = name.substr(0, end - kStampLength - 1);
    if (IsDatabaseBackupName(name, database)) {
      return DatabaseBackupName(database, name.substr(end - kStampLength, kStampLength), ordinal,
                                ScheduleOfBackupName(name, database));
    }
  }
  // A name that does not parse just gets the ordinal appended: "notes.txt" with 2 gives
  // "notes.txt-2".
  return std::string(name) + "-" + std::to_string(ordinal);
}

std::vector<std::string> DatabaseBackupsNewestFirst(const std::vector<std::string>& folderNames,
                                                    std::string_view databaseName) {
  std::vector<std::string> backups;
  for (const std::string& name : folderNames) {
    if (IsDatabaseBackupName(name, databaseName)) backups.push_back(name);
  }
  std::sort(backups.begin(), backups.end(), [databaseName](const std::string& a, const std::string& b) {
    const BackupParts left = PartsOf(a, databaseName);
    const BackupParts right = PartsOf(b, databaseName);
    // Stamps compare as text, which orders them by time because every stamp has the same fixed
    // layout; within one second the higher ordinal comes first, and the schedule plays no part.
    if (left.stamp != right.stamp) return left.stamp > right.stamp;
    return left.ordinal > right.ordinal;
  });
  return backups;
}

std::vector<std::string> BackupsBeyondKept(const std::vector<std::string>& newestFirst, int kept) {
  // A negative count keeps none, so every backup is listed.
  const std::size_t keep = kept < 0 ? 0 : static_cast<std::size_t>(kept);
  if (newestFirst.size() <= keep) return {};
  return {newestFirst.begin() + static_cast<std::ptrdiff_t>(keep), newestFirst.end()};
}

int DatabaseBackupsKeptFromText(std::string_view text) {
  int kept = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), kept);
  // Text that is not entirely a non-negative int, whether empty, "5x" or "-1", gives the default;
  // "0" is accepted.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || kept < 0) {
    return kDefaultDatabaseBackupsKept;
  }
  return kept;
}

}  // namespace velkarn
