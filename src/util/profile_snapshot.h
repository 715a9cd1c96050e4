#pragma once
// A profile text read once and then asked many times, as a refresh of the zone list asks
// sixteen keys of every zone: each lookup finds its section through an index instead of
// scanning the text. Lookups give what ReadProfileValue gives on the same text.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velkarn {

class ProfileSnapshot {
 public:
  ProfileSnapshot() = default;
  explicit ProfileSnapshot(std::string_view text);

  // Every section name in file order, repeated names included.
  const std::vector<std::string>& SectionNames() const { return names_; }
  std::string Value(std::string_view section, std::string_view key) const;

 private:
  struct Entry {
    std::string foldedKey;
    std::string value;
  };
  std::vector<std::string> names_;
  std::vector<std::vector<Entry>> entries_;  // per section, in file order
  std::unordered_map<std::string, std::size_t> firstSection_;  // folded name -> section index
};

}  // namespace velkarn
