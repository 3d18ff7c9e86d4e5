/*
 * Builds and checks the detached Ed25519 signature file for an update index with libsodium, and
 * hashes files with unkeyed 32-byte BLAKE2b for the hash list a signature vouches for. SignIndex
 * and VerifyIndexSignature both assemble the signed message through SignedBytes, so signer and
 * checker must supply the same index bytes and the same version-and-hashes block in the same
 * order. The file stores that block verbatim after the 64-byte signature, so verification reads
 * the version and hashes back from the very bytes it has just checked. SignIndex,
 * VerifyIndexSignature, GenerateIndexKeys and FileHasher call InitialiseSignatures before using
 * libsodium.
 */
#include "launcher/index_signature.h"

#include <sodium.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {
// Trims blanks at both ends, then demands exactly 2 * N characters. sodium_hex2bin with no ignore
// set stops at the first non-hex character, and the written != N test catches that short decode.
// For N = 32, 64 hex digits with a trailing newline parse; 63 or 65 digits, or a stray letter such
// as 'g', give nothing.
template <size_t N>
std::optional<std::array<uint8_t, N>> ParseHex(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (end - begin != 2 * N) return std::nullopt;
    std::array<uint8_t, N> out{};
    size_t written = 0;
    if (sodium_hex2bin(out.data(), N, text.data() + begin, end - begin, nullptr, &written, nullptr) != 0 ||
        written != N)
        return std::nullopt;
    return out;
}

// sizeof counts the terminating NUL, so the message starts with the label and one zero byte.
// Changing this text makes every signature made so far fail to verify.
constexpr char kSignedLabel[] = "Wenlow update index, signed v2";

// Appends value as 8 bytes, least significant first: 0x0102 becomes 02 01 00 00 00 00 00 00.
// ReadU64 reverses it, and the version field of the signature file uses this order.
void PutU64(std::vector<uint8_t>& out, uint64_t value) {
    for (size_t i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t ReadU64(const uint8_t* p) {
    uint64_t value = 0;
    for (size_t i = 0; i < 8; ++i) value |= static_cast<uint64_t>(p[i]) << (8 * i);
    return value;
}

// The label and the index's length keep the parts apart: no other split of the same bytes
// into index, version and hashes gives the same message.
std::vector<uint8_t> SignedBytes(const std::vector<uint8_t>& index, const uint8_t* versionAndHashes, size_t size) {
    // Layout: label with NUL, index length as 8 little-endian bytes, the index bytes, then the
    // version-and-hashes block exactly as it sits after the signature.
    std::vector<uint8_t> message(kSignedLabel, kSignedLabel + sizeof kSignedLabel);
    PutU64(message, index.size());
    message.insert(message.end(), index.begin(), index.end());
    message.insert(message.end(), versionAndHashes, versionAndHashes + size);
    return message;
}

// Signature, 8-byte version, then a whole number of 32-byte hashes, possibly none: 64 + 8 + 64 =
// 136 bytes passes and 137 fails. The >= test runs first, so the subtraction cannot wrap.
bool HasSignatureLayout(const std::vector<uint8_t>& signatureFile) {
    return signatureFile.size() >= kIndexSignatureBytes + kIndexVersionBytes &&
           (signatureFile.size() - kIndexSignatureBytes - kIndexVersionBytes) % sizeof(FileHash) == 0;
}
}  // namespace

// sodium_init returns 0 on first success, 1 when already initialised and -1 on failure, so
// repeated calls still report ready.
bool InitialiseSignatures() { return sodium_init() >= 0; }

std::optional<IndexPublicKey> ParsePublicKey(const std::string& text) { return ParseHex<32>(text); }
std::optional<IndexSecretKey> ParseSecretKey(const std::string& text) { return ParseHex<64>(text); }

// sodium_bin2hex writes 2 * size digits plus a NUL, hence the extra byte that is popped
// afterwards; 2 bytes give 4 lowercase digits.
std::string ToHex(const uint8_t* data, size_t size) {
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), data, size);
    out.pop_back();
    return out;
}

// The vouched block (version, then the hashes in the order given) is both signed and copied after
// the signature, so the file is 64 + 8 + 32 * count bytes. Returns an empty vector when libsodium
// cannot be initialised.
std::vector<uint8_t> SignIndex(const std::vector<uint8_t>& index, const SignedIndex& contents,
                               const IndexSecretKey& key) {
    static_assert(crypto_sign_SECRETKEYBYTES == 64 && crypto_sign_BYTES == kIndexSignatureBytes);
    if (!InitialiseSignatures()) return {};
    std::vector<uint8_t> vouched;
    PutU64(vouched, contents.version);
    for (const FileHash& hash : contents.hashes) vouched.insert(vouched.end(), hash.begin(), hash.end());
    std::vector<uint8_t> message = SignedBytes(index, vouched.data(), vouched.size());
    std::vector<uint8_t> file(kIndexSignatureBytes);
    crypto_sign_detached(file.data(), nullptr, message.data(), message.size(), key.data());
    file.insert(file.end(), vouched.begin(), vouched.end());
    return file;
}

bool VerifyIndexSignature(const std::vector<uint8_t>& index, const std::vector<uint8_t>& signatureFile,
                          const IndexPublicKey& key, SignedIndex& contents) {
    static_assert(crypto_sign_PUBLICKEYBYTES == 32);
    // Cleared first so that a failed check leaves no data from an earlier call in contents.
    contents = {};
    if (!InitialiseSignatures() || !HasSignatureLayout(signatureFile)) return false;
    // The version and the hashes are covered by the signature, so they are read only after
    // crypto_sign_verify_detached has returned 0.
    const uint8_t* vouched = signatureFile.data() + kIndexSignatureBytes;
    size_t vouchedBytes = signatureFile.size() - kIndexSignatureBytes;
    std::vector<uint8_t> message = SignedBytes(index, vouched, vouchedBytes);
    if (crypto_sign_verify_detached(signatureFile.data(), message.data(), message.size(), key.data()) != 0) {
        return false;
    }
    contents.version = ReadU64(vouched);
    // The layout check guarantees that the bytes after the version split into whole hashes;
    // FileHash is a plain byte array, so one memcpy fills the vector.
    contents.hashes.resize((vouchedBytes - kIndexVersionBytes) / sizeof(FileHash));
    std::memcpy(contents.hashes.data(), vouched + kIndexVersionBytes, vouchedBytes - kIndexVersionBytes);
    return true;
}

// Gives only the layout check; the number means nothing until VerifyIndexSignature succeeds on the
// same bytes.
std::optional<uint64_t> SignatureFileVersion(const std::vector<uint8_t>& signatureFile) {
    if (!HasSignatureLayout(signatureFile)) return std::nullopt;
    return ReadU64(signatureFile.data() + kIndexSignatureBytes);
}

void GenerateIndexKeys(IndexPublicKey& publicKey, IndexSecretKey& secretKey) {
    InitialiseSignatures();
    crypto_sign_keypair(publicKey.data(), secretKey.data());
}

// libsodium's 64-byte Ed25519 secret key carries the public key in its second half; this call
// copies it out.
IndexPublicKey PublicKeyOf(const IndexSecretKey& secretKey) {
    IndexPublicKey key{};
    crypto_sign_ed25519_sk_to_pk(key.data(), secretKey.data());
    return key;
}

FileHasher::FileHasher() {
    InitialiseSignatures();
    // No key and a 32-byte output make this plain BLAKE2b-256; Update may be called any number of
    // times before Finish.
    crypto_generichash_init(&state_, nullptr, 0, sizeof(FileHash));
}

void FileHasher::Update(const uint8_t* data, size_t size) { crypto_generichash_update(&state_, data, size); }

FileHash FileHasher::Finish() {
    FileHash hash{};
    crypto_generichash_final(&state_, hash.data(), hash.size());
    return hash;
}

// Reads in 4096-byte blocks. Gives nothing when the file cannot be opened or a read fails; an
// empty file yields the hash of zero bytes.
std::optional<FileHash> HashFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    FileHasher hasher;
    uint8_t block[4096];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) hasher.Update(block, got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return hasher.Finish();
}
