// The processor simulator's public operations: one simulated nX-U8/100 core per process,
// driven by the emulator core exactly as a host drives the hardware. The core runs on a
// thread of its own after SimStart and calls the host back (SetCallbackFunc) on that thread
// whenever the firmware enters STOP mode. Every operation returns 0 on success and a
// negative value on a bad argument; callers in this program do not look at the results.
#pragma once

#include <cstdint>

// One maskable (or, for entry 0, non-maskable) interrupt source; 40 bytes, little-endian.
struct InterruptTableEntry {
    uint32_t vector;           // code address of the vector slot (0x08 + 2i)
    uint32_t enableRegister;   // data address of the enable register; 0 = no enable bit
    uint8_t enableBit;         // 0..7
    uint8_t padding1[3];
    uint32_t requestRegister;  // data address of the request register
    uint8_t requestBit;        // 0..7
    char name[20];             // ASCII, zero-filled
    uint8_t padding2[3];
};
static_assert(sizeof(InterruptTableEntry) == 40, "InterruptTableEntry is a 40-byte record");

// Reasons passed to the host callback.
enum SimCallbackReason : int {
    SimCallbackServiceRequest = 2,  // the firmware entered STOP mode and waits for an interrupt
};

// Called on the simulator thread; the simulated processor does not run while it runs.
using SimCallbackProc = void (*)(int reason, void* user);

int SetMemoryModel(int model);
int SetCodeMemorySize(uint32_t firstAddress, uint32_t lastAddress);
int SetDataMemorySize(uint32_t firstAddress, uint32_t lastAddress);
int SetRomWindowSize(uint32_t firstAddress, uint32_t lastAddress);
int SetCodeMemoryDefaultCode(uint8_t code);
int SetInterruptTable(int count, const InterruptTableEntry* table);
int SetCallbackFunc(SimCallbackProc callback, void* user);
int SetWait(int wait);
int WriteCodeMemory(uint32_t address, uint32_t length, const uint8_t* data);
int ReadDataMemory(uint32_t address, uint32_t length, uint8_t* out);
int WriteDataMemory(uint32_t address, uint32_t length, const uint8_t* data);
int WriteBitDataMemory(uint32_t address, int bit, int value);
int SimReset();
// True while a reset asked for from another thread waits for the simulator thread, which carries
// it out before the processor executes anything more; callable from the callback.
bool SimResetPending();
int SimStart();
int SimStop();
