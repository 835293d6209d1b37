// Internal to u8modelface: the resources embedded from the build tree.
#pragma once

// Links the static library's resources in and registers them, once.
void InitModelResources();

inline constexpr const char* kFaceResource = ":/model/face.png";
inline constexpr const char* kKeyLogFontResource = ":/model/TavrolinKeys.ttf";
