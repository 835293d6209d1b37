// The sizing rules of the main window as pure functions of rectangles and sizes, so they can be
// checked without a window. The window's frame extent (cx, cy) is its size less the face's size:
// cx = window width - face width, cy = window height - face height (toolbar and menu included).
#pragma once

#include <QSize>

#include "RectOps.h"

namespace sizing {

// The window at half the face bitmap's size, top-left corner kept (integer halves toward zero).
WinRect NormalRect(const WinRect& window, QSize faceBitmap, int cx, int cy);

// The content size to request from the face's scale rule so that the face fills the work area:
// the height when the height limits (0 for the width), else the width less one pixel (0 height).
QSize FitRequest(const WinRect& work, QSize faceBitmap, int cx, int cy);

// The largest size the user may drag to, cut back to the face's aspect ratio.
QSize MaxTrackSize(QSize maxTrack, QSize base, int cx, int cy);

// Which edge or corner a drag moved, from the rectangles before and after it, as a sizing edge
// code: 1 left, 2 right, 3 top, 4 top-left, 5 top-right, 6 bottom, 7 bottom-left, 8 bottom-right;
// 0 when only the position changed or nothing changed. A change of width or height with both
// sides of an axis moved (a window-manager resize about the centre) counts as the far edge.
int DraggedEdge(const WinRect& before, const WinRect& after);

// A stored window rectangle made usable on the given work area: a rectangle larger than the work
// area shrinks to fit it in proportion, its content (the window less the frame extent, which
// keeps its size) keeping its aspect ratio; a rectangle smaller than minSize or inverted is
// treated as not stored (the empty rectangle), and absurd coordinates are pulled back so that
// the later clamp can place it.
WinRect SanitizeStoredRect(const WinRect& stored, const WinRect& work, QSize minSize, QSize frameExtent = {});

}  // namespace sizing
