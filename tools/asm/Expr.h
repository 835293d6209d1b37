// Expressions of the assembly language: numbers, characters, symbols, $, C operators and the
// functions seg/off/lo/hi. A value can be unknown while the addresses are still being settled.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace u8asm {

// An error in the current source line; the assembler adds the file and line.
class AsmError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Value {
    int64_t v = 0;
    bool known = true;
};

struct EvalContext {
    // Resolves a symbol as written (".x" is local to the current global label). Throws AsmError
    // when the symbol cannot be resolved; returns an unknown value for a forward reference that
    // a later pass will settle.
    std::function<Value(const std::string& name)> lookup;
    int64_t here = 0;  // $
};

Value Evaluate(std::string_view text, const EvalContext& context);

bool IsIdentifierStart(char c);
bool IsIdentifierChar(char c);
// A symbol name as docs/asm.md allows it (optionally with one leading '.').
bool IsSymbolName(std::string_view name);

// Decodes one escape or plain character of a string or character literal starting at text[i];
// advances i. Throws AsmError on a bad escape.
uint8_t ReadLiteralChar(std::string_view text, size_t& i);

}  // namespace u8asm
