// A long calculation (300C150) from "=" to the result: in the main window on Qt's offscreen
// platform, and through the same core without a window, the way the headless runner hosts it
// (the core's posted calls run on the host's own thread). What the window costs on top is the
// price of its display refreshes; the program prints the ratio at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "app/CTavrolinEmulatorDlg.h"
#include "core/CoreMessages.h"
#include "core/U8Control.h"
#include "model/KeyTable.h"

namespace {

using Clock = std::chrono::steady_clock;

// 300 nCr 150 waits at the "=" that starts it.
const char* const kSetupKeys[] = {"AC", "K3", "K0", "K0", "SHIFT", "DIV", "K1", "K5", "K0"};

KeyCodePair Key(const char* name) {
    const KeyDef* key = FindKeyDef(name);
    return key != nullptr ? KeyCodePair{key->code1, key->code2} : KeyCodePair{};
}

// What both hosts offer the measurement: the core, a count of the key waits the host has shown,
// and a way to let the host work until a condition holds.
struct Host {
    virtual ~Host() = default;
    virtual U8Control& Core() = 0;
    virtual int KeyWaits() const = 0;
    virtual void RunUntil(const std::function<bool()>& done) = 0;
};

// The runner's way: posted calls queue up and run on this thread.
class HeadlessHost final : public Host, public CoreNotify {
  public:
    HeadlessHost() { core.Start(this); }
    ~HeadlessHost() override { core.Stop(); }

    void PostToWindow(std::function<void()> call) override {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(call));
        posted.notify_one();
    }
    void OnCoreMessage(uint32_t message, uintptr_t, intptr_t) override {
        if (message == WM_EMU_LCD_REFRESH && !core.LcdBlank()) ++keyWaits;
    }
    U8Control& Core() override { return core; }
    int KeyWaits() const override { return keyWaits; }
    void RunUntil(const std::function<bool()>& done) override {
        while (!done()) {
            std::function<void()> call;
            {
                std::unique_lock lock(mutex);
                posted.wait(lock, [&] { return !queue.empty(); });
                call = std::move(queue.front());
                queue.pop_front();
            }
            call();
        }
    }

  private:
    U8Control core;
    int keyWaits = 0;
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> queue;
};

// The main window, counting the key waits it is shown.
class CountingWindow final : public CTavrolinEmulatorDlg {
  public:
    using CTavrolinEmulatorDlg::CTavrolinEmulatorDlg;
    void OnCoreMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        if (message == WM_EMU_LCD_REFRESH && !Core().LcdBlank()) ++keyWaits;
        CTavrolinEmulatorDlg::OnCoreMessage(message, wParam, lParam);
    }
    int keyWaits = 0;
};

class WindowHost final : public Host {
  public:
    explicit WindowHost(const std::string& ramPath) : window(ramPath) {
        window.Init();
        window.show();
    }
    U8Control& Core() override { return window.Core(); }
    int KeyWaits() const override { return window.keyWaits; }
    void RunUntil(const std::function<bool()>& done) override {
        while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

  private:
    CountingWindow window;
};

// Types the keys before "=" and waits until the firmware has taken them all and waits again.
void TypeSetup(Host& host) {
    for (const char* name : kSetupKeys) host.Core().Push(Key(name).code1, Key(name).code2);
    host.RunUntil([&] { return host.Core().Count() == 0; });
    const int waits = host.KeyWaits();
    host.RunUntil([&] { return host.KeyWaits() > waits; });
}

// The time from "=" until the host was shown the key wait after the result.
double TimeCalculation(Host& host) {
    TypeSetup(host);
    const int waits = host.KeyWaits();
    const auto start = Clock::now();
    host.Core().Push(Key("EQ").code1, Key("EQ").code2);
    host.RunUntil([&] { return host.KeyWaits() > waits; });
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double meanSeconds[2] = {0, 0};  // headless, window

void Measure(benchmark::State& state, Host& host, int slot) {
    double total = 0;
    for (auto _ : state) {
        const double seconds = TimeCalculation(host);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (state.iterations() > 0) meanSeconds[slot] = total / static_cast<double>(state.iterations());
}

void BM_LongCalculationHeadless(benchmark::State& state) {
    HeadlessHost host;
    Measure(state, host, 0);
}
BENCHMARK(BM_LongCalculationHeadless)->UseManualTime()->Unit(benchmark::kMillisecond);

QTemporaryDir* scratch = nullptr;

void BM_LongCalculationInTheWindow(benchmark::State& state) {
    WindowHost host((scratch->path() + QStringLiteral("/calculator.tmp")).toStdString());
    Measure(state, host, 1);
}
BENCHMARK(BM_LongCalculationInTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window keeps its settings and the calculator memory: never the user's own.
    QTemporaryDir home;
    scratch = &home;
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const QString dir = home.path() + '/' + QLatin1String(var);
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(var, dir.toLocal8Bit());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavrolin-emulator"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (meanSeconds[0] > 0 && meanSeconds[1] > 0) {
        std::printf("300C150, window / headless: %.2f ms / %.2f ms = %.2fx (goal: at most 1.5x)\n",
                    meanSeconds[1] * 1e3, meanSeconds[0] * 1e3, meanSeconds[1] / meanSeconds[0]);
    }
    return 0;
}
