// The face model answered by the model library.
#include "display/FaceModel.h"
#include "model/FaceBitmap.h"

namespace {

// Answers each face query by calling the model library's global function of the same name. The
// leading :: is what reaches the library; without it a method would find itself.
class LibraryModel final : public FaceModel {
  public:
    void GetFaceBitmapSize(int* width, int* height) const override { ::GetFaceBitmapSize(width, height); }
    void GetFaceDotMatrixOrigin(int* x, int* y) const override { ::GetFaceDotMatrixOrigin(x, y); }
    void GetFaceLcdOrigin(int* x, int* y) const override { ::GetFaceLcdOrigin(x, y); }
    int GetFaceKeysTop() const override { return ::GetFaceKeysTop(); }
    int GetKeyCount() const override { return ::GetKeyCount(); }
    bool GetKeyInfo(int index, KeyInfo* out) const override {
        // Tested before the library is called, so a bad index or null out leaves the caller's
        // record untouched.
        if (out == nullptr || index < 0 || index >= ::GetKeyCount()) return false;
        KeyInfo record{};
        // The result is read through the returned pointer, which need not be &record.
        const KeyInfo* got = ::GetKeyInfo(&record, index);
        if (got == nullptr) return false;
        *out = *got;
        return true;
    }
    COLORREF GetKeyFrameColor() const override { return ::GetKeyFrameColor(); }

    QImage LoadFaceBitmap() const override {
        QImage face;
        if (!::LoadFaceBitmap(&face)) return QImage();
        return face;
    }
};

}  // namespace

const FaceModel& LibraryFaceModel() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const LibraryModel model;
    return model;
}
