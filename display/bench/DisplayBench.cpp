// How long one paint of the display and of the face takes, at the scales a user sees.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <array>

#include "display/Keyboard.h"

namespace {

// Times single paints of the LCD and of the key face into off-screen images. Each benchmark sizes
// its display object and allocates the target before the timed loop, so only painting and the
// painter's own set-up and end are measured. The benchmark argument is a size in percent, and the
// LCD runs share one fixed byte pattern, which keeps their results comparable.
std::array<uint8_t, 2048> SampleLcd() {
    std::array<uint8_t, 2048> lcd{};
    // The cast wraps at 256: index 6 gives 233, index 7 gives 270, stored as 14.
    for (size_t i = 0; i < lcd.size(); ++i) lcd[i] = static_cast<uint8_t>(i * 37 + 11);
    return lcd;
}

// Sizes the face to percent of its base size and returns an image of that size to draw into.
QImage ScaleFace(Keyboard& kb, int percent) {
    int w = 0, h = 0;
    kb.GetBaseSize(&w, &h);
    kb.SetSize(w * percent / 100, h * percent / 100, true);
    return QImage(std::max(kb.width, 1), std::max(kb.height, 1), QImage::Format_RGB32);
}

void BM_DrawLcdCompact(benchmark::State& state) {
    DisplayManager dm(true);
    // Fractions are cut off: at 199 percent the size is 386 x 145.
    dm.SetSize(static_cast<int>(194 * state.range(0) / 100.0), static_cast<int>(73 * state.range(0) / 100.0),
               true);
    QImage target(dm.width + 4, dm.height + 4, QImage::Format_RGB32);
    const auto lcd = SampleLcd();
    for (auto _ : state) {
        // Made anew in each pass, so its destructor ends the painting within the measured time.
        QPainter p(&target);
        dm.DrawLcd(&p, lcd.data(), false);
    }
}
BENCHMARK(BM_DrawLcdCompact)->Arg(100)->Arg(199)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_DrawLcdOnFace(benchmark::State& state) {
    Keyboard kb;
    QImage target = ScaleFace(kb, static_cast<int>(state.range(0)));
    const auto lcd = SampleLcd();
    for (auto _ : state) {
        QPainter p(&target);
        kb.DrawLcd(&p, lcd.data(), false);
    }
}
BENCHMARK(BM_DrawLcdOnFace)->Arg(50)->Arg(75)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

void BM_DrawFace(benchmark::State& state) {
    Keyboard kb;
    QImage target = ScaleFace(kb, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QPainter p(&target);
        kb.DrawFace(&p, false);
    }
}
BENCHMARK(BM_DrawFace)->Arg(75)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when the application object is built, so it must be set first. A
    // platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
