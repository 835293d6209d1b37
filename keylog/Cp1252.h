// Windows-1252, the one-byte code page in which the key log's rich text and HTML fragment are
// written: the key-log characters (U+00C0 ...) are single bytes in it, and documents pasted on
// other systems expect exactly these bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace cp1252 {
// The byte of one UTF-16 unit; false when the code page has no such character.
bool Encode(char16_t unit, char* out);
// Every byte has a character (the five unassigned bytes keep their C1 control character).
QString Decode(const char* bytes, qsizetype n);
inline QString Decode(const QByteArray& bytes) { return Decode(bytes.constData(), bytes.size()); }
}  // namespace cp1252
