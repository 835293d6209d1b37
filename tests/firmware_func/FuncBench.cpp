// Cost of the slowest function routines on the simulator: wall time per call and the
// simulator's instruction count per call (counter "instructions").
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "FuncMachine.h"

namespace {

struct BenchCase {
    const char* routine;
    const char* x;
    const char* y;
    int unit;
};

const BenchCase kCases[] = {
    {"FuncNCr", "300", "150", 0},     {"FuncLogB", "7", "123456.789", 0}, {"FuncRoot", "7.5", "1.23e45", 0},
    {"FuncPow", "1.5", "123.456", 0}, {"FuncAsinh", "2.5", "", 0},        {"FuncCbrt", "123.456", "", 0},
    {"FuncTan", "1.2", "", 1},        {"FuncLn", "123.456", "", 0},       {"FuncExp", "123.456", "", 0},
    {"FuncSin", "1234.5", "", 0},
};

// The arguments are parsed outside the timed loop, but each timed call still includes the harness
// work of filling records and checking them afterwards.
void BM_Function(benchmark::State& state, const BenchCase& c) {
    FuncMachine m;
    const auto x = bcdref::Parse(c.x);
    const auto y = c.y[0] ? std::optional(bcdref::Parse(c.y)) : std::nullopt;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.Call(c.routine, x, y, c.unit));
    }
    // The statistics are looked up by routine name alone, without the arguments. The average is an
    // integer division, so its fraction is lost, and the test on calls avoids dividing by zero.
    const auto& s = FuncMachine::AllStats()[c.routine];
    state.counters["instructions"] = static_cast<double>(s.calls ? s.total / s.calls : 0);
}

// The initialiser runs before main, so the cases are registered by the time the library looks for
// benchmarks to run.
const bool kRegistered = [] {
    for (const BenchCase& c : kCases) {
        benchmark::RegisterBenchmark((std::string(c.routine) + "/" + c.x).c_str(), BM_Function, c);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
