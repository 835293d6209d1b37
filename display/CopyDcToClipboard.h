// The clipboard hand-over of a captured picture, shared by the display capture and the QR-code
// window's copy.
#pragma once

class QImage;

// Puts the top-left width x height pixels of src on the clipboard, replacing what it held, as an
// image and nothing else. Without a GUI application nothing happens.
void CopyDcToClipboard(const QImage& src, int width, int height);
