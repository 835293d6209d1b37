#include "Cp1252.h"

namespace {
// 0x80 to 0x9F; the rest of the code page is Latin-1. The unassigned bytes map to themselves,
// as the system's own conversion does, so every byte survives a round trip.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}  // namespace

namespace cp1252 {

bool Encode(char16_t unit, char* out) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        *out = static_cast<char>(unit);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == unit) {
            *out = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

QString Decode(const char* bytes, qsizetype n) {
    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out.append(QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t{b}));
    }
    return out;
}

}  // namespace cp1252
