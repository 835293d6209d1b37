// Whether the user holds a mouse button down anywhere on the screen, also while the window
// manager has the pointer (an edge or the title bar being dragged), when the program itself
// sees no mouse events.
#pragma once

bool MouseButtonsHeld();
