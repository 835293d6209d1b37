/*
 * Derives the saved-RAM key from the profile's pass phrase and runs the cipher over a buffer. A
 * hash step that fails is recorded through the profile and ends the derivation without a key.
 * Neither function keeps state between calls.
 */
#include "SavedMemoryKey.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <string>

#include "CoreProfile.h"

// RC4 lives in OpenSSL 3's legacy provider for EVP, which a system need not load; the low-level
// functions are always there but marked deprecated.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
#include <openssl/rc4.h>

void Rc4Crypt(const SavedMemoryKey& key, std::span<uint8_t> bytes) {
    // The keystream restarts on each call, so bytes encrypted in one call cannot be decrypted in
    // several pieces.
    RC4_KEY state;
    RC4_set_key(&state, static_cast<int>(key.size()), key.data());
    if (!bytes.empty()) RC4(&state, bytes.size(), bytes.data(), bytes.data());
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

uint32_t LastError(uint32_t step) {
    // Takes the oldest queued error and drops the rest, which would otherwise show up in a later
    // report.
    const unsigned long error = ERR_get_error();
    ERR_clear_error();
    return step | static_cast<uint32_t>(ERR_GET_REASON(error));
}

}  // namespace

std::optional<SavedMemoryKey> DeriveSavedMemoryKey(CoreProfile& profile) {
    // The hash always covers 8 bytes: a setting of 3 characters is followed by five zero bytes,
    // and characters past the eighth are ignored.
    std::array<uint8_t, 8> passPhrase{};
    const std::string setting = profile.SavedMemoryPassPhrase();
    for (size_t i = 0; i < passPhrase.size() && i < setting.size(); ++i) {
        passPhrase[i] = static_cast<uint8_t>(setting[i]);
    }

    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> hash(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!hash || EVP_DigestInit_ex(hash.get(), EVP_sha1(), nullptr) != 1) {
        profile.WriteLastError(LastError(kLastErrorCreateHash));
        return std::nullopt;
    }
    if (EVP_DigestUpdate(hash.get(), passPhrase.data(), passPhrase.size()) != 1) {
        profile.WriteLastError(LastError(kLastErrorHashData));
        return std::nullopt;
    }
    std::array<uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int digestLength = 0;
    if (EVP_DigestFinal_ex(hash.get(), digest.data(), &digestLength) != 1 ||
        digestLength < SavedMemoryKey{}.size()) {
        profile.WriteLastError(LastError(kLastErrorDeriveKey));
        return std::nullopt;
    }
    SavedMemoryKey key;
    std::copy_n(digest.begin(), key.size(), key.begin());
    return key;
}
