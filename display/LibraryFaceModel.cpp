// The face model answered by the model library. Builds without the library (while it is not
// part of the build) answer empty, so the display still links and its tests still run.
#include "display/FaceModel.h"

#if U8DISPLAY_HAS_FACE
#include "model/FaceBitmap.h"
#endif

namespace {

class LibraryModel final : public FaceModel {
  public:
#if U8DISPLAY_HAS_MODEL
    void GetFaceBitmapSize(int* width, int* height) const override { ::GetFaceBitmapSize(width, height); }
    void GetFaceDotMatrixOrigin(int* x, int* y) const override { ::GetFaceDotMatrixOrigin(x, y); }
    void GetFaceLcdOrigin(int* x, int* y) const override { ::GetFaceLcdOrigin(x, y); }
    int GetFaceKeysTop() const override { return ::GetFaceKeysTop(); }
    int GetKeyCount() const override { return ::GetKeyCount(); }
    bool GetKeyInfo(int index, KeyInfo* out) const override {
        if (out == nullptr || index < 0 || index >= ::GetKeyCount()) return false;
        KeyInfo record{};
        const KeyInfo* got = ::GetKeyInfo(&record, index);
        if (got == nullptr) return false;
        *out = *got;
        return true;
    }
    COLORREF GetKeyFrameColor() const override { return ::GetKeyFrameColor(); }
#else
    void GetFaceBitmapSize(int* width, int* height) const override { Zero(width, height); }
    void GetFaceDotMatrixOrigin(int* x, int* y) const override { Zero(x, y); }
    void GetFaceLcdOrigin(int* x, int* y) const override { Zero(x, y); }
    int GetFaceKeysTop() const override { return 0; }
    int GetKeyCount() const override { return 0; }
    bool GetKeyInfo(int, KeyInfo*) const override { return false; }
    COLORREF GetKeyFrameColor() const override { return 0; }
#endif

#if U8DISPLAY_HAS_FACE
    QImage LoadFaceBitmap() const override {
        QImage face;
        if (!::LoadFaceBitmap(&face)) return QImage();
        return face;
    }
#else
    QImage LoadFaceBitmap() const override { return QImage(); }
#endif

  private:
    [[maybe_unused]] static void Zero(int* a, int* b) {
        if (a != nullptr) *a = 0;
        if (b != nullptr) *b = 0;
    }
};

}  // namespace

const FaceModel& LibraryFaceModel() {
    static const LibraryModel model;
    return model;
}
