// Cost of whole calculations typed on the keys: host time per run of "AC, the keys, =" and
// the simulator's instructions for the '=' alone (counter "instructions") and for the whole
// run with the typing (counter "all_instructions").
#include <benchmark/benchmark.h>

#include <string>

#include "tests/firmware/FirmwareHost.h"

namespace {

// One calculation, registered under its name; the keys leave out AC and '=' because the benchmark
// adds them.
struct BenchCase {
    const char* name;
    const char* keys;  // typed after AC, before '='
};

// Each calculation must end in a result on text row 6, or its run is skipped as an error. Function
// keys need their own RPAREN: in FunctionChain, LN, SHIFT LN and SQRT are closed by three.
const BenchCase kCases[] = {
    {"Factorial69", "K6 K9 SHIFT XINV"},
    {"NCr300_150", "K3 K0 K0 SHIFT DIV K1 K5 K0"},
    {"FunctionChain",
     "LN SHIFT LN SQRT K2 K0 RPAREN RPAREN RPAREN X2 ADD SHIFT HYP SIN K3 RPAREN MUL K1 K2 SHIFT "
     "MUL K5 ADD SIN COS TAN K1 K2 K3 RPAREN RPAREN RPAREN"},
    {"NestedPowers", "LPAREN K1 DOT K0 K1 XY K1 K0 K0 RPAREN RPAREN XY K2 DOT K5 RPAREN SHIFT XY K7 K7"},
    {"LongSum",
     "K1 K2 K3 DOT K4 K5 ADD K6 K7 K8 DOT K9 MUL K2 SUB K3 DIV K7 ADD K1 K2 K3 DOT K4 K5 ADD K6 K7 K8 "
     "DOT K9 MUL K2 SUB K3 DIV K7"},
    {"FractionSum", "K1 FRAC K3 ADD K2 FRAC K7 ADD K5 FRAC K1 K1 ADD K1 FRAC K1 K3"},
};

void BM_Calculation(benchmark::State& state, const BenchCase& c) {
    // One host serves all iterations, so start-up is not timed, and the leading AC clears what the
    // previous iteration left.
    fwtest::FirmwareHost host;
    if (!host.RunUntilKeyWait()) {
        state.SkipWithError("the firmware did not start");
        return;
    }
    const std::string typing = std::string("AC ") + c.keys;
    uint64_t equals = 0;
    uint64_t all = 0;
    for (auto _ : state) {
        const uint64_t start = host.Core().InstructionCount();
        if (!host.Press(typing)) {
            state.SkipWithError("typing did not end in a key wait");
            return;
        }
        const uint64_t typed = host.Core().InstructionCount();
        if (!host.Press("EQ") || host.Text(6).empty()) {
            state.SkipWithError("'=' gave no result");
            return;
        }
        // Both counts are overwritten each time round, so the counters report the last iteration,
        // not a sum or a mean.
        equals = host.Core().InstructionCount() - typed;
        all = host.Core().InstructionCount() - start;
    }
    state.counters["instructions"] = static_cast<double>(equals);
    state.counters["all_instructions"] = static_cast<double>(all);
}

// Registration runs while the globals are initialised, before main looks for benchmarks to run.
const bool kRegistered = [] {
    for (const BenchCase& c : kCases) benchmark::RegisterBenchmark(c.name, BM_Calculation, c);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
