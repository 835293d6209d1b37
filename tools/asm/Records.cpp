/*
 * Converts a code image to Intel HEX text and back. Records cuts the chunks into pieces, Entries
 * adds segment entries between them, and WriteIntelHex prints the list. ReadIntelHex rebuilds such
 * a list from text and checks its syntax and checksums, while CheckRecords separately tests where
 * the records lie and whether they overlap. DivideAmongWriters deals a list out in order. The
 * functions share no state, and the order of the entries matters throughout.
 */
#include <algorithm>
#include <cstdio>

#include "U8Records.h"

namespace u8asm {

// Chunks are cut separately, so two chunks that meet inside one 16-byte line give two records for
// that line.
std::vector<Record> Records(const Image& image) {
    std::vector<Record> records;
    for (const Chunk& chunk : image.chunks) {
        uint32_t a = chunk.address;
        while (a < chunk.End()) {
            // Gives the start of the next 16-byte line. A 20-byte chunk at 0x105 is cut at 0x110,
            // giving records of 11 and 9 bytes.
            const uint32_t lineEnd = (a | 0xF) + 1;
            const uint32_t end = std::min(lineEnd, chunk.End());
            Record r;
            r.address = a;
            r.bytes.assign(chunk.bytes.begin() + (a - chunk.address),
                           chunk.bytes.begin() + (end - chunk.address));
            records.push_back(std::move(r));
            a = end;
        }
    }
    return records;
}

std::vector<Entry> Entries(const std::vector<Record>& records) {
    std::vector<Entry> entries;
    // Forces a segment entry before the first record even when its segment is 0, which equals the
    // initial value of segment.
    bool first = true;
    uint32_t segment = 0;
    for (const Record& r : records) {
        const uint32_t s = r.address >> 16;
        // Records are not sorted, so going back to an earlier segment adds a new entry for it.
        if (first || s != segment) {
            entries.push_back(Entry{true, s, {}});
            segment = s;
            first = false;
        }
        entries.push_back(Entry{false, 0, r});
    }
    return entries;
}

namespace {

// The length field has two digits, so n must be below 256.
void AppendHexLine(std::string& out, uint8_t type, uint16_t address, const uint8_t* data, size_t n) {
    char buf[16];
    unsigned sum = static_cast<unsigned>(n) + (address >> 8) + (address & 0xFF) + type;
    snprintf(buf, sizeof buf, ":%02X%04X%02X", static_cast<unsigned>(n), address, type);
    out += buf;
    for (size_t i = 0; i < n; ++i) {
        snprintf(buf, sizeof buf, "%02X", data[i]);
        out += buf;
        sum += data[i];
    }
    // The checksum makes all bytes of the line add up to 0 modulo 256. For segment 1 the sum is 2
    // + 4 + 1 = 7, so F9 is written. The outer mask turns 0x100 into 00 when the sum's low byte is
    // already 0.
    snprintf(buf, sizeof buf, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    out += buf;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string WriteIntelHex(const std::vector<Entry>& entries) {
    std::string out;
    for (const Entry& e : entries) {
        if (e.isSegment) {
            // The segment is stored high byte first.
            const uint8_t seg[2] = {static_cast<uint8_t>(e.segment >> 8), static_cast<uint8_t>(e.segment)};
            AppendHexLine(out, 4, 0, seg, 2);
        } else {
            // Only the low 16 address bits are printed; a reader takes the upper ones from the
            // last segment entry before this record.
            AppendHexLine(out, 0, static_cast<uint16_t>(e.record.address & 0xFFFF), e.record.bytes.data(),
                          e.record.bytes.size());
        }
    }
    out += ":00000001FF\n";
    return out;
}

// On failure, entries still holds what was read before the bad line, so callers must look at the
// result first. error is written only on failure.
bool ReadIntelHex(std::string_view text, std::vector<Entry>& entries, std::string& error) {
    entries.clear();
    uint32_t segment = 0;
    int lineNumber = 0;
    bool ended = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        // Blank lines are counted for messages but otherwise ignored, even after the end record.
        if (line.empty()) continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (ended) {
            error = where + "data after the end record";
            return false;
        }
        // The shortest record is a colon and five bytes in hex, 11 characters. Digits come in
        // pairs, so the whole length is odd. This also guarantees that the header bytes read below
        // exist.
        if (line[0] != ':' || line.size() < 11 || line.size() % 2 == 0) {
            error = where + "not an Intel HEX record";
            return false;
        }
        std::vector<uint8_t> bytes;
        for (size_t i = 1; i + 1 < line.size(); i += 2) {
            const int hi = HexDigit(line[i]), lo = HexDigit(line[i + 1]);
            if (hi < 0 || lo < 0) {
                error = where + "bad hexadecimal digit";
                return false;
            }
            bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
        unsigned sum = 0;
        for (uint8_t b : bytes) sum += b;
        // The 5 counts the length byte, two address bytes, the type and the checksum.
        if (bytes[0] + 5u != bytes.size()) {
            error = where + "length does not match the record";
            return false;
        }
        // The sum includes the checksum byte, so an intact record gives 0 in the low 8 bits.
        if ((sum & 0xFF) != 0) {
            error = where + "checksum mismatch";
            return false;
        }
        const uint16_t address = static_cast<uint16_t>(bytes[1] << 8 | bytes[2]);
        switch (bytes[3]) {
            case 0: {
                Entry e;
                // With segment 1 and address 0x2340 this is 0x12340. Before any segment record the
                // segment is 0.
                e.record.address = (segment << 16) + address;
                e.record.bytes.assign(bytes.begin() + 4, bytes.end() - 1);
                entries.push_back(std::move(e));
                break;
            }
            case 1:
                // Reading goes on after the end record so that later data is reported as an error.
                ended = true;
                break;
            case 4:
                // The length test above only proves that the record agrees with itself; two data
                // bytes are needed before bytes[4] and bytes[5] are combined.
                if (bytes[0] != 2) {
                    error = where + "extended linear address record needs 2 bytes";
                    return false;
                }
                segment = static_cast<uint32_t>(bytes[4] << 8 | bytes[5]);
                entries.push_back(Entry{true, segment, {}});
                break;
            default:
                error = where + "unsupported record type " + std::to_string(bytes[3]);
                return false;
        }
    }
    if (!ended) {
        error = "no end record";
        return false;
    }
    return true;
}

// Returns an empty string when every record passes, otherwise a message for the first one that
// fails.
std::string CheckRecords(const std::vector<Entry>& entries) {
    std::vector<uint8_t> written(kCodeSize, 0);
    for (const Entry& e : entries) {
        if (e.isSegment) continue;
        const Record& r = e.record;
        char where[64];
        snprintf(where, sizeof where, "record at 0x%05X: ", r.address);
        if (r.bytes.empty() || r.bytes.size() > 16) return std::string(where) + "length must be 1 to 16";
        // At 0x10A the offset in the line is 10, so 6 bytes fit and 7 are rejected.
        if ((r.address & 0xF) + r.bytes.size() > 16) return std::string(where) + "crosses a 16-byte line";
        // Must come before the loop below, which uses these addresses as indexes into written.
        if (r.address + r.bytes.size() > kCodeSize)
            return std::string(where) + "outside code 0x00000-0x3FFFF";
        for (size_t i = 0; i < r.bytes.size(); ++i) {
            // The increment marks the byte as written while the test sees the earlier count, so
            // the second write to an address fails.
            if (written[r.address + i]++) return std::string(where) + "writes a byte written before";
        }
    }
    return {};
}

std::vector<std::vector<Entry>> DivideAmongWriters(const std::vector<Entry>& entries) {
    std::vector<std::vector<Entry>> writers(kWriterCount);
    for (size_t i = 0; i < entries.size(); ++i) {
        // The last writer takes whatever exceeds the others' shares. With few entries the later
        // lists stay empty, but there are still kWriterCount of them.
        const size_t w = std::min(i / kEntriesPerWriter, static_cast<size_t>(kWriterCount - 1));
        writers[w].push_back(entries[i]);
    }
    return writers;
}

}  // namespace u8asm
