// The key-log font (Qt): one glyph per key, at the key's key-log character.
#pragma once

// Makes the key-log font, whose family is GetKeyLogFontName's, available to this application.
// Call after the QGuiApplication exists; calling it again is harmless. True on success.
bool RegisterKeyLogFont();
