#pragma once
// Deflates the pieces of the patch's files at level 6, one zlib stream per thread reused
// for every piece. A piece that ends its file finishes the deflate data; any other piece
// ends on a byte boundary without finishing it, so the pieces of one file, written one
// after the other, form one deflate stream. A piece after the first starts with the 32 KiB
// before it as its dictionary, so the cut costs almost nothing in size.

#include <zlib.h>

#include "clienttools/patch_pack_piece.h"

namespace velkarn {

inline constexpr int kPatchDeflateLevel = 6;

class PieceDeflater {
 public:
  PieceDeflater();
  ~PieceDeflater();
  PieceDeflater(const PieceDeflater&) = delete;
  PieceDeflater& operator=(const PieceDeflater&) = delete;

  // Fills the piece's compressed data, CRC and size and releases its data; on a failure
  // of zlib the piece's result says so.
  void Deflate(PackPiece& piece, const std::string& path);

 private:
  bool Compress(PackPiece& piece);

  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace velkarn
