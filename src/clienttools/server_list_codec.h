#pragma once
// The bytes of `Server.dat`, read into and written from a ServerList (server_list.h).
// This layer works on byte strings only; reading and replacing the file on disk is the
// caller's.
//
// Layout: no header; edition blocks one after another up to the end. All numbers are
// int32, little-endian; strings are an int32 byte count followed by that many bytes,
// masked with ApplyFieldMask, without a terminating zero.
//   edition block:     big-zone count, then the big-zone records
//   big-zone record:   ordinal, name, small-zone count, then the small-zone records
//   small-zone record: ordinal, ServerName, ZoneName, AccAddress, Address1, Address2
//                      (five strings; note the first two are swapped against the cells),
//                      ExtraNumber (int32), ExtraAddress (4 bytes, first octet first)
// Ordinals are 1-based positions within the parent, written from positions and ignored
// on reading.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "clienttools/server_list.h"

namespace velkarn {

// The fixed key of the string mask: the GBK bytes of "魔域服务器列表". Spelled as bytes so
// that every build (also one whose literals are UTF-8) gets the same 14 bytes. A file
// written with another key reads back as scrambled text (its structure still reads).
inline constexpr std::string_view FieldMaskKey =
    "\xC4\xA7\xD3\xF2\xB7\xFE\xCE\xF1\xC6\xF7\xC1\xD0\xB1\xED";
static_assert(FieldMaskKey.size() == 14);

// Byte k of `bytes` XOR key byte (k mod 14). The same call masks and unmasks; the key
// restarts for every string field.
std::string ApplyFieldMask(std::string_view bytes);

// Called with a percentage 0..100: after each big zone i of an edition's n big zones, with
// (i / n) * 100 computed in double and truncated. It restarts for every edition.
using ServerListProgress = std::function<void(int percent)>;

struct EditionStart {
  std::string label;      // EditionLabel of the edition
  std::size_t position;   // 1-based byte position where its block began
};

struct ServerListLoadResult {
  std::vector<EditionStart> editions;  // one per edition appended, in order
  // 1-based byte position of the first damaged field, 0 when the whole data was read.
  std::size_t damagePosition = 0;
};

// Appends to `list` one edition for every edition block of `data` (a whole file's bytes).
// A block begins at the start of the data and wherever at least two bytes follow the end
// of a block; its edition is appended as it begins. Empty data is the file of an empty
// list: one empty edition. The caller empties `list` first when it wants the file alone.
//
// Damaged data. Loading checks each field against the bytes that remain and stops at the
// first field that fails; `damagePosition` is where that field begins (the data's size
// + 1 when the data ends right before it):
//   - a number (count, ordinal, length, ExtraNumber) or the address with fewer than 4
//     bytes left, including a block begun by 2 or 3 trailing bytes;
//   - a string length that is negative or larger than the bytes after it;
//   - a count that is negative or larger than the bytes after it could hold (a big zone
//     takes at least 12 bytes, a small zone at least 32);
//   - a single byte left over after a block.
// So the loader never reads past the end and never moves backwards. Nothing is reserved
// from a count: the small zones of a big zone are checked field by field before room is
// made for them, and only those found whole get room. What lies before the damaged field
// stays in the list: each edition whose block began, each big zone whose name and
// small-zone count were read, with the small zones read whole before the damage (a
// big-zone header or a small zone cut by the damage is dropped). Saving the list and
// loading the result gives the same list, undamaged.
ServerListLoadResult LoadServerList(std::string_view data, ServerList& list,
                                    const ServerListProgress& progress = {});

// The file's bytes for `list`: ordinals renumbered from positions, cells 6 and 7 converted
// with ExtraNumberValue and ExtraAddressOctets. An empty list gives empty bytes. The result
// is allocated once, at its exact size. Counts and lengths are int32 in the file: a text of
// 2 GB or more cannot be stored.
std::string SaveServerList(const ServerList& list, const ServerListProgress& progress = {});

}  // namespace velkarn
