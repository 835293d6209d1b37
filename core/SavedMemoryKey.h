// The saved-RAM cipher: RC4 with a 128-bit key made from the SHA-1 digest of the 8-byte pass
// phrase (the first 16 bytes of the digest), derived anew for every save and every load.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

class CoreProfile;

using SavedMemoryKey = std::array<uint8_t, 16>;

// Codes of the steps whose failure is recorded in "LAST_ER".
enum SavedMemoryKeyStep : uint32_t {
    kLastErrorCreateHash = 0x12000,
    kLastErrorHashData = 0x13000,
    kLastErrorDeriveKey = 0x14000,
};

// The key for the profile's pass phrase; on failure writes "LAST_ER" and gives nothing.
std::optional<SavedMemoryKey> DeriveSavedMemoryKey(CoreProfile& profile);

// Encrypts or decrypts bytes in place (RC4 is its own inverse).
void Rc4Crypt(const SavedMemoryKey& key, std::span<uint8_t> bytes);
