// The names of database backups: the stamp, the names of one second, which folders are
// backups of a database, their order and which of them lie beyond the kept count.

#include "deploy/database_backup_names.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

// tm_year counts from 1900 and tm_mon from 0, so tm_mon 0 prints as 01; every time field is padded
// to two digits.
TEST(DatabaseBackupNames, TheStampIsTheLocalTimeWithLeadingZeros) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 0;
  local.tm_mday = 5;
  local.tm_hour = 7;
  local.tm_min = 8;
  local.tm_sec = 9;
  EXPECT_EQ(DatabaseBackupStamp(local), "20260105-070809");
}

// Ordinal 1 adds nothing, so a second's first backup keeps the bare name and later ones append -2,
// -3.
TEST(DatabaseBackupNames, FurtherBackupsOfOneSecondAreNumberedFromTwo) {
  EXPECT_EQ(DatabaseBackupName("top1", "20261215-212523", 1), "top1-20261215-212523");
  EXPECT_EQ(DatabaseBackupName("top1", "20261215-212523", 2), "top1-20261215-212523-2");
  EXPECT_EQ(DatabaseBackupName("top1", "20261215-212523", 3), "top1-20261215-212523-3");
}

// A name is the exact database name, a dash, eight digits, a dash and six digits, then optionally
// -plan with a positive id, then optionally a dash and an ordinal of 2 or more. Leading zeros, the
// other order, upper case and extra text are refused, and top10 is not top1's because the dash
// must follow the name directly.
TEST(DatabaseBackupNames, OnlyNamesMadeForTheDatabaseAreItsBackups) {
  struct Case {
    const char* name;
    bool backup;
  };
  const Case cases[] = {
      {"top1-20261215-212523", true},     {"top1-20261215-212523-2", true},
      {"top1-20261215-212523-10", true},  {"top1-20261215-212523-1", false},
      {"top1-20261215-212523-0", false},  {"top1-20261215-212523-02", false},
      {"top1-20261215-212523-", false},   {"top1-20261215-212523x", false},
      {"top1-20261215-212523-2-3", false}, {"top10-20261215-212523", false},
      {"top1-2026121-212523", false},     {"top1-20261215212523", false},
      {"top1-20261215-21252", false},     {"top1", false},
      {"top2-20261215-212523", false},    {"top1-20261215-212523-20261215-212600", false},
      // A schedule's backups: "-plan<id>" before the ordinal.
      {"top1-20261215-212523-plan3", true}, {"top1-20261215-212523-plan12-2", true},
      {"top1-20261215-212523-plan", false}, {"top1-20261215-212523-plan0", false},
      {"top1-20261215-212523-plan03", false}, {"top1-20261215-212523-2-plan3", false},
      {"top1-20261215-212523-plan3x", false}, {"top1-20261215-212523-PLAN3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsDatabaseBackupName(c.name, "top1"), c.backup);
  }
  // The schedule id comes back from a name of the given database; 0 means no plan part or another
  // database's name.
  EXPECT_EQ(ScheduleOfBackupName("top1-20261215-212523-plan12-2", "top1"), 12);
  EXPECT_EQ(ScheduleOfBackupName("top1-20261215-212523-2", "top1"), 0);
  EXPECT_EQ(ScheduleOfBackupName("top10-20261215-212523-plan1", "top1"), 0);
  EXPECT_EQ(DatabaseBackupName("top1", "20261215-212523", 2, 12), "top1-20261215-212523-plan12-2");
  // An empty database name matches nothing, though the rest has the stamp form.
  EXPECT_FALSE(IsDatabaseBackupName("-20261215-212523", ""));
}

// A backup is copied under "<name>.part": what a backup cut short leaves is recognised as
// its database's, and is never listed among the backups.
TEST(DatabaseBackupNames, ABackupsCopyInProgressIsRecognisedAndNeverListed) {
  EXPECT_EQ(DatabaseBackupStagingName("top1-20261215-212523-2"), "top1-20261215-212523-2.part");
  struct Case {
    const char* name;
    bool staging;  // of top1
  };
  // Recognised only as one lower-case .part after a valid backup name of the database, so ordinal
  // 1, another database, a doubled or upper-case suffix and a bare .part are not.
  const Case cases[] = {
      {"top1-20261215-212523.part", true},    {"top1-20261215-212523-2.part", true},
      {"top1-20261215-212523", false},        {"top2-20261215-212523.part", false},
      {"top1-20261215-212523.part.part", false}, {"top1.part", false},
      {"top1-20261215-212523-1.part", false}, {"notes.part", false},
      {"top1-20261215-212523.PART", false},   {".part", false},
  };
  std::vector<std::string> folders;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsDatabaseBackupStagingName(c.name, "top1"), c.staging);
    folders.push_back(c.name);
  }
  // Listing drops every .part name, leaving the one complete top1 backup among the cases.
  EXPECT_EQ(DatabaseBackupsNewestFirst(folders, "top1"), (std::vector<std::string>{"top1-20261215-212523"}));
  EXPECT_TRUE(DatabaseBackupsNewestFirst(folders, "top1-20261215-212523").empty());
}

// An ordinal right after the stamp is replaced, even by a smaller one (-10 becomes -2); any other
// name, including one ending in a plan id or in two numbers, gets -<ordinal> appended.
TEST(DatabaseBackupNames, AMovedFolderWhoseNameIsTakenGetsTheNextNameOfItsKind) {
  struct Case {
    const char* name;
    int ordinal;
    const char* alternative;
  };
  const Case cases[] = {
      {"top1-20261215-212523", 2, "top1-20261215-212523-2"},
      {"top1-20261215-212523-2", 3, "top1-20261215-212523-3"},
      {"top1-20261215-212523-10", 2, "top1-20261215-212523-2"},
      {"my-db-20261215-212523", 2, "my-db-20261215-212523-2"},
      {"魔域-20261215-212523-2", 4, "魔域-20261215-212523-4"},
      {"notes", 2, "notes-2"},
      {"top1-20261215-212523-2-3", 2, "top1-20261215-212523-2-3-2"},
      {"-20261215-212523", 2, "-20261215-212523-2"},
      {"top1-20261215-212523-plan3", 2, "top1-20261215-212523-plan3-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AlternativeBackupName(c.name, c.ordinal), c.alternative);
  }
}

// Newest stamp first; within one stamp ordinals compare as numbers, so -10 precedes -2 and the
// bare name comes last, while a plan name sorts by its stamp. Other databases' folders and other
// names are dropped.
TEST(DatabaseBackupNames, BackupsAreListedNewestFirstWithOrdinalsByNumber) {
  const std::vector<std::string> folders = {
      "top1-20261215-212523-2", "top2-20261216-000000",   "top1-20261214-235959", "top1-20261215-212523",
      "notes",                  "top1-20261215-212523-10", "top1-20261216-080000", "top1-20261215-040000-plan2",
  };
  EXPECT_EQ(DatabaseBackupsNewestFirst(folders, "top1"),
            (std::vector<std::string>{"top1-20261216-080000", "top1-20261215-212523-10", "top1-20261215-212523-2",
                                      "top1-20261215-212523", "top1-20261215-040000-plan2", "top1-20261214-235959"}));
}

// The list is taken as newest first and the names after the first kept ones are returned: 4 names
// with 2 kept give the last 2, 0 gives all, and a count at or above the size gives none.
TEST(DatabaseBackupNames, BackupsBeyondTheKeptCountAreTheOldestOnes) {
  const std::vector<std::string> backups = {"d", "c", "b", "a"};
  EXPECT_EQ(BackupsBeyondKept(backups, 2), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(BackupsBeyondKept(backups, 0), backups);
  EXPECT_TRUE(BackupsBeyondKept(backups, 4).empty());
  EXPECT_TRUE(BackupsBeyondKept(backups, 5).empty());
}

TEST(DatabaseBackupNames, TheKeptSettingIsAWholeNumberOrTheDefault) {
  struct Case {
    const char* text;
    int kept;
  };
  // Only a bare run of decimal digits counts; empty text, a sign, a space or trailing letters give
  // the default of 5.
  const Case cases[] = {{"5", 5}, {"0", 0}, {"12", 12}, {"", 5}, {"-1", 5}, {"abc", 5}, {"3x", 5}, {" 3", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DatabaseBackupsKeptFromText(c.text), c.kept);
  }
}

}  // namespace
}  // namespace velkarn
