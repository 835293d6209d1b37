/*
 * Builds the small programs that run in the simulator in place of the calculator firmware, and
 * gives tests direct access to its data memory. A test turns a list of steps into assembler text,
 * has it assembled into chunks, and hands them to UseProgram. The first image writer later copies
 * those chunks into code memory. The chunk list is shared between the test and the writer, so both
 * take the same lock.
 */
#include "TestFirmware.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <sstream>

#include "firmware/FirmwareImage.h"
#include "sim/SimU8.h"

namespace testfw {
namespace {

std::mutex programLock;
std::vector<u8asm::Chunk> program;

}  // namespace

std::vector<u8asm::Chunk> AssembleProgram(const std::string& source) {
    const u8asm::Result result = u8asm::Assemble(source);
    EXPECT_TRUE(result.Ok()) << result.ErrorText() << "\n" << source;
    return result.image.chunks;
}

// Emits the boot code, one straight-line block per step, an endless tail and the enter_stop
// routine. The boot code saves 0xF014 before clearing it, so a test can see an interrupt request
// that was pending when the program began.
std::vector<u8asm::Chunk> RequestScript(const std::vector<Step>& steps, End end) {
    std::ostringstream s;
    s << "    org 0\n    dw 0xF000\n    dw start\n    org 0x100\n"
         "start:\n"
         "    l r0, "
      << kBoots << "\n    add r0, #1\n    st r0, " << kBoots
      << "\n"
         "    l r0, 0xF014\n    st r0, "
      << kIrqAtBoot
      << "\n"
         "    mov r0, #0\n    st r0, 0xF014\n    st r0, "
      << kStepsDone << "\n    st r0, " << kStepsStarted
      << "\n"
         // Wake from STOP on XI0INT and TM0INT; interrupts stay masked, so the program goes on
         // after the STOP entry and reads the request register itself.
         "    mov r0, #0x22\n    st r0, 0xF010\n"
         "    mov r0, #1\n    st r0, 0xF800\n";
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        // Up to 255 steps fit: the last entry then ends at 0xD3FB, just below kStepsStarted at
        // 0xD3FC, and the step number still fits in one byte.
        const uint32_t log = kLog + 4 * static_cast<uint32_t>(i);
        // The timer goes out low byte first: 800 is 0x0320, so 0xF020 gets 0x20 and 0xF021 gets
        // 0x03. kStepsDone is stored last, after the log bytes, so a reader that sees the count
        // also finds the entry complete.
        s << "    mov r0, #" << (step.timer & 0xFF) << "\n    st r0, 0xF020\n"
          << "    mov r0, #" << (step.timer >> 8) << "\n    st r0, 0xF021\n"
          << "    mov r0, #" << (i + 1) << "\n    st r0, " << kLcdMarker << "\n    st r0, " << kStepsStarted
          << "\n"
          << "    mov r0, #" << int{step.request} << "\n    st r0, 4:0x8E00\n"
          << "    bl enter_stop\n"
          << "    l r0, 0xF014\n    st r0, " << log << "\n"
          << "    l r0, 4:0x8E01\n    st r0, " << log + 1 << "\n"
          << "    l r0, 4:0x8E02\n    st r0, " << log + 2 << "\n"
          << "    l r0, 4:0x8E00\n    st r0, " << log + 3 << "\n"
          << "    mov r0, #0\n    st r0, 0xF014\n"
          << "    mov r0, #" << (i + 1) << "\n    st r0, " << kStepsDone << "\n";
    }
    if (end == End::Spin) {
        s << "spin:\n    b spin\n";
    } else {
        s << kIdleLoop;
    }
    s << kEnterStop;
    return AssembleProgram(s.str());
}

uint8_t Ram(uint32_t address) {
    uint8_t value = 0;
    ReadDataMemory(address, 1, &value);
    return value;
}

void Fill(uint32_t address, size_t length, uint8_t value) {
    const std::vector<uint8_t> bytes(length, value);
    WriteDataMemory(address, static_cast<uint32_t>(length), bytes.data());
}

void UseProgram(std::vector<u8asm::Chunk> chunks) {
    std::lock_guard lock(programLock);
    program = std::move(chunks);
}

}  // namespace testfw

// The writers, as the firmware library has them: chunks of 1 to 16 bytes inside one 16-byte line.
void WriteFirmwareImage1() {
    std::lock_guard lock(testfw::programLock);
    for (const u8asm::Chunk& chunk : testfw::program) {
        uint32_t address = chunk.address;
        size_t done = 0;
        while (done < chunk.bytes.size()) {
            // The first piece ends at the line boundary: ten bytes at 0x3FFEE go out as 2 and then
            // 8.
            const size_t length = std::min<size_t>(16 - address % 16, chunk.bytes.size() - done);
            WriteCodeMemory(address, static_cast<uint32_t>(length), chunk.bytes.data() + done);
            address += static_cast<uint32_t>(length);
            done += length;
        }
    }
}
// The first writer puts out the whole program, so the other eight have nothing to add.
void WriteFirmwareImage2() {}
void WriteFirmwareImage3() {}
void WriteFirmwareImage4() {}
void WriteFirmwareImage5() {}
void WriteFirmwareImage6() {}
void WriteFirmwareImage7() {}
void WriteFirmwareImage8() {}
void WriteFirmwareImage9() {}
