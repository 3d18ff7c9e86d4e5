#include "launcher/index_signature.h"

#include <sodium.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {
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

std::vector<uint8_t> SignedBytes(const std::vector<uint8_t>& index, const uint8_t* hashes, size_t hashBytes) {
    std::vector<uint8_t> message(index);
    message.insert(message.end(), hashes, hashes + hashBytes);
    return message;
}
}  // namespace

bool InitialiseSignatures() { return sodium_init() >= 0; }

std::optional<IndexPublicKey> ParsePublicKey(const std::string& text) { return ParseHex<32>(text); }
std::optional<IndexSecretKey> ParseSecretKey(const std::string& text) { return ParseHex<64>(text); }

std::string ToHex(const uint8_t* data, size_t size) {
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), data, size);
    out.pop_back();
    return out;
}

std::vector<uint8_t> SignIndex(const std::vector<uint8_t>& index, const std::vector<FileHash>& hashes,
                               const IndexSecretKey& key) {
    static_assert(crypto_sign_SECRETKEYBYTES == 64 && crypto_sign_BYTES == kIndexSignatureBytes);
    if (!InitialiseSignatures()) return {};
    std::vector<uint8_t> hashBytes;
    for (const FileHash& hash : hashes) hashBytes.insert(hashBytes.end(), hash.begin(), hash.end());
    std::vector<uint8_t> message = SignedBytes(index, hashBytes.data(), hashBytes.size());
    std::vector<uint8_t> file(kIndexSignatureBytes);
    crypto_sign_detached(file.data(), nullptr, message.data(), message.size(), key.data());
    file.insert(file.end(), hashBytes.begin(), hashBytes.end());
    return file;
}

bool VerifyIndexSignature(const std::vector<uint8_t>& index, const std::vector<uint8_t>& signatureFile,
                          const IndexPublicKey& key, std::vector<FileHash>& hashes) {
    static_assert(crypto_sign_PUBLICKEYBYTES == 32);
    hashes.clear();
    if (!InitialiseSignatures() || signatureFile.size() < kIndexSignatureBytes) return false;
    size_t hashBytes = signatureFile.size() - kIndexSignatureBytes;
    if (hashBytes % sizeof(FileHash) != 0) return false;
    std::vector<uint8_t> message = SignedBytes(index, signatureFile.data() + kIndexSignatureBytes, hashBytes);
    if (crypto_sign_verify_detached(signatureFile.data(), message.data(), message.size(), key.data()) != 0) {
        return false;
    }
    hashes.resize(hashBytes / sizeof(FileHash));
    std::memcpy(hashes.data(), signatureFile.data() + kIndexSignatureBytes, hashBytes);
    return true;
}

void GenerateIndexKeys(IndexPublicKey& publicKey, IndexSecretKey& secretKey) {
    InitialiseSignatures();
    crypto_sign_keypair(publicKey.data(), secretKey.data());
}

IndexPublicKey PublicKeyOf(const IndexSecretKey& secretKey) {
    IndexPublicKey key{};
    crypto_sign_ed25519_sk_to_pk(key.data(), secretKey.data());
    return key;
}

FileHasher::FileHasher() {
    InitialiseSignatures();
    crypto_generichash_init(&state_, nullptr, 0, sizeof(FileHash));
}

void FileHasher::Update(const uint8_t* data, size_t size) { crypto_generichash_update(&state_, data, size); }

FileHash FileHasher::Finish() {
    FileHash hash{};
    crypto_generichash_final(&state_, hash.data(), hash.size());
    return hash;
}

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
