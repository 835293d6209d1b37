// Lines, directives, macros, conditional assembly and the passes that settle forward references.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Expr.h"
#include "Instruction.h"
#include "Operand.h"
#include "U8Asm.h"

namespace u8asm {
namespace {

constexpr int kMaxPasses = 8;
constexpr int kMaxDepth = 32;  // include and macro nesting

struct Location {
    std::string file;
    int line = 0;
    std::string note;  // "in macro X expanded at f:l"
};

struct Macro {
    std::vector<std::string> params;
    std::vector<std::pair<Location, std::string>> body;
};

// A data area declared with "name area start, size": [start, end).
struct Area {
    std::string name;
    int64_t start;
    int64_t end;
    Location where;
};

std::string DataRange(int64_t start, int64_t end) {
    char buf[48];
    snprintf(buf, sizeof buf, "0x%04llX-0x%04llX", static_cast<unsigned long long>(start),
             static_cast<unsigned long long>(end - 1));
    return buf;
}

struct Conditional {
    bool active;        // this branch is assembled
    bool parentActive;  // the enclosing code is assembled
    bool elseSeen;
    Location where;
};

std::string HexAddress(int64_t v) {
    char buf[24];
    snprintf(buf, sizeof buf, "0x%05llX", static_cast<unsigned long long>(v));
    return buf;
}

// Removes a ';' comment (outside strings and character literals).
std::string StripComment(const std::string& line) {
    size_t end = line.size();
    ForUnquoted(line, [&](size_t i, char c) {
        if (c != ';') return true;
        end = i;
        return false;
    });
    return line.substr(0, end);
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size() || (start == text.size() && (text.empty() || text.back() != '\n'))) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool IsDirective(const std::string& upper) {
    static const char* kNames[] = {"ORG",   "ALIGN",  "DB",      "DW",    "DD",    "DS",
                                   "FILL",  "ASCIZ",  "INCLUDE", "MACRO", "ENDM",  "IF",
                                   "IFDEF", "IFNDEF", "ELSE",    "ENDIF", "ERROR", "EQU",
                                   "AREA"};
    return std::find(std::begin(kNames), std::end(kNames), upper) != std::end(kNames);
}

// Reads a "..." literal (escapes allowed); the whole text must be the literal.
std::vector<uint8_t> ParseString(std::string_view text) {
    const std::string t = Trim(text);
    if (t.size() < 2 || t.front() != '"') throw AsmError("string expected");
    std::vector<uint8_t> bytes;
    size_t i = 1;
    while (i < t.size() && t[i] != '"') bytes.push_back(ReadLiteralChar(t, i));
    if (i != t.size() - 1) throw AsmError("bad string " + t);
    return bytes;
}

class SourceCache {
  public:
    explicit SourceCache(const Options& options) : options_(options) {}

    // Finds and reads an include file: beside the including file, then in the -I folders.
    const std::string* Find(const std::string& name, const std::string& fromFile, std::string& resolved) {
        std::vector<std::string> candidates;
        namespace fs = std::filesystem;
        const fs::path p(name);
        if (p.is_absolute()) {
            candidates.push_back(name);
        } else {
            candidates.push_back((fs::path(fromFile).parent_path() / p).lexically_normal().string());
            for (const std::string& dir : options_.includeDirs) {
                candidates.push_back((fs::path(dir) / p).lexically_normal().string());
            }
        }
        for (const std::string& c : candidates) {
            if (auto v = options_.virtualFiles.find(c); v != options_.virtualFiles.end()) {
                resolved = c;
                return &v->second;
            }
            if (auto v = options_.virtualFiles.find(name);
                v != options_.virtualFiles.end() && c == candidates[0]) {
                resolved = name;
                return &v->second;
            }
            if (auto f = files_.find(c); f != files_.end()) {
                resolved = c;
                return &f->second;
            }
            if (std::string text; ReadFile(c, text)) {
                resolved = c;
                return &(files_[c] = std::move(text));
            }
        }
        return nullptr;
    }

  private:
    const Options& options_;
    std::map<std::string, std::string> files_;
};

class Pass {
  public:
    Pass(const Options& options, SourceCache& cache, const std::map<std::string, Symbol>* previous,
         int number)
        : options_(options), cache_(cache), previous_(previous), number_(number), written_(kCodeSize, 0) {}

    void Run(std::string_view source) {
        for (const auto& [name, value] : options_.defines) {
            try {
                Define(name, value, false);
            } catch (const AsmError& e) {
                Error(Location{options_.fileName, 0, ""}, e.what());
            }
        }
        ProcessSource(options_.fileName, source, 0);
        if (collecting_) Error(collectStart_, "macro '" + collectName_ + "' has no endm");
        for (const Conditional& c : conditionals_) Error(c.where, "if without endif");
    }

    std::map<std::string, Symbol> symbols;
    std::vector<Diagnostic> errors;
    std::vector<Chunk> chunks;
    std::string listing;
    std::vector<std::string> includedFiles;

  private:
    void Error(const Location& loc, const std::string& message) {
        errors.push_back({loc.file, loc.line, message + loc.note});
    }

    void ProcessSource(const std::string& file, std::string_view text, int depth) {
        const std::vector<std::string> lines = SplitLines(text);
        for (size_t i = 0; i < lines.size(); ++i) {
            ProcessLine(Location{file, static_cast<int>(i + 1), ""}, lines[i], depth);
        }
    }

    bool Active() const { return conditionals_.empty() || conditionals_.back().active; }

    Value Lookup(const std::string& name, bool strict) {
        std::string full = name;
        if (name[0] == '.') {
            if (scope_.empty()) throw AsmError("local label '" + name + "' outside a global label");
            full = scope_ + name;
        }
        if (auto it = symbols.find(full); it != symbols.end()) return {it->second.value, true};
        if (strict) {
            throw AsmError("'" + full + "' is not defined before this line (no forward references here)");
        }
        if (previous_) {
            if (auto it = previous_->find(full); it != previous_->end()) return {it->second.value, true};
        }
        if (number_ == 1) return {0, false};
        throw AsmError("undefined symbol '" + full + "'");
    }

    EvalContext Context(bool strict) {
        return EvalContext{[this, strict](const std::string& n) { return Lookup(n, strict); }, lineAddress_};
    }

    int64_t StrictValue(std::string_view text) { return Evaluate(text, Context(true)).v; }

    void Define(const std::string& written, int64_t value, bool isLabel) {
        if (!IsSymbolName(written)) throw AsmError("bad symbol name '" + written + "'");
        if (IsReservedName(written[0] == '.' ? written.substr(1) : written)) {
            throw AsmError("'" + written + "' is a register name");
        }
        std::string full = written;
        if (written[0] == '.') {
            if (scope_.empty()) throw AsmError("local label '" + written + "' before any global label");
            full = scope_ + written;
        }
        if (symbols.count(full)) {
            throw AsmError(std::string(isLabel ? "duplicate label '" : "symbol '") + full +
                           (isLabel ? "'" : "' is already defined"));
        }
        symbols[full] = Symbol{value, isLabel};
        if (isLabel && written[0] != '.') scope_ = written;
    }

    void Emit(const std::vector<uint8_t>& bytes) {
        for (uint8_t b : bytes) {
            if (location_ >= kCodeSize)
                throw AsmError("code address " + HexAddress(location_) + " beyond 0x3FFFF");
            if (written_[location_]) {
                throw AsmError("code address " + HexAddress(location_) + " is written twice");
            }
            written_[location_] = 1;
            if (chunks.empty() || chunks.back().End() != location_) chunks.push_back(Chunk{location_, {}});
            chunks.back().bytes.push_back(b);
            lineBytes_.push_back(b);
            ++location_;
        }
    }

    void EmitWords(const std::vector<uint16_t>& words) {
        std::vector<uint8_t> bytes;
        for (uint16_t w : words) {
            bytes.push_back(static_cast<uint8_t>(w & 0xFF));
            bytes.push_back(static_cast<uint8_t>(w >> 8));
        }
        Emit(bytes);
    }

    void ProcessLine(const Location& loc, const std::string& raw, int depth) {
        lineAddress_ = location_;
        lineBytes_.clear();
        try {
            HandleLine(loc, raw, depth);
        } catch (const AsmError& e) {
            Error(loc, e.what());
        }
        // include and macro lines list themselves before the lines they bring in.
        if (listedAtDepth_ == depth)
            listedAtDepth_ = -1;
        else if (options_.listing)
            AddListing(loc, raw);
    }

    // One listing line per source line: line number, address, up to 8 bytes and the text; longer
    // data continues on lines of 8 bytes with their addresses.
    void AddListing(const Location& loc, const std::string& raw) {
        if (loc.file != listedFile_) {
            listing += "; " + loc.file + "\n";
            listedFile_ = loc.file;
        }
        char buf[64];
        for (size_t row = 0; row == 0 || row < lineBytes_.size(); row += 8) {
            std::string hex;
            for (size_t k = row; k < row + 8 && k < lineBytes_.size(); ++k) {
                snprintf(buf, sizeof buf, "%02X ", lineBytes_[k]);
                hex += buf;
            }
            const unsigned address = lineAddress_ + static_cast<unsigned>(row);
            if (row == 0) {
                snprintf(buf, sizeof buf, "%6d  ", loc.line);
                listing += buf;
                if (lineBytes_.empty()) {
                    listing += "      ";
                } else {
                    snprintf(buf, sizeof buf, "%05X ", address);
                    listing += buf;
                }
                snprintf(buf, sizeof buf, "%-24s  ", hex.c_str());
                listing += buf + raw + "\n";
            } else {
                snprintf(buf, sizeof buf, "        %05X %s\n", address, hex.c_str());
                listing += buf;
            }
        }
    }

    void HandleLine(const Location& loc, const std::string& raw, int depth) {
        std::string line = StripComment(raw);

        // Inside a macro definition everything up to endm is kept as written.
        if (collecting_) {
            std::string t = Trim(line);
            std::string first = t.substr(0, t.find_first_of(" \t"));
            if (Upper(first) == "ENDM") {
                collecting_ = false;
                macros_[collectName_] = std::move(collectMacro_);
                return;
            }
            if (Upper(first) == "MACRO") throw AsmError("macro definitions cannot be nested");
            collectMacro_.body.push_back({loc, raw});
            return;
        }

        // Label.
        size_t pos = 0;
        while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
        std::string label;
        {
            size_t p = pos;
            if (p < line.size() && line[p] == '.') ++p;
            if (p < line.size() && IsIdentifierStart(line[p])) {
                size_t e = p;
                while (e < line.size() && IsIdentifierChar(line[e])) ++e;
                size_t c = e;
                while (c < line.size() && (line[c] == ' ' || line[c] == '\t')) ++c;
                if (c < line.size() && line[c] == ':') {
                    label = line.substr(pos, e - pos);
                    pos = c + 1;
                }
            }
        }
        std::string rest = Trim(std::string_view(line).substr(pos));
        std::string head = rest.substr(0, rest.find_first_of(" \t"));
        std::string operands = Trim(std::string_view(rest).substr(head.size()));
        const std::string upper = Upper(head);

        // Conditional assembly is looked at even in skipped code.
        if (upper == "IF" || upper == "IFDEF" || upper == "IFNDEF") {
            const bool parent = Active();
            bool cond = false;
            if (parent) {
                if (upper == "IF") {
                    cond = StrictValue(operands) != 0;
                } else {
                    const std::string name = Trim(operands);
                    const std::string full = !name.empty() && name[0] == '.' ? scope_ + name : name;
                    cond = (symbols.count(full) != 0) == (upper == "IFDEF");
                }
            }
            conditionals_.push_back({parent && cond, parent, false, loc});
            return;
        }
        if (upper == "ELSE") {
            if (conditionals_.empty()) throw AsmError("else without if");
            Conditional& c = conditionals_.back();
            if (c.elseSeen) throw AsmError("second else for one if");
            c.elseSeen = true;
            c.active = c.parentActive && !c.active;
            return;
        }
        if (upper == "ENDIF") {
            if (conditionals_.empty()) throw AsmError("endif without if");
            conditionals_.pop_back();
            return;
        }
        if (!Active()) return;

        // name equ expr / name = expr
        if (label.empty() && !head.empty()) {
            std::string afterHead = operands;
            const std::string second = Upper(afterHead.substr(0, afterHead.find_first_of(" \t")));
            if (second == "AREA") {
                DeclareArea(loc, head, Trim(std::string_view(afterHead).substr(4)));
                return;
            }
            if (second == "EQU" || (afterHead.size() >= 1 && afterHead[0] == '=' &&
                                    (afterHead.size() == 1 || afterHead[1] != '='))) {
                const std::string expr = Trim(std::string_view(afterHead).substr(second == "EQU" ? 3 : 1));
                if (expr.empty())
                    throw AsmError("value expected after " + (second == "EQU" ? std::string("equ") : "="));
                Define(head, StrictValue(expr), false);
                return;
            }
        }

        if (!label.empty()) Define(label, location_, true);
        if (head.empty()) return;

        if (upper == "MACRO") {
            std::string t = operands;
            std::string name = t.substr(0, t.find_first_of(" \t,"));
            if (name.empty()) throw AsmError("macro name expected");
            if (!IsSymbolName(name) || name[0] == '.') throw AsmError("bad macro name '" + name + "'");
            const std::string key = Upper(name);
            if (IsMnemonic(key) || IsDirective(key))
                throw AsmError("'" + name + "' is a mnemonic or directive");
            if (macros_.count(key)) throw AsmError("macro '" + name + "' is already defined");
            collectMacro_ = Macro{};
            for (const std::string& p : SplitOperands(Trim(std::string_view(t).substr(name.size())))) {
                if (!IsSymbolName(p) || p[0] == '.') throw AsmError("bad macro parameter '" + p + "'");
                collectMacro_.params.push_back(p);
            }
            collecting_ = true;
            collectName_ = key;
            collectStart_ = loc;
            return;
        }
        if (upper == "ENDM") throw AsmError("endm without macro");

        if (auto m = macros_.find(upper); m != macros_.end()) {
            Expand(loc, raw, m->first, m->second, operands, depth);
            return;
        }

        if (upper == "ORG") {
            const int64_t a = StrictValue(operands);
            if (a < 0 || a >= kCodeSize) throw AsmError("org " + HexAddress(a) + " outside 0x00000-0x3FFFF");
            location_ = static_cast<uint32_t>(a);
            lineAddress_ = location_;
            return;
        }
        if (upper == "ALIGN") {
            const int64_t n = StrictValue(operands);
            if (n < 1 || n > 0x10000) throw AsmError("align needs 1..65536");
            const uint32_t pad = static_cast<uint32_t>((n - location_ % n) % n);
            Emit(std::vector<uint8_t>(pad, 0));
            return;
        }
        if (upper == "DS" || upper == "FILL") {
            const std::vector<std::string> args = SplitOperands(operands);
            if (args.empty() || args.size() > 2)
                throw AsmError(head + " takes a count and an optional value");
            const int64_t n = StrictValue(args[0]);
            if (n < 0 || n > kCodeSize) throw AsmError("count " + std::to_string(n) + " out of range");
            int64_t v = 0;
            if (args.size() == 2) {
                const Value val = Evaluate(args[1], Context(false));
                if (val.known && (val.v < -128 || val.v > 255))
                    throw AsmError("fill value out of range -128..255");
                v = val.v;
            }
            Emit(std::vector<uint8_t>(static_cast<size_t>(n), static_cast<uint8_t>(v & 0xFF)));
            return;
        }
        if (upper == "DB" || upper == "DW" || upper == "DD") {
            const int size = upper == "DB" ? 1 : upper == "DW" ? 2 : 4;
            const std::vector<std::string> items = SplitOperands(operands);
            if (items.empty()) throw AsmError(head + " needs at least one value");
            std::vector<uint8_t> bytes;
            for (const std::string& item : items) {
                if (item.empty()) throw AsmError("empty value in " + head);
                if (item[0] == '"') {
                    if (size != 1) throw AsmError("strings are allowed in db only");
                    const std::vector<uint8_t> s = ParseString(item);
                    bytes.insert(bytes.end(), s.begin(), s.end());
                    continue;
                }
                const Value v = Evaluate(item, Context(false));
                const int64_t lo = size == 4 ? -0x80000000LL : -(1LL << (8 * size - 1));
                const int64_t hi = size == 4 ? 0xFFFFFFFFLL : (1LL << (8 * size)) - 1;
                if (v.known && (v.v < lo || v.v > hi)) {
                    throw AsmError("value " + std::to_string(v.v) + " does not fit " + head);
                }
                for (int k = 0; k < size; ++k) bytes.push_back(static_cast<uint8_t>((v.v >> (8 * k)) & 0xFF));
            }
            Emit(bytes);
            return;
        }
        if (upper == "ASCIZ") {
            std::vector<uint8_t> bytes = ParseString(operands);
            bytes.push_back(0);
            Emit(bytes);
            return;
        }
        if (upper == "INCLUDE") {
            const std::vector<uint8_t> nameBytes = ParseString(operands);
            const std::string name(nameBytes.begin(), nameBytes.end());
            if (depth >= kMaxDepth) throw AsmError("includes nested too deeply (a file including itself?)");
            std::string resolved;
            const std::string* text = cache_.Find(name, loc.file, resolved);
            if (!text) throw AsmError("cannot open include file '" + name + "'");
            if (std::find(includedFiles.begin(), includedFiles.end(), resolved) == includedFiles.end()) {
                includedFiles.push_back(resolved);
            }
            if (options_.listing) AddListing(loc, raw);
            listedAtDepth_ = depth;
            ProcessSource(resolved, *text, depth + 1);
            return;
        }
        if (upper == "ERROR") {
            std::string text = operands;
            if (!text.empty() && text[0] == '"') {
                const std::vector<uint8_t> b = ParseString(text);
                text.assign(b.begin(), b.end());
            }
            throw AsmError(text);
        }
        if (upper == "EQU") throw AsmError("equ needs a name: name equ value");
        if (upper == "AREA") throw AsmError("area needs a name: name area start, size");

        if (!IsMnemonic(upper)) throw AsmError("unknown mnemonic '" + head + "'");
        EmitWords(EncodeInstruction(upper, SplitOperands(operands), Context(false), location_));
    }

    // name area start, size: name = start, and the bytes start .. start + size - 1 belong to it
    // alone. An area that shares a byte with one declared before it is an error, so declaring
    // the fixed places and the stack as areas too keeps every work area out of them.
    void DeclareArea(const Location& loc, const std::string& name, const std::string& operands) {
        const std::vector<std::string> args = SplitOperands(operands);
        if (args.size() != 2) throw AsmError("area takes a start and a size: name area start, size");
        const int64_t start = StrictValue(args[0]);
        const int64_t size = StrictValue(args[1]);
        if (start < 0) throw AsmError("area '" + name + "' starts below 0");
        if (size < 1) throw AsmError("area '" + name + "' needs a size of at least 1");
        const int64_t end = start + size;
        Define(name, start, false);  // first, so that an overlap is the only error it causes
        for (const Area& a : areas_) {
            if (start < a.end && a.start < end) {
                throw AsmError("area '" + name + "' " + DataRange(start, end) + " overlaps area '" + a.name +
                               "' " + DataRange(a.start, a.end) + " (" + a.where.file + ":" +
                               std::to_string(a.where.line) + ")");
            }
        }
        areas_.push_back({name, start, end, loc});
    }

    void Expand(const Location& loc, const std::string& raw, const std::string& name, const Macro& macro,
                const std::string& argText, int depth) {
        if (depth >= kMaxDepth) throw AsmError("macros nested too deeply (a macro expanding itself?)");
        const std::vector<std::string> args = SplitOperands(argText);
        if (args.size() > macro.params.size()) {
            throw AsmError("macro '" + name + "' takes " + std::to_string(macro.params.size()) +
                           " arguments");
        }
        const std::string unique = std::to_string(++expansions_);
        // Longest parameter names first so that \p10 is not taken as \p1 followed by 0.
        std::vector<size_t> order(macro.params.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return macro.params[a].size() > macro.params[b].size(); });
        if (options_.listing) AddListing(loc, raw);
        listedAtDepth_ = depth;
        for (const auto& [bodyLoc, bodyLine] : macro.body) {
            std::string text;
            for (size_t i = 0; i < bodyLine.size(); ++i) {
                if (bodyLine[i] != '\\') {
                    text += bodyLine[i];
                    continue;
                }
                if (i + 1 < bodyLine.size() && bodyLine[i + 1] == '@') {
                    text += unique;
                    ++i;
                    continue;
                }
                bool replaced = false;
                for (size_t k : order) {
                    const std::string& p = macro.params[k];
                    if (bodyLine.compare(i + 1, p.size(), p) == 0) {
                        text += k < args.size() ? args[k] : "";
                        i += p.size();
                        replaced = true;
                        break;
                    }
                }
                if (!replaced) text += '\\';
            }
            Location inner = bodyLoc;
            inner.note = " (in macro " + name + " expanded at " + loc.file + ":" + std::to_string(loc.line) +
                         ")" + loc.note;
            ProcessLine(inner, text, depth + 1);
        }
    }

    const Options& options_;
    SourceCache& cache_;
    const std::map<std::string, Symbol>* previous_;
    int number_;
    std::vector<uint8_t> written_;
    uint32_t location_ = 0;
    uint32_t lineAddress_ = 0;
    std::vector<uint8_t> lineBytes_;
    std::string scope_;
    std::vector<Conditional> conditionals_;
    std::vector<Area> areas_;
    std::map<std::string, Macro> macros_;
    bool collecting_ = false;
    int listedAtDepth_ = -1;
    std::string collectName_;
    Location collectStart_;
    Macro collectMacro_;
    int expansions_ = 0;
    std::string listedFile_;
};

bool SameValues(const std::map<std::string, Symbol>& a, const std::map<std::string, Symbol>& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.value != ib->second.value) return false;
    }
    return true;
}

void StoreChecksum(Result& result, uint32_t at, const Location& where) {
    if (at > kCodeSize - 2) {
        result.errors.push_back({where.file, 0, "checksum address " + HexAddress(at) + " outside the code"});
        return;
    }
    const uint16_t sum = CodeChecksum(result.image, at);
    const uint8_t bytes[2] = {static_cast<uint8_t>(sum & 0xFF), static_cast<uint8_t>(sum >> 8)};
    int found = 0;
    for (Chunk& c : result.image.chunks) {
        for (uint32_t k = 0; k < 2; ++k) {
            if (at + k >= c.address && at + k < c.End()) {
                c.bytes[at + k - c.address] = bytes[k];
                ++found;
            }
        }
    }
    if (found == 1) {
        result.errors.push_back(
            {where.file, 0, "the program writes only one of the two checksum bytes at " + HexAddress(at)});
    } else if (found == 0) {
        // Not reserved by the program: the two bytes become the image's last chunk.
        if (!result.image.chunks.empty() && result.image.chunks.back().End() == at) {
            result.image.chunks.back().bytes.insert(result.image.chunks.back().bytes.end(), bytes, bytes + 2);
        } else {
            result.image.chunks.push_back(Chunk{at, {bytes[0], bytes[1]}});
        }
    }
}

}  // namespace

Result Assemble(std::string_view source, const Options& options) {
    SourceCache cache(options);
    std::map<std::string, Symbol> previous;
    Result result;
    for (int n = 1;; ++n) {
        Pass pass(options, cache, n == 1 ? nullptr : &previous, n);
        pass.Run(source);
        const bool settled = n >= 2 && SameValues(pass.symbols, previous);
        if (settled || n == kMaxPasses) {
            result.symbols = std::move(pass.symbols);
            result.errors = std::move(pass.errors);
            result.image.chunks = std::move(pass.chunks);
            result.listing = std::move(pass.listing);
            result.includedFiles = std::move(pass.includedFiles);
            if (!settled) result.errors.push_back({options.fileName, 0, "addresses do not settle"});
            break;
        }
        previous = std::move(pass.symbols);
    }
    if (result.Ok() && options.checksumAt)
        StoreChecksum(result, *options.checksumAt, Location{options.fileName, 0, ""});
    if (!result.Ok()) result.image.chunks.clear();
    return result;
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

Result AssembleFile(const std::string& path, Options options) {
    options.fileName = path;
    std::string text;
    if (!ReadFile(path, text)) {
        Result r;
        r.errors.push_back({path, 0, "cannot open the file"});
        return r;
    }
    return Assemble(text, options);
}

}  // namespace u8asm
