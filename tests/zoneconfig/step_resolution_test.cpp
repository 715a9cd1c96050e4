/*
 * Checks ResolveValue, which turns each kind of ValueSource into the text to write by asking the
 * ZoneConfigInputs at the moment of the call. It also checks CallConditionHolds, which decides a
 * conditional step from the two selection flags and the package label. With FakeZoneConfigInputs,
 * a test changes a member between calls and sees the new value.
 */
#include "zoneconfig/step_resolution.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_zone_config_inputs.h"

namespace velkarn {
namespace {

// A missing key and an empty value both come back empty, so the result cannot tell them apart.
// FromZoneDir takes ZoneDir(), the fake's dir member, even though the record holds a different
// Dir.
TEST(StepResolution, ValuesComeFromTheirSources) {
  FakeZoneConfigInputs inputs;
  inputs.record = {{"ServerName", "魔域"}, {"Dir", "记录里的目录"}, {"SqlDBPass", ""}};
  struct Case {
    const char* what;
    ValueSource source;
    std::string expected;
  } cases[] = {
      {"record key", FromZoneKey{"ServerName"}, "魔域"},
      {"empty record value", FromZoneKey{"SqlDBPass"}, ""},
      {"missing record key", FromZoneKey{"MsgPort"}, ""},
      {"Dir of the current zone, not of the record", FromZoneDir{}, "3区"},
      {"external address 1", FromExternalAddress1{}, "203.0.113.7"},
      {"external address 2", FromExternalAddress2{}, "198.51.100.9"},
      {"literal", FromLiteral{"127.0.0.1"}, "127.0.0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ResolveValue(c.source, inputs), c.expected);
  }
}

// Worked example for the last row: the text is larger than int holds, so the port becomes
// 2147483647. Then 2147483647 + 500 = 2147484147, above the int range, so the sum must be formed
// in a wider type. Text with no leading integer counts as 0, giving the bare addend.
TEST(StepResolution, AccPortPlusOffsetsUseTheLeadingInteger) {
  struct Case {
    std::string_view accPort;
    std::string plus500, plus800;
  } cases[] = {
      {"7000", "7500", "7800"},
      {"", "500", "800"},
      {"abc", "500", "800"},
      {" 7000端口", "7500", "7800"},
      {"-600", "-100", "200"},
      // The port saturates at the limit of int; the sums are still exact.
      {"99999999999", "2147484147", "2147484447"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.accPort));
    FakeZoneConfigInputs inputs;
    inputs.record["AccPort"] = std::string(c.accPort);
    EXPECT_EQ(ResolveValue(FromAccPortPlus{500}, inputs), c.plus500);
    EXPECT_EQ(ResolveValue(FromAccPortPlus{800}, inputs), c.plus800);
  }
}

// One inputs object serves every row, so the repeated 898 row shows the rule is recomputed from
// the label each time.
TEST(StepResolution, AccountIpFollowsTheLabelAsReadAtThatMoment) {
  FakeZoneConfigInputs inputs;
  struct Case {
    std::string label;
    std::string expected;
  } cases[] = {
      {"898", "127.0.0.1"},
      {"898服务端", "203.0.113.7"},
      {"345服务端", "203.0.113.7"},
      {"1640服务端", "203.0.113.7"},
      {"", "203.0.113.7"},
      {"898", "127.0.0.1"},  // back again: nothing of an earlier read is kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    inputs.packageLabel = c.label;
    EXPECT_EQ(ResolveValue(FromAccountIpRule{}, inputs), c.expected);
  }
}

TEST(StepResolution, ValuesAreReadAfreshOnEveryResolution) {
  FakeZoneConfigInputs inputs;
  inputs.record["AccPort"] = "7000";
  inputs.externalAddress1 = "203.0.113.7";
  EXPECT_EQ(ResolveValue(FromAccPortPlus{500}, inputs), "7500");
  EXPECT_EQ(ResolveValue(FromExternalAddress1{}, inputs), "203.0.113.7");
  inputs.record["AccPort"] = "8000";
  inputs.externalAddress1 = "192.0.2.1";
  EXPECT_EQ(ResolveValue(FromAccPortPlus{500}, inputs), "8500");
  EXPECT_EQ(ResolveValue(FromExternalAddress1{}, inputs), "192.0.2.1");
}

// With both flags true, each condition still answers from its own flag. Always holds even with
// both flags false and an empty label.
TEST(StepResolution, CallConditionsFollowRadioButtonsAndLabel) {
  struct Case {
    const char* what;
    bool patchSelected, shellSelected;
    std::string label;
    CallCondition condition;
    bool expected;
  } cases[] = {
      {"always", false, false, "", CallCondition::Always, true},
      {"patch selected", true, false, "", CallCondition::MsgPortPatchSelected, true},
      {"patch not selected", false, true, "", CallCondition::MsgPortPatchSelected, false},
      {"shell selected", false, true, "", CallCondition::ShellFilesSelected, true},
      {"shell not selected", true, false, "", CallCondition::ShellFilesSelected, false},
      {"both selected at start, patch", true, true, "", CallCondition::MsgPortPatchSelected, true},
      {"both selected at start, shell", true, true, "", CallCondition::ShellFilesSelected, true},
      {"label 345", false, false, "345服务端", CallCondition::PackageLabelHas345, true},
      {"label 898", false, false, "898服务端", CallCondition::PackageLabelHas345, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeZoneConfigInputs inputs;
    inputs.msgPortPatchSelected = c.patchSelected;
    inputs.shellFilesSelected = c.shellSelected;
    inputs.packageLabel = c.label;
    EXPECT_EQ(CallConditionHolds(c.condition, inputs), c.expected);
  }
}

}  // namespace
}  // namespace velkarn
