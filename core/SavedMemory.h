// The saved calculator RAM: the record (RAM, format version, model and application name), the
// stored block with its checksum tail, and its encryption. Pure functions on buffers; the file is
// SavedMemoryFile, the simulator side is CalculatorMemory.
//
// Record, integers little-endian, M and E the UTF-16 lengths of MODEL_NAME and the application
// name:
//   0            8192     RAM from data address 0xD000
//   8192         4        format version 0x100
//   8196         2M + 1   MODEL_NAME in UTF-16LE, then one zero byte
//   8197 + 2M    2E + 2   application name in UTF-16LE, then a zero unit
// Stored block: the record (n bytes), 12 zero bytes, then checksum high byte, 0, low byte, 0;
// the checksum covers the first n + 12 bytes. The file is the stored block, RC4-encrypted.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CoreProfile;

inline constexpr uint32_t kCalculatorRamAddress = 0xD000;
inline constexpr size_t kCalculatorRamSize = 8192;
inline constexpr uint32_t kSavedMemoryFormatVersion = 0x100;
inline constexpr size_t kSavedMemoryTailSize = 16;

using CalculatorRam = std::array<uint8_t, kCalculatorRamSize>;

class SavedMemory {
  public:
    // 0x10000 minus the byte sum, kept to 16 bits ("abc" gives 0xFEDA, nothing gives 0).
    static uint16_t Checksum16(std::span<const uint8_t> bytes);
    static size_t RecordSize(std::string_view appName);
    static std::vector<uint8_t> BuildRecord(const CalculatorRam& ram, std::string_view appName);
    // The record followed by its 16-byte tail, not yet encrypted.
    static std::vector<uint8_t> MakeStoredBlock(std::span<const uint8_t> record);

    // Decrypts the bytes of a file and keeps them when the checksum holds.
    bool Load(std::span<const uint8_t> fileBytes, CoreProfile& profile);
    // After a Load: the RAM, when the block is long enough and its format version, model name
    // and application name are the current ones. out is not touched otherwise.
    bool ExtractRam(std::string_view appName, CalculatorRam& out) const;

    const std::vector<uint8_t>& Data() const { return data; }

  private:
    std::vector<uint8_t> data;
};

// Builds the record for ram and writes it, encrypted, to path. False (and the previous file
// kept) when the key cannot be made or the file cannot be written.
bool SaveEncryptedMemory(const std::string& path, const CalculatorRam& ram, std::string_view appName,
                         CoreProfile& profile);
// Reads, decrypts and checks the file at path; true with out set only when it is accepted. A file
// that was read but is not accepted is copied to path + SavedMemoryFile::kRejectedSuffix.
bool LoadEncryptedMemory(const std::string& path, std::string_view appName, CoreProfile& profile,
                         CalculatorRam& out);
