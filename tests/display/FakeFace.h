// A face model of the test's choosing: face size, origins, keys part and key table.
#pragma once

#include <vector>

#include "display/FaceModel.h"

struct FakeFace final : FaceModel {
    int faceW = 400, faceH = 800;
    int dotsX = 20, dotsY = 60;
    int lcdX = 20, lcdY = 40;
    int keysTop = 300;
    std::vector<KeyInfo> keys;
    QColor faceColour{200, 100, 50};
    QColor displayColour{90, 90, 90};
    COLORREF frameColour = 0x00FF8000;  // blue 0xFF, green 0x80, red 0

    void GetFaceBitmapSize(int* w, int* h) const override { *w = faceW, *h = faceH; }
    void GetFaceDotMatrixOrigin(int* x, int* y) const override { *x = dotsX, *y = dotsY; }
    void GetFaceLcdOrigin(int* x, int* y) const override { *x = lcdX, *y = lcdY; }
    int GetFaceKeysTop() const override { return keysTop; }
    int GetKeyCount() const override { return static_cast<int>(keys.size()); }
    bool GetKeyInfo(int index, KeyInfo* out) const override {
        if (index < 0 || index >= GetKeyCount()) return false;
        *out = keys[static_cast<size_t>(index)];
        return true;
    }
    // The display part above keysTop in one colour, the keys part in another.
    QImage LoadFaceBitmap() const override {
        QImage face(faceW, faceH, QImage::Format_RGB32);
        face.fill(faceColour);
        for (int y = 0; y < keysTop && y < faceH; ++y)
            for (int x = 0; x < faceW; ++x) face.setPixel(x, y, displayColour.rgb());
        return face;
    }
    COLORREF GetKeyFrameColor() const override { return frameColour; }
};
