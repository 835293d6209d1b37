/*
 * Turns the calculator RAM into an encrypted file image and back. Saving builds the record,
 * appends the checksum tail, encrypts and writes; loading decrypts, verifies the checksum, then
 * compares version and names before any RAM is handed out. NameFields serves both directions, so a
 * change to it makes existing files unacceptable. ExtractRam depends on a preceding successful
 * Load, which fills the data it reads.
 */
#include "SavedMemory.h"

#include <algorithm>
#include <numeric>

#include "ModelName.h"
#include "SavedMemoryFile.h"
#include "SavedMemoryKey.h"
#include "TextConvert.h"

namespace {

// Splits each unit by hand, low byte first, so the file does not depend on the host's byte order.
void AppendUtf16Le(std::vector<uint8_t>& out, std::u16string_view units) {
    for (const char16_t unit : units) {
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

// The model and application name fields as they stand in a record for these names.
std::vector<uint8_t> NameFields(std::string_view appName) {
    std::vector<uint8_t> fields;
    AppendUtf16Le(fields, Utf8ToUtf16(MODEL_NAME));
    // A single zero byte here, unlike the full zero unit after the application name, so the second
    // name's units start at an odd distance from the first's.
    fields.push_back(0);
    AppendUtf16Le(fields, Utf8ToUtf16(appName));
    fields.push_back(0);
    fields.push_back(0);
    return fields;
}

}  // namespace

uint16_t SavedMemory::Checksum16(std::span<const uint8_t> bytes) {
    const uint32_t sum = std::accumulate(bytes.begin(), bytes.end(), uint32_t{0});
    // A byte sum of 0x12345 keeps 0x2345 and gives 0xDCBB; a sum whose low 16 bits are zero gives
    // 0x10000, which the cast turns into 0.
    return static_cast<uint16_t>(0x10000 - (sum & 0xFFFF));
}

size_t SavedMemory::RecordSize(std::string_view appName) {
    return kCalculatorRamSize + 4 + NameFields(appName).size();
}

std::vector<uint8_t> SavedMemory::BuildRecord(const CalculatorRam& ram, std::string_view appName) {
    std::vector<uint8_t> record(ram.begin(), ram.end());
    // Lowest byte first: 0x100 is stored as 00 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        record.push_back(static_cast<uint8_t>(kSavedMemoryFormatVersion >> shift));
    }
    const std::vector<uint8_t> names = NameFields(appName);
    record.insert(record.end(), names.begin(), names.end());
    return record;
}

std::vector<uint8_t> SavedMemory::MakeStoredBlock(std::span<const uint8_t> record) {
    std::vector<uint8_t> block(record.begin(), record.end());
    block.resize(record.size() + kSavedMemoryTailSize, 0);
    const size_t n = record.size();
    // Computed before the checksum bytes are filled in. The span ends at n + 12, which is size - 4
    // when Load repeats the sum.
    const uint16_t checksum = Checksum16(std::span(block).first(n + 12));
    block[n + 12] = static_cast<uint8_t>(checksum >> 8);
    block[n + 14] = static_cast<uint8_t>(checksum & 0xFF);
    return block;
}

bool SavedMemory::Load(std::span<const uint8_t> fileBytes, CoreProfile& profile) {
    data.clear();
    // Also keeps the size - 4 arithmetic below from wrapping around.
    if (fileBytes.size() < kSavedMemoryTailSize) return false;
    const auto key = DeriveSavedMemoryKey(profile);
    if (!key) return false;
    // Decrypts a copy, because LoadEncryptedMemory still needs the bytes as read if the file is
    // rejected.
    std::vector<uint8_t> block(fileBytes.begin(), fileBytes.end());
    // RC4 is its own inverse, so the call that encrypted the block also decrypts it.
    Rc4Crypt(*key, block);
    const size_t size = block.size();
    // The bytes at size - 3 and size - 1 are padding and not looked at.
    const uint16_t stored = static_cast<uint16_t>(block[size - 4] << 8 | block[size - 2]);
    if (Checksum16(std::span(block).first(size - 4)) != stored) return false;
    data = std::move(block);
    return true;
}

bool SavedMemory::ExtractRam(std::string_view appName, CalculatorRam& out) const {
    const std::vector<uint8_t> names = NameFields(appName);
    const size_t recordSize = kCalculatorRamSize + 4 + names.size();
    // Guards every index below, and turns away the empty data left by a failed Load.
    if (data.size() < recordSize + kSavedMemoryTailSize) return false;
    uint32_t version = 0;
    // Starts at the highest byte, so 00 01 00 00 reads back as 0x100.
    for (int i = 3; i >= 0; --i) version = version << 8 | data[kCalculatorRamSize + i];
    if (version != kSavedMemoryFormatVersion) return false;
    // The zero bytes are compared too, so a file saved for "Emu2" does not pass for "Emu".
    if (!std::equal(names.begin(), names.end(), data.begin() + kCalculatorRamSize + 4)) return false;
    std::copy_n(data.begin(), kCalculatorRamSize, out.begin());
    return true;
}

bool SaveEncryptedMemory(const std::string& path, const CalculatorRam& ram, std::string_view appName,
                         CoreProfile& profile) {
    const auto key = DeriveSavedMemoryKey(profile);
    if (!key) return false;
    std::vector<uint8_t> block = SavedMemory::MakeStoredBlock(SavedMemory::BuildRecord(ram, appName));
    Rc4Crypt(*key, block);
    return SavedMemoryFile::Write(path, block);
}

bool LoadEncryptedMemory(const std::string& path, std::string_view appName, CoreProfile& profile,
                         CalculatorRam& out) {
    std::vector<uint8_t> fileBytes;
    // A file that cannot be read leaves nothing to set aside, so no rejected copy is made.
    if (!SavedMemoryFile::ReadAll(path, fileBytes)) return false;
    SavedMemory memory;
    if (memory.Load(fileBytes, profile) && memory.ExtractRam(appName, out)) return true;
    // The calculator starts fresh and its next save replaces the file: a copy of what was there
    // stays beside it (one copy, replaced the next time), so a damaged file is not lost at once.
    SavedMemoryFile::Write(path + SavedMemoryFile::kRejectedSuffix, fileBytes);
    return false;
}
