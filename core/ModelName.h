// The model designation: it names the profile section, starts the saved-RAM file name, is part of
// the saved-RAM record, the window title, the About caption and the update request.
#pragma once

#include <string>

inline constexpr char MODEL_NAME[] = "kv-40/170TR Q/Q GT";

// A new string holding MODEL_NAME on every call.
inline std::string GetModelName() { return MODEL_NAME; }
