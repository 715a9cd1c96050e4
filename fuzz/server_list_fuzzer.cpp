// Feeds arbitrary bytes to the Server.dat reader and writer. Besides not crashing, what was
// read must save to a file that reads back as the same list, undamaged, and a damage
// position must lie within the data (or just after its end).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "clienttools/server_list_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  velkarn::ServerList list;
  const velkarn::ServerListLoadResult loaded = velkarn::LoadServerList(input, list);
  if (list.editions.empty() || loaded.editions.size() != list.editions.size()) std::abort();
  if (loaded.damagePosition > size + 1) std::abort();

  velkarn::ServerList again;
  const velkarn::ServerListLoadResult reloaded =
      velkarn::LoadServerList(velkarn::SaveServerList(list), again);
  if (reloaded.damagePosition != 0 || !(again == list)) std::abort();
  return 0;
}
