// The record stream: records inside 16-byte lines, blocks, segment entries, the Intel HEX form
// and the division among the nine writers.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/asm/U8Records.h"

namespace {

using u8asm::Entry;
using u8asm::Record;

// Builds small images and follows them through the record stream: Records cuts chunks into
// records, Entries adds segment entries, and the result goes to the Intel HEX writer and reader or
// is divided among the writers. Other tests construct entries or hex text directly to reach the
// checks for bad input. The image bytes count up from 1 across chunk borders, wrapping from 255 to
// 0, so in a small image a byte's value tells its position.
u8asm::Image ImageOf(const std::vector<std::pair<uint32_t, size_t>>& chunks) {
    u8asm::Image image;
    uint8_t value = 1;
    for (const auto& [address, size] : chunks) {
        u8asm::Chunk c{address, {}};
        for (size_t i = 0; i < size; ++i) c.bytes.push_back(value++);
        image.chunks.push_back(c);
    }
    return image;
}

// Keeps address and length only, so that the tables can state where the cuts fall without listing
// bytes.
std::vector<std::pair<uint32_t, size_t>> Shape(const std::vector<Record>& records) {
    std::vector<std::pair<uint32_t, size_t>> shape;
    for (const Record& r : records) shape.emplace_back(r.address, r.bytes.size());
    return shape;
}

TEST(RecordStream, BlocksAreCutAtLineEnds) {
    struct Case {
        uint32_t address;
        size_t size;
        std::vector<std::pair<uint32_t, size_t>> records;
    };
    // A record ends at the next multiple of 16, so 40 bytes from 0x105 give 11 up to 0x10F, then
    // 16, then the remaining 13. Segment borders are line ends too, which is why the 16 bytes at
    // 0x1FFF8 split at 0x20000 with no rule of their own.
    for (const Case& c : std::vector<Case>{
             {0x00100, 16, {{0x00100, 16}}},
             {0x0003D, 1, {{0x0003D, 1}}},
             {0x00105, 3, {{0x00105, 3}}},
             {0x00105, 11, {{0x00105, 11}}},
             {0x00105, 40, {{0x00105, 11}, {0x00110, 16}, {0x00120, 13}}},
             {0x00100, 33, {{0x00100, 16}, {0x00110, 16}, {0x00120, 1}}},
             {0x1FFF8, 16, {{0x1FFF8, 8}, {0x20000, 8}}},
             {0x3FFEE, 18, {{0x3FFEE, 2}, {0x3FFF0, 16}}},
         }) {
        EXPECT_EQ(Shape(u8asm::Records(ImageOf({{c.address, c.size}}))), c.records) << std::hex << c.address;
    }
}

TEST(RecordStream, RecordsCarryTheBytesInImageOrder) {
    // The higher address comes first on purpose: records follow chunk order and are not sorted by
    // address.
    const u8asm::Image image = ImageOf({{0x20008, 20}, {0x00010, 3}});
    const std::vector<Record> records = u8asm::Records(image);
    ASSERT_EQ(Shape(records),
              (std::vector<std::pair<uint32_t, size_t>>{{0x20008, 8}, {0x20010, 12}, {0x00010, 3}}));
    // The first record takes bytes 1 to 8, so the second starts with 9; the second chunk goes on
    // at 21.
    EXPECT_EQ(records[1].bytes.front(), 9);
    EXPECT_EQ(records[2].bytes, (std::vector<uint8_t>{21, 22, 23}));
}

TEST(RecordStream, SegmentEntryBeforeTheFirstRecordAndAtEverySegmentChange) {
    const auto entries =
        u8asm::Entries(u8asm::Records(ImageOf({{0x00010, 2}, {0x1FFFE, 4}, {0x20010, 1}, {0x00020, 1}})));
    std::string pattern;
    // S and a number stand for a segment entry, r for a record. The chunk at 0x1FFFE is cut at
    // 0x20000 and so needs S1 and S2, while the next one stays in segment 2 and needs none. Going
    // back to segment 0 needs a new S0.
    for (const Entry& e : entries) pattern += e.isSegment ? "S" + std::to_string(e.segment) : "r";
    EXPECT_EQ(pattern, "S0rS1rS2rrS0r");
}

TEST(IntelHex, WritesAndReadsBackTheEntries) {
    const auto entries =
        u8asm::Entries(u8asm::Records(ImageOf({{0x00000, 4}, {0x3FFF0, 16}, {0x00105, 30}})));
    const std::string hex = u8asm::WriteIntelHex(entries);
    // One line for each entry, plus the end record.
    EXPECT_EQ(std::count(hex.begin(), hex.end(), '\n'), static_cast<long>(entries.size() + 1));
    // The last byte makes the line's bytes add up to 0 modulo 256: 04 + 01 + 02 + 03 + 04 = 0x0E,
    // which gives F2.
    EXPECT_EQ(hex.substr(0, 36), ":020000040000FA\n:0400000001020304F2\n");
    EXPECT_EQ(hex.substr(hex.size() - 12), ":00000001FF\n");
    std::vector<Entry> back;
    std::string error;
    ASSERT_TRUE(u8asm::ReadIntelHex(hex, back, error)) << error;
    ASSERT_EQ(back.size(), entries.size());
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].isSegment, entries[i].isSegment);
        EXPECT_EQ(back[i].segment, entries[i].segment);
        // A data line holds only the low 16 bits of its address, so for 0x3FFF0 the reader has to
        // add the segment read before it.
        EXPECT_EQ(back[i].record.address, entries[i].record.address);
        EXPECT_EQ(back[i].record.bytes, entries[i].record.bytes);
    }
}

TEST(IntelHex, RejectsBrokenFiles) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first row is accepted, and most others change one thing in it. The type 2 line has a
    // correct checksum, so it is refused for its type alone.
    for (const Case& c : std::vector<Case>{
             {":0B0010006164647265737320676170A7\n:00000001FF\n", ""},
             {":0B0010006164647265737320676170A8\n:00000001FF\n", "line 1: checksum mismatch"},
             {":0C0010006164647265737320676170A7\n:00000001FF\n", "line 1: length does not match the record"},
             {":020000021000EC\n:00000001FF\n", "line 1: unsupported record type 2"},
             {":0B0010006164647265737320676170A7\n", "no end record"},
             {":00000001FF\n:0100000000FF\n", "line 2: data after the end record"},
             {"0B0010006164647265737320676170A7\n", "line 1: not an Intel HEX record"},
             {":0B00100061646472657373206761ZZA7\n", "line 1: bad hexadecimal digit"},
         }) {
        std::vector<Entry> entries;
        std::string error;
        EXPECT_EQ(u8asm::ReadIntelHex(c.text, entries, error), std::string(c.error).empty()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(IntelHex, StreamRulesAreChecked) {
    auto record = [](uint32_t address, size_t size) {
        return Entry{false, 0, Record{address, std::vector<uint8_t>(size, 1)}};
    };
    struct Case {
        std::vector<Entry> entries;
        const char* error;
    };
    // The 17-byte record also crosses a line, yet the length is what gets reported, so that check
    // comes first. Nine bytes from 0x108 reach 0x110, one past the line, and four bytes from 0x100
    // already cover 0x103.
    for (const Case& c : std::vector<Case>{
             {{record(0x100, 16), record(0x3FFFF, 1)}, ""},
             {{record(0x100, 17)}, "record at 0x00100: length must be 1 to 16"},
             {{Entry{false, 0, Record{0x100, {}}}}, "record at 0x00100: length must be 1 to 16"},
             {{record(0x108, 9)}, "record at 0x00108: crosses a 16-byte line"},
             {{record(0x100, 4), record(0x103, 1)}, "record at 0x00103: writes a byte written before"},
             {{record(0x40000, 1)}, "record at 0x40000: outside code 0x00000-0x3FFFF"},
         }) {
        EXPECT_EQ(u8asm::CheckRecords(c.entries), c.error);
    }
}

TEST(Writers, CutByCountInStepsOf1500) {
    struct Case {
        size_t entries;
        std::vector<size_t> sizes;
    };
    // The first eight writers take up to 1500 entries each, 12000 together, and the ninth takes
    // whatever is left, without a limit: 14000 leaves it 2000.
    for (const Case& c : std::vector<Case>{
             {0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
             {1499, {1499, 0, 0, 0, 0, 0, 0, 0, 0}},
             {3001, {1500, 1500, 1, 0, 0, 0, 0, 0, 0}},
             {12436, {1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 436}},
             {14000, {1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 2000}},
         }) {
        std::vector<Entry> entries(c.entries);
        // The address serves as a serial number that shows the order after the division.
        for (size_t i = 0; i < entries.size(); ++i) entries[i].record.address = static_cast<uint32_t>(i);
        const auto writers = u8asm::DivideAmongWriters(entries);
        std::vector<size_t> sizes;
        std::vector<uint32_t> order;
        for (const auto& w : writers) {
            sizes.push_back(w.size());
            for (const Entry& e : w) order.push_back(e.record.address);
        }
        EXPECT_EQ(sizes, c.sizes) << c.entries;
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));  // consecutive slices, nothing lost
        EXPECT_EQ(order.size(), c.entries);
    }
}

TEST(Writers, SegmentEntryAtTheEndOfAStepStaysWithTheEarlierWriter) {
    // 1,499 records in segment 0, then a segment change: the segment entry is entry 1,500.
    u8asm::Image image = ImageOf({{0x00000, 1498 * 16}, {0x10000, 16}});
    // The opening segment entry and 1,498 full lines make 1,499 entries; the change to segment 1
    // is the 1,500th and its record the 1,501st.
    const auto entries = u8asm::Entries(u8asm::Records(image));
    ASSERT_EQ(entries.size(), 1501u);
    const auto writers = u8asm::DivideAmongWriters(entries);
    ASSERT_EQ(writers[0].size(), 1500u);
    EXPECT_TRUE(writers[0].back().isSegment);
    EXPECT_EQ(writers[0].back().segment, 1u);
    ASSERT_EQ(writers[1].size(), 1u);
    // The second writer can start without a segment entry because a record carries its full
    // address.
    EXPECT_FALSE(writers[1].front().isSegment);
}

}  // namespace
