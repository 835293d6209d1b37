// The calculator face as an image (Qt). Its size is GetFaceBitmapSize of ModelLibrary.h; the
// key rectangles, display origins and keys top of that header refer to it at scale 1.
#pragma once

class QImage;

// Stores a new copy of the face in *out; false (and *out untouched) when out is null or the
// image cannot be read. Safe from any thread.
bool LoadFaceBitmap(QImage* out);
