// Where in data memory the host and the firmware meet: the service mailbox (request byte and key
// code bytes), the interrupt and timer registers the requests use, the start flag and the ROM's
// identification. The one list on the host's side: the core, its tests and the firmware tests'
// stand-in host all read it. (The firmware's own names for them are in firmware/ram.inc.)
#pragma once

#include <cstdint>

namespace u8map {
inline constexpr uint32_t kInterruptRequest0 = 0xF014;
inline constexpr int kXi0IntBit = 1;  // answer with a key
inline constexpr int kTm0IntBit = 5;  // every other answer
inline constexpr uint32_t kTimerLow = 0xF020;
inline constexpr uint32_t kTimerHigh = 0xF021;
inline constexpr uint32_t kStartFlag = 0xF050;
inline constexpr uint32_t kMailbox = 0x48DFF;
inline constexpr uint32_t kMailboxSize = 256;
inline constexpr uint32_t kRequestByte = 0x48E00;
inline constexpr uint32_t kKeyCode1 = 0x48E01;
inline constexpr uint32_t kKeyCode2 = 0x48E02;
inline constexpr uint32_t kQrText = 0x4A800;
inline constexpr uint32_t kDataEnd = 0x8FFFF;  // last data address
inline constexpr uint32_t kRomVersion = 0x3FFEE;
inline constexpr uint32_t kRomSubVersion = 0x3FFF4;
inline constexpr uint32_t kRomChecksum = 0x3FFF6;
}  // namespace u8map
