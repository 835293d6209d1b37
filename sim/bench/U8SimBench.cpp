// Simulator speed on a fixed, realistic instruction mix: a routine that walks a buffer with
// loads, arithmetic, compares and stores, called from a loop with BL/RT and PUSH/POP.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sim/U8Core.h"

namespace {

// Words in code memory, by start address. The main loop never ends; the benchmark stops it by
// instruction budget.
struct Block {
    uint32_t address;
    std::vector<uint16_t> words;
};

const std::vector<Block> kProgram = {
    {0x0000, {0xE000, 0x0100}},  // SP = 0xE000, reset entry 0x0100
    {0x0100,
     {
         0xE400,          // MOV ER4, #0
         0xE820,          // 0x0102 loop: MOV ER8, #32        ; element count
         0xF001, 0x0140,  // BL 0:0140
         0xF446,          // ADD ER4, ER4
         0x7A10,          // CMP R10, #0x10
         0xC8FA,          // BNE loop
         0xCEF9,          // BAL loop
     }},
    {0x0140,
     {
         0xF8CE,          // PUSH LR
         0xF45E,          // PUSH ER4
         0x9012, 0xD000,  // L ER0, 0xD000
         0xE200,          // MOV ER2, #0
         0xE600,          // MOV ER6, #0
         0x9368, 0xD000,  // 0x014C inner: L R3, 0xD000[ER6]
         0x8031,          // ADD R0, R3
         0x6100,          // ADDC R1, #0
         0x9369, 0xD100,  // ST R3, 0xD100[ER6]
         0xE681,          // ADD ER6, #1
         0xE8FF,          // ADD ER8, #-1
         0xC8F7,          // BNE inner
         0x9013, 0xD200,  // ST ER0, 0xD200
         0xF41E,          // POP ER4
         0xF28E,          // POP PC
     }},
};

void LoadBenchProgram(u8sim::Core& core) {
    for (const Block& block : kProgram) {
        for (size_t i = 0; i < block.words.size(); ++i) {
            const uint8_t bytes[2] = {static_cast<uint8_t>(block.words[i]),
                                      static_cast<uint8_t>(block.words[i] >> 8)};
            core.WriteCode(block.address + 2 * static_cast<uint32_t>(i), bytes);
        }
    }
    core.Reset();
}

void BM_InstructionMix(benchmark::State& state) {
    u8sim::Core core;
    LoadBenchProgram(core);
    constexpr uint64_t kSlice = 1'000'000;
    for (auto _ : state) {
        core.Run(kSlice);
        benchmark::DoNotOptimize(core.Regs().r[0]);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSlice));
    if (core.UndefinedCount() != 0) state.SkipWithError("the benchmark program hit an undefined word");
}
BENCHMARK(BM_InstructionMix)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // --budget=N changes the headline run's length, e.g. for a run under callgrind, where the
    // host instructions per simulated instruction are the difference of two budgets' counts.
    uint64_t budget = 300'000'000;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--budget=", 9) == 0) budget = std::strtoull(argv[i] + 9, nullptr, 10);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The headline figure, measured on the same mix over a fixed budget.
    u8sim::Core core;
    LoadBenchProgram(core);
    const auto start = std::chrono::steady_clock::now();
    core.Run(budget);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("simulated instructions per second: %.0f\n", static_cast<double>(budget) / seconds.count());
    return 0;
}
