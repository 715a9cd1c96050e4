#include "clienttools/server_list_json.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <span>
#include <utility>

#include <nlohmann/json.hpp>

namespace velkarn {
namespace {

// Objects keep their fields in the order written, so the JSON reads like the model.
using Json = nlohmann::ordered_json;

// The field of each small-zone cell, by SmallZoneCell.
constexpr std::array<std::string_view, kSmallZoneCellCount> kCellFields = {
    "name", "serverName", "accountAddress", "address1", "address2", "extraNumber",
    "extraAddress"};

constexpr std::string_view kBytesField = "bytes";
constexpr char kHexDigits[] = "0123456789abcdef";

// ASCII is the same in GBK and UTF-8, and most cells (addresses, numbers) are ASCII.
bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// A text to quote in an error, each byte beyond ASCII shown as "?".
std::string AsciiOnly(std::string_view text) {
  std::string ascii(text);
  for (char& c : ascii) {
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  return ascii;
}

std::string Hex(std::string_view bytes) {
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kHexDigits[byte >> 4];
    hex += kHexDigits[byte & 15];
  }
  return hex;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> BytesFromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes(hex.size() / 2, '\0');
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const int high = HexDigitValue(hex[2 * k]);
    const int low = HexDigitValue(hex[2 * k + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[k] = static_cast<char>(high << 4 | low);
  }
  return bytes;
}

Json TextToJson(std::string_view gbk, const TextTranscoder& transcoder) {
  if (IsAscii(gbk)) return Json(std::string(gbk));
  if (std::optional<std::string> utf8 = transcoder.gbkToUtf8(gbk)) return Json(*std::move(utf8));
  Json bytes = Json::object();
  bytes[std::string(kBytesField)] = Hex(gbk);
  return bytes;
}

Json BigZoneToJson(const BigZone& bigZone, const TextTranscoder& transcoder) {
  Json smallZones = Json::array();
  for (std::size_t k = 0; k < bigZone.SmallZoneCount(); ++k) {
    Json& smallZone = smallZones.emplace_back(Json::object());
    for (std::size_t cell = 0; cell < kSmallZoneCellCount; ++cell) {
      smallZone[std::string(kCellFields[cell])] =
          TextToJson(bigZone.Cell(k, static_cast<SmallZoneCell>(cell)), transcoder);
    }
  }
  Json json = Json::object();
  json["name"] = TextToJson(bigZone.name, transcoder);
  json["smallZones"] = std::move(smallZones);
  return json;
}

// What went wrong, and where; thrown inside the reader only.
struct JsonError {
  std::string text;
};

using FieldNames = std::span<const std::string_view>;
constexpr std::string_view kRootFields[] = {"editions"};
constexpr std::string_view kEditionFields[] = {"bigZones"};
constexpr std::string_view kBigZoneFields[] = {"name", "smallZones"};
constexpr std::string_view kBytesFields[] = {kBytesField};

// Reads the model out of parsed JSON, keeping the path to the value being read for the
// error text.
class ListReader {
 public:
  explicit ListReader(const TextTranscoder& transcoder) : transcoder_(transcoder) {}

  ServerList Read(const Json& root) {
    ServerList list;
    CheckObject(root, kRootFields);
    const Json& editions = ArrayField(root, "editions");
    list.editions.reserve(editions.size());
    ForEach(editions, "editions", [&](const Json& edition) {
      ReadEdition(edition, list.editions.emplace_back());
    });
    return list;
  }

 private:
  // Appends a step to the path for as long as it lives.
  class Step {
   public:
    Step(std::string& path, std::string_view field) : path_(path), size_(path.size()) {
      path_ += '.';
      path_ += field;
    }
    Step(std::string& path, std::size_t index) : path_(path), size_(path.size()) {
      path_ += '[';
      path_ += std::to_string(index);
      path_ += ']';
    }
    ~Step() { path_.resize(size_); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    std::string& path_;
    std::size_t size_;
  };

  void ReadEdition(const Json& json, ServerListEdition& edition) {
    CheckObject(json, kEditionFields);
    const Json& bigZones = ArrayField(json, "bigZones");
    edition.bigZones.reserve(bigZones.size());
    ForEach(bigZones, "bigZones", [&](const Json& bigZone) {
      ReadBigZone(bigZone, edition.bigZones.emplace_back());
    });
  }

  void ReadBigZone(const Json& json, BigZone& bigZone) {
    CheckObject(json, kBigZoneFields);
    bigZone.name = TextField(json, "name");
    SmallZone smallZone;
    ForEach(ArrayField(json, "smallZones"), "smallZones", [&](const Json& cells) {
      CheckObject(cells, kCellFields);
      for (std::size_t cell = 0; cell < kSmallZoneCellCount; ++cell)
        smallZone.cells[cell] = TextField(cells, kCellFields[cell]);
      bigZone.AddSmallZone(smallZone);
    });
  }

  // Calls `read` with each element of `array`, the path pointing at it.
  template <typename Read>
  void ForEach(const Json& array, std::string_view field, Read read) {
    const Step inField(path_, field);
    for (std::size_t k = 0; k < array.size(); ++k) {
      const Step atIndex(path_, k);
      read(array[k]);
    }
  }

  // `json` must be an object whose fields are all among `allowed`.
  void CheckObject(const Json& json, FieldNames allowed) {
    if (!json.is_object()) Fail("expected an object");
    for (const auto& [key, value] : json.items()) {
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
        Fail("unknown field \"" + ShownKey(key) + "\"");
    }
  }

  const Json& ArrayField(const Json& object, std::string_view name) {
    const Step inField(path_, name);
    const Json& json = Field(object, name);
    if (!json.is_array()) Fail("expected an array");
    return json;
  }

  // A text: a string, or {"bytes": hex} for bytes that are no GBK text.
  std::string TextField(const Json& object, std::string_view name) {
    const Step inField(path_, name);
    const Json& json = Field(object, name);
    if (json.is_string()) {
      const std::string& utf8 = json.get_ref<const std::string&>();
      if (IsAscii(utf8)) return utf8;
      std::optional<std::string> gbk = transcoder_.utf8ToGbk(utf8);
      if (!gbk) Fail("has a character that GBK lacks");
      return *std::move(gbk);
    }
    if (!json.is_object()) Fail("expected a string or {\"bytes\": \"<hex>\"}");
    CheckObject(json, kBytesFields);
    const Step inBytes(path_, kBytesField);
    const Json& hex = Field(json, kBytesField);
    if (!hex.is_string()) Fail("expected a string of hex digits");
    std::optional<std::string> bytes = BytesFromHex(hex.get_ref<const std::string&>());
    if (!bytes) Fail("expected an even number of hex digits");
    return *std::move(bytes);
  }

  // The field `name` of `object`; the path already points at it.
  const Json& Field(const Json& object, std::string_view name) const {
    const auto found = object.find(name);
    if (found == object.end()) Fail("missing");
    return *found;
  }

  // A field name from the JSON, as it may appear in an error text.
  std::string ShownKey(const std::string& utf8) const {
    if (IsAscii(utf8)) return utf8;
    return transcoder_.utf8ToGbk(utf8).value_or(AsciiOnly(utf8));
  }

  [[noreturn]] void Fail(std::string_view reason) const {
    throw JsonError{(path_.empty() ? std::string("top level") : path_.substr(1)) + ": " +
                    std::string(reason)};
  }

  const TextTranscoder& transcoder_;
  std::string path_;  // ".editions[0].bigZones[2]": each step with its separator
};

// nlohmann's message without its "[json.exception.…] " tag, and ASCII only.
std::string LibraryMessage(const std::exception& error) {
  std::string_view message = error.what();
  if (message.starts_with("[json.exception.")) {
    const std::size_t end = message.find("] ");
    if (end != std::string_view::npos) message.remove_prefix(end + 2);
  }
  return AsciiOnly(message);
}

}  // namespace

std::string ServerListToJson(const ServerList& list, const TextTranscoder& transcoder) {
  Json editions = Json::array();
  for (const ServerListEdition& edition : list.editions) {
    Json bigZones = Json::array();
    for (const BigZone& bigZone : edition.bigZones)
      bigZones.push_back(BigZoneToJson(bigZone, transcoder));
    Json& json = editions.emplace_back(Json::object());
    json["bigZones"] = std::move(bigZones);
  }
  Json root = Json::object();
  root["editions"] = std::move(editions);
  return root.dump(2) + "\n";
}

ParsedServerListJson ServerListFromJson(std::string_view json, const TextTranscoder& transcoder) {
  ParsedServerListJson result;
  try {
    const Json root = Json::parse(json.begin(), json.end());
    result.list = ListReader(transcoder).Read(root);
  } catch (const JsonError& error) {
    result.error = error.text;
  } catch (const std::bad_alloc&) {
    result.error = "not enough memory for the list";
  } catch (const std::exception& error) {
    result.error = LibraryMessage(error);
  }
  return result;
}

}  // namespace velkarn
