#pragma once
// A ServerList (server_list.h) as JSON text, UTF-8, for operators who script their zones;
// docs/serverlist-json.md describes the format. Texts are converted between GBK and UTF-8
// by a TextTranscoder, so that this file stays free of the OS. A text that does not
// convert exactly is written as its bytes in hex, so reading the JSON back gives the same
// list, and saving it the same file.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "clienttools/server_list.h"

namespace velkarn {

// The two exact conversions, both set (on Windows: platform::GbkToUtf8 and
// platform::Utf8ToGbk).
struct TextTranscoder {
  // The GBK text as UTF-8; nullopt unless converting the result back gives these bytes.
  std::function<std::optional<std::string>(std::string_view gbk)> gbkToUtf8;
  // The UTF-8 text as GBK; nullopt unless it is valid UTF-8 whose every character GBK has.
  std::function<std::optional<std::string>(std::string_view utf8)> utf8ToGbk;
};

// The list as JSON: an object of named fields, indented by 2 spaces, ending in a line end.
// Throws only when memory runs out, or when gbkToUtf8 gives text that isn't UTF-8.
std::string ServerListToJson(const ServerList& list, const TextTranscoder& transcoder);

struct ParsedServerListJson {
  std::optional<ServerList> list;  // set exactly when `error` is empty
  // Where the JSON is wrong and why, as a path into it and a reason, e.g.
  // "editions[0].bigZones[2].smallZones[1].name: missing". ASCII, except a field name
  // quoted from the JSON, which is GBK.
  std::string error;
};

// The list that `json` describes, or the first thing wrong with it: not JSON, a missing or
// unknown field, a value of the wrong type, a text that GBK can't hold, a bad hex form.
// Never throws.
ParsedServerListJson ServerListFromJson(std::string_view json, const TextTranscoder& transcoder);

}  // namespace velkarn
