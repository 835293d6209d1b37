// A growable byte string, always terminated by a zero byte, grown in steps of 4096 zeroed bytes.
// The clipboard documents of the key log are built in it. A growth that cannot get its memory
// frees the block and throws std::bad_alloc; the copy catches it and tells the user.
#pragma once

#include <QByteArray>

class CChars {
  public:
    // Null: no block until the first append. Otherwise a block holding initial (an empty string
    // gives one step of zeros).
    explicit CChars(const char* initial);
    virtual ~CChars();
    CChars(const CChars&) = delete;
    CChars& operator=(const CChars&) = delete;

    void Grow();
    void Append(const char* bytes, unsigned n);
    void AppendChar(char c);
    // Nothing for null.
    CChars& AppendString(const char* s);
    // The bytes (Windows-1252) as UTF-8 into out; 0, and out unchanged, when there is nothing.
    int ToUtf8(QByteArray& out) const;

    const char* Data() const { return data ? data : ""; }
    unsigned Length() const { return length; }
    unsigned Capacity() const { return capacity; }
    bool HasBlock() const { return data != nullptr; }
    QByteArray Bytes() const { return QByteArray(Data(), static_cast<qsizetype>(length)); }

  private:
    // Grows until need < capacity.
    void Reserve(unsigned long long need);
    // A failed growth: the block is freed, the string is null again, std::bad_alloc is thrown.
    [[noreturn]] void FailGrowth();

    char* data = nullptr;
    unsigned growStep = 4096;
    unsigned capacity = 0;
    unsigned length = 0;
};
