// The two profile values the core needs: the pass phrase of the saved-RAM key (a setting) and
// "LAST_ER", where failures of the saved-RAM cryptography are recorded instead of being shown.
// The application implements it on its settings store; the runner and the tests use
// DefaultCoreProfile.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// 8 ASCII bytes. Files saved with another pass phrase fail their checksum and are not restored.
inline constexpr char kDefaultSavedMemoryPassPhrase[] = "kvQDsRAM";
static_assert(sizeof(kDefaultSavedMemoryPassPhrase) == 9, "the pass phrase is 8 bytes");

class CoreProfile {
  public:
    virtual ~CoreProfile() = default;
    // The pass phrase setting; only its first 8 bytes are used, a shorter one is padded with zeros.
    virtual std::string SavedMemoryPassPhrase() const = 0;
    // Writes "LAST_ER": the code of the failed step ORed with the library's or the system's error.
    virtual void WriteLastError(uint32_t value) = 0;
};

// The default pass phrase, and "LAST_ER" kept in memory only.
class DefaultCoreProfile final : public CoreProfile {
  public:
    std::string SavedMemoryPassPhrase() const override { return kDefaultSavedMemoryPassPhrase; }
    void WriteLastError(uint32_t value) override { lastError.store(value); }
    uint32_t LastError() const { return lastError.load(); }

  private:
    std::atomic<uint32_t> lastError{0};
};
