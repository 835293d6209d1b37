// Model data of the display: strip heights and edges, the drawing of the indicator strip, the
// dot-matrix origins and the capture size. DisplayManager reaches it only through a
// ModelDataHolder built for the duration of one call.
#pragma once

#include <cstdint>

class DisplayManager;

// The model-data interface. Objects are never deleted through it, hence no virtual destructor.
class ModelDataManage {
  public:
    // Pixel height of an indicator-strip bitmap: the lit capture strip of zoom (1 to 3, any
    // other value taken as 2) with forCapture, the lit display strip otherwise.
    virtual int GetStripHeight(int zoom, bool forCapture) = 0;
    // Right edge of a segment: table x2 for scaleIndex 3, x3 for 4, x1 for any other value.
    virtual int GetStripEdge(int scaleIndex, int segment) = 0;
    virtual int Reserved1(int) = 0;
    virtual int Reserved2(int, int) = 0;
    // Draws the 20 segments of lcd through the owner; compact is not used.
    virtual void DrawIndicatorStrip(const uint8_t* lcd, bool forCapture, int zoom, bool compact) = 0;
    // Copies length bytes; blank zeroes dst from byte 32 on. Returns 1.
    virtual int CopyLcdBuffer(const uint8_t* src, uint8_t* dst, int length, bool blank) = 0;
    // Unscaled dot-matrix origin. Layout 2 capture, 0 compact, anything else face.
    virtual int GetDotMatrixOrigin(int base, bool xAxis, int offset, int layout) = 0;
    // Capture image size for zoom; returns 2 * zoom + stripHeight.
    virtual int GetCaptureSize(int zoom, int stripHeight, int* width, int* height) = 0;

  protected:
    ~ModelDataManage() = default;
};

// The calculator's model data, measuring and drawing for one DisplayManager.
class Qv418Data final : public ModelDataManage {
  public:
    DisplayManager* owner = nullptr;

    int GetStripHeight(int zoom, bool forCapture) override;
    int GetStripEdge(int scaleIndex, int segment) override;
    int Reserved1(int) override { return 0; }
    int Reserved2(int, int) override { return 0; }
    void DrawIndicatorStrip(const uint8_t* lcd, bool forCapture, int zoom, bool compact) override;
    int CopyLcdBuffer(const uint8_t* src, uint8_t* dst, int length, bool blank) override;
    int GetDotMatrixOrigin(int base, bool xAxis, int offset, int layout) override;
    int GetCaptureSize(int zoom, int stripHeight, int* width, int* height) override;
};

// Picks the model object for a DisplayManager's modelId: the embedded Qv418Data for 0, none
// (impl null) for any other id.
struct ModelDataHolder {
    explicit ModelDataHolder(DisplayManager* owner);
    ModelDataHolder(const ModelDataHolder&) = delete;
    ModelDataHolder& operator=(const ModelDataHolder&) = delete;

    int modelId;
    ModelDataManage* impl;
    Qv418Data qv418;
};
