// The generated writers of the test image, run against a recording WriteCodeMemory: each writer
// makes exactly the calls of its slice of the record stream, in stream order.
#include <gtest/gtest.h>

#include "WriterTestImage.h"
#include "sim/SimU8.h"

namespace {

struct Call {
    uint32_t address;
    std::vector<uint8_t> bytes;
};
std::vector<Call> g_calls;

}  // namespace

// Stands in for the simulator's WriteCodeMemory in this test program.
int WriteCodeMemory(uint32_t address, uint32_t length, const uint8_t* data) {
    g_calls.push_back(Call{address, std::vector<uint8_t>(data, data + length)});
    return 0;
}

namespace {

std::vector<std::vector<u8asm::Entry>> ExpectedSlices() {
    return u8asm::DivideAmongWriters(writertest::ImageEntries());
}

TEST(GeneratedWriters, EachMakesTheCallsOfItsSliceInOrder) {
    const auto slices = ExpectedSlices();
    ASSERT_GT(slices[1].size(), 0u) << "the test image should fill more than one writer";
    ASSERT_EQ(slices[8].size(), 0u) << "the test image should leave the last writers empty";
    for (size_t w = 0; w < 9; ++w) {
        g_calls.clear();
        writertest::kWriters[w]();
        std::vector<Call> expected;
        for (const u8asm::Entry& e : slices[w]) {
            if (!e.isSegment) expected.push_back(Call{e.record.address, e.record.bytes});
        }
        ASSERT_EQ(g_calls.size(), expected.size()) << "writer " << w + 1;
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(g_calls[i].address, expected[i].address) << "writer " << w + 1 << " call " << i;
            ASSERT_EQ(g_calls[i].bytes, expected[i].bytes) << "writer " << w + 1 << " call " << i;
        }
    }
}

}  // namespace
