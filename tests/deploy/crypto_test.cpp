/*
 * Checks the SHA-256 helpers against fixed digests. Sha256 hashes bytes held in memory, and
 * Sha256OfFile hashes a file and reports its size as well; it is checked on a large file, an empty
 * file, a missing file and an empty path. Hex writes a digest as lowercase hex with BytesToHex, so
 * the expected values can be written as text.
 */
#include "platform/crypto.h"

#include <gtest/gtest.h>

#include <string>

#include "packages/manifest_hex.h"
#include "support/scratch_directory.h"

namespace velkarn::platform {
namespace {

std::string Hex(const Sha256Digest& digest) { return BytesToHex(digest.data(), digest.size()); }

TEST(CryptoTest, Sha256OfBytesMatchesKnownVectors) {
  // The cases cover empty input and a 56-byte input, which needs a second padding block.
  const std::pair<std::string, std::string> cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
  };
  for (const auto& [bytes, digest] : cases) {
    SCOPED_TRACE(bytes);
    const auto got = Sha256(bytes);
    ASSERT_TRUE(got);
    EXPECT_EQ(Hex(*got), digest);
  }
}

TEST(CryptoTest, Sha256OfFileReadsTheWholeFileInChunks) {
  const testing::ScratchDirectory scratch("crypto");
  const std::string path = scratch / "魔域898.zip";
  // A million 'a' bytes; the expected digest is the one known for that input.
  testing::WriteFixtureFile(path, std::string(1000000, 'a'));
  const auto digest = Sha256OfFile(path);
  ASSERT_TRUE(digest);
  EXPECT_EQ(Hex(digest->sha256),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  EXPECT_EQ(digest->size, 1000000u);

  const std::string empty = scratch / "empty.zip";
  testing::WriteFixtureFile(empty, "");
  const auto emptyDigest = Sha256OfFile(empty);
  ASSERT_TRUE(emptyDigest);
  EXPECT_EQ(Hex(emptyDigest->sha256),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(emptyDigest->size, 0u);

  // A missing file and an empty path both give no digest at all, rather than the digest of empty
  // input.
  EXPECT_EQ(Sha256OfFile(scratch / "missing.zip"), std::nullopt);
  EXPECT_EQ(Sha256OfFile(""), std::nullopt);
}

}  // namespace
}  // namespace velkarn::platform
