// What the display and the face take from the calculator model: face geometry, the key table,
// the face picture and the frame colour of a pressed key. The program uses the model library
// (LibraryFaceModel); tests hand in small fixtures to reach sizes and tables of their choosing.
#pragma once

#include <QImage>

#include "model/ModelLibrary.h"

class FaceModel {
  public:
    virtual ~FaceModel() = default;
    virtual void GetFaceBitmapSize(int* width, int* height) const = 0;
    virtual void GetFaceDotMatrixOrigin(int* x, int* y) const = 0;
    virtual void GetFaceLcdOrigin(int* x, int* y) const = 0;
    virtual int GetFaceKeysTop() const = 0;
    virtual int GetKeyCount() const = 0;
    // False when index is outside the table; out is then left alone.
    virtual bool GetKeyInfo(int index, KeyInfo* out) const = 0;
    // A new image on every call; a null image when there is none.
    virtual QImage LoadFaceBitmap() const = 0;
    virtual COLORREF GetKeyFrameColor() const = 0;
};

// The model library's answers. Without the model library in the build it answers empty
// (zero sizes, no keys, a null face).
const FaceModel& LibraryFaceModel();
