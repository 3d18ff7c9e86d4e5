#pragma once
// Signed updates. "gameindex.dat.sig" holds a 64-byte Ed25519 signature, the update's
// version (8 bytes, little-endian), then one 32-byte BLAKE2b hash per index record, in
// index order. The signature covers a fixed label, the index's length and its bytes exactly
// as published, the version and the hashes. The index's CRC-32 only guards against
// accidents; the hashes make a forged file with a matching CRC-32 fail too, and the
// version lets a launcher refuse an older update served again.
// Keys travel as hexadecimal text.

#include <sodium.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using IndexPublicKey = std::array<uint8_t, 32>;
using IndexSecretKey = std::array<uint8_t, 64>;
using FileHash = std::array<uint8_t, 32>;
inline constexpr size_t kIndexSignatureBytes = 64;
inline constexpr size_t kIndexVersionBytes = 8;
// Room for the hashes of the most records a 102400-byte index can hold (14 bytes each).
inline constexpr size_t kIndexSignatureFileMaxBytes =
    kIndexSignatureBytes + kIndexVersionBytes + 32 * (102400 / 14 + 1);

// What a signature vouches for besides the index itself.
struct SignedIndex {
    uint64_t version = 0;
    std::vector<FileHash> hashes;
};

bool InitialiseSignatures();

// 64 (or 128) hex digits, blanks around them allowed; nothing when malformed.
std::optional<IndexPublicKey> ParsePublicKey(const std::string& text);
std::optional<IndexSecretKey> ParseSecretKey(const std::string& text);
std::string ToHex(const uint8_t* data, size_t size);

// The signature file's contents for an index, its version and the hashes of its files.
std::vector<uint8_t> SignIndex(const std::vector<uint8_t>& index, const SignedIndex& contents,
                               const IndexSecretKey& key);
// Checks the signature file against the index; on success contents holds what it vouches for.
bool VerifyIndexSignature(const std::vector<uint8_t>& index, const std::vector<uint8_t>& signatureFile,
                          const IndexPublicKey& key, SignedIndex& contents);
// The version a signature file names, read without checking the signature.
std::optional<uint64_t> SignatureFileVersion(const std::vector<uint8_t>& signatureFile);

void GenerateIndexKeys(IndexPublicKey& publicKey, IndexSecretKey& secretKey);
IndexPublicKey PublicKeyOf(const IndexSecretKey& secretKey);

class FileHasher {
public:
    FileHasher();
    void Update(const uint8_t* data, size_t size);
    FileHash Finish();

private:
    crypto_generichash_state state_;
};

std::optional<FileHash> HashFile(const std::string& path);
