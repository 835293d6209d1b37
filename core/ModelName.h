// The model designation: it names the profile section, starts the saved-RAM file name, is part of
// the saved-RAM record, the window title, the About caption and the update request.
#pragma once

#include <string>
#include <string_view>

inline constexpr char MODEL_NAME[] = "kv-40/170TR Q/Q GT";

// A new string holding MODEL_NAME on every call.
inline std::string GetModelName() { return MODEL_NAME; }

// The application name, bound into the saved-RAM record and naming the settings file: the base
// name of the program's file without its extension ("/opt/calc/Emu.x" gives "Emu"; a leading dot
// is part of the name). fallback when that leaves nothing.
inline std::string ApplicationNameFromPath(std::string_view path, std::string_view fallback) {
    if (const size_t slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    if (const size_t dot = path.rfind('.'); dot != std::string_view::npos && dot > 0)
        path = path.substr(0, dot);
    return std::string(path.empty() ? fallback : path);
}
