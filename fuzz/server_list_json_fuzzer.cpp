// Feeds arbitrary bytes to the JSON form of the server list, twice: as JSON, which must
// either give an error or a list that writes back to JSON reading as the same list; and
// as Server.dat bytes, whose list (texts of any bytes) must come back from its JSON whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "clienttools/gbk_test_transcoder.h"
#include "clienttools/server_list_codec.h"
#include "clienttools/server_list_json.h"

namespace {

const velkarn::TextTranscoder& Transcoder() {
  static const velkarn::TextTranscoder transcoder = velkarn::testing::GbkTestTranscoder();
  return transcoder;
}

// `list` as JSON must read back as the same list.
void CheckJsonRoundTrip(const velkarn::ServerList& list) {
  const velkarn::ParsedServerListJson again =
      velkarn::ServerListFromJson(velkarn::ServerListToJson(list, Transcoder()), Transcoder());
  if (!again.error.empty() || !again.list || !(*again.list == list)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const velkarn::ParsedServerListJson parsed = velkarn::ServerListFromJson(input, Transcoder());
  if (parsed.error.empty() != parsed.list.has_value()) std::abort();
  if (parsed.list) CheckJsonRoundTrip(*parsed.list);

  velkarn::ServerList loaded;
  velkarn::LoadServerList(input, loaded);
  CheckJsonRoundTrip(loaded);
  return 0;
}
