/*
 * Turns a step's value source into text, and a call condition into true or false, by querying
 * ZoneConfigInputs when called. ValueReader is the visitor std::visit dispatches over the
 * ValueSource alternatives, with one overload for each alternative.
 */
#include "zoneconfig/step_resolution.h"

#include "util/text_rules.h"
#include "zoneconfig/package_label.h"

namespace velkarn {
namespace {

struct ValueReader {
  ZoneConfigInputs& inputs;

  std::string operator()(const FromZoneKey& source) const { return inputs.ZoneValue(source.key); }
  std::string operator()(const FromZoneDir&) const { return inputs.ZoneDir(); }
  std::string operator()(const FromExternalAddress1&) const { return inputs.ExternalAddress1(); }
  std::string operator()(const FromExternalAddress2&) const { return inputs.ExternalAddress2(); }
  std::string operator()(const FromLiteral& source) const { return std::string(source.text); }
  std::string operator()(const FromAccPortPlus& source) const {
    // Widened first: the port saturates at the limit of int, and the sum must not overflow.
    const long long port = TextToNumber(inputs.ZoneValue("AccPort"));
    // With AccPort "7000" and addend 500 this gives "7500"; an AccPort that is no number counts as
    // 0 and gives "500".
    return std::to_string(port + source.addend);
  }
  std::string operator()(const FromAccountIpRule&) const {
    // The label is compared whole, so only an exact "898" yields the loopback address.
    if (AccountIpIsLoopback(inputs.PackageLabel())) return "127.0.0.1";
    return inputs.ExternalAddress1();
  }
};

}  // namespace

std::string ResolveValue(const ValueSource& source, ZoneConfigInputs& inputs) {
  return std::visit(ValueReader{inputs}, source);
}

bool CallConditionHolds(CallCondition condition, ZoneConfigInputs& inputs) {
  switch (condition) {
    case CallCondition::Always:
      return true;
    case CallCondition::MsgPortPatchSelected:
      return inputs.MsgPortPatchSelected();
    case CallCondition::ShellFilesSelected:
      return inputs.ShellFilesSelected();
    case CallCondition::PackageLabelHas345:
      // The same "345" substring test the classic writer's icon rule uses.
      return ClassicWriterAssignsIcon(inputs.PackageLabel());
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return false;
}

}  // namespace velkarn
