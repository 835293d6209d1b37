// A firmware image for the core's tests: the nine image writers of this test program write a
// small assembled program instead of the calculator firmware. The request-script program issues
// a list of host requests one after the other and logs what the host answered to each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/asm/U8Asm.h"

namespace testfw {

// RAM the script program uses.
inline constexpr uint32_t kLog = 0xD000;  // per step 4 bytes: IRQ0, key code 1, key code 2, request byte
inline constexpr uint32_t kIrqAtBoot = 0xD3FD;           // 0xF014 as the last boot found it
inline constexpr uint32_t kBoots = 0xD3FE;               // boots since the test cleared RAM
inline constexpr uint32_t kStepsDone = 0xD3FF;           // steps answered in this boot
inline constexpr uint32_t kStepsStarted = 0xD3FC;        // steps issued in this boot
inline constexpr uint32_t kLcdMarker = 0xF800 + 2 * 32;  // dot row 1, first byte: the step number

struct Step {
    uint8_t request;
    uint16_t timer = 0;
};

enum class End {
    Idle,  // long timer requests forever
    Spin,  // a loop without requests
};

// The routine enter_stop: enters STOP mode the way the firmware does and returns after the
// host's answer (a leaf routine, called with BL).
inline constexpr const char* kEnterStop =
    "enter_stop:\n"
    "    mov r0, #0x50\n    st r0, 0xF008\n    mov r0, #0xA0\n    st r0, 0xF008\n"
    "    mov r0, #2\n    st r0, 0xF009\n    nop\n    nop\n    rt\n";

// The loop idle: long timer requests (0xFFFF) one after the other, for ever.
inline constexpr const char* kIdleLoop =
    "idle:\n    mov r0, #0xFF\n    st r0, 0xF020\n    st r0, 0xF021\n"
    "    mov r0, #0\n    st r0, 4:0x8E00\n    bl enter_stop\n"
    "    mov r0, #0\n    st r0, 0xF014\n    b idle\n";

// Assembles the request script; fails the calling test on an assembler error.
std::vector<u8asm::Chunk> RequestScript(const std::vector<Step>& steps, End end = End::Idle);
// Assembles source; fails the calling test on an assembler error.
std::vector<u8asm::Chunk> AssembleProgram(const std::string& source);
// One byte of the simulator's data memory; length bytes of value written from address on.
uint8_t Ram(uint32_t address);
void Fill(uint32_t address, size_t length, uint8_t value);

// The program that WriteFirmwareImage1 writes from now on.
void UseProgram(std::vector<u8asm::Chunk> chunks);

}  // namespace testfw
