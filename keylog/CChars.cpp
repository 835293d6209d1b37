#include "CChars.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "Cp1252.h"

CChars::CChars(const char* initial) {
    if (!initial) return;
    const size_t n = std::strlen(initial);
    Reserve(n);
    std::memcpy(data, initial, n);
    length = static_cast<unsigned>(n);
}

CChars::~CChars() { std::free(data); }

void CChars::Grow() {
    const unsigned long long wanted = static_cast<unsigned long long>(capacity) + growStep;
    void* block = wanted > 0xFFFFFFFFull ? nullptr : std::realloc(data, wanted);
    if (!block) FailGrowth();
    data = static_cast<char*>(block);
    std::memset(data + capacity, 0, growStep);
    capacity = static_cast<unsigned>(wanted);
}

void CChars::FailGrowth() {
    std::free(data);
    data = nullptr;
    capacity = length = 0;
    throw std::bad_alloc();
}

void CChars::Reserve(unsigned long long need) {
    // A size no block can hold fails at once, as a failed growth does, rather than step by step.
    if (need >= 0xFFFFFFFFull - growStep) FailGrowth();
    // The first step makes the block even for need 0: an empty initial string gets its zeros.
    if (!data) Grow();
    while (need >= capacity) Grow();
}

void CChars::Append(const char* bytes, unsigned n) {
    Reserve(static_cast<unsigned long long>(length) + n);
    std::memcpy(data + length, bytes, n);
    length += n;
    data[length] = 0;
}

void CChars::AppendChar(char c) { Append(&c, 1); }

CChars& CChars::AppendString(const char* s) {
    if (!s) return *this;
    const size_t n = std::strlen(s);
    if (n > 0xFFFFFFFFu) throw std::bad_alloc();
    Append(s, static_cast<unsigned>(n));
    return *this;
}

int CChars::ToUtf8(QByteArray& out) const {
    if (length == 0) return 0;
    out = cp1252::Decode(data, length).toUtf8();
    return 1;
}
