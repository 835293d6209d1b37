// u8asm: assembles a source file into Intel HEX, and optionally a listing, symbol map and binary.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "U8Asm.h"
#include "U8Records.h"

namespace {

int Usage() {
    std::cerr << "usage: u8asm [-I dir]... [-D name[=value]]... -o image.hex [-l listing.lst] [-m "
                 "symbols.map] [-b image.bin]\n"
                 "             [--checksum-at address] [--depfile file.d] source.asm\n";
    return 2;
}

bool WriteFile(const std::string& path, const std::string& data) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        if (!out.write(data.data(), static_cast<std::streamsize>(data.size()))) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    u8asm::Options options;
    std::string hexPath, listPath, mapPath, binPath, depPath, source;
    // The options that name an output file.
    const std::pair<std::string_view, std::string*> outputOptions[] = {
        {"-o", &hexPath}, {"-l", &listPath}, {"-m", &mapPath}, {"-b", &binPath}, {"--depfile", &depPath}};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string* output = nullptr;
        for (const auto& [flag, path] : outputOptions) {
            if (arg == flag) output = path;
        }
        std::string value;
        if (output) {
            if (!next(*output)) return Usage();
        } else if (arg == "-I") {
            if (!next(value)) return Usage();
            options.includeDirs.push_back(value);
        } else if (arg.rfind("-I", 0) == 0 && arg.size() > 2) {
            options.includeDirs.push_back(arg.substr(2));
        } else if (arg == "-D" || (arg.rfind("-D", 0) == 0 && arg.size() > 2)) {
            std::string define = arg.size() > 2 ? arg.substr(2) : "";
            if (define.empty() && !next(define)) return Usage();
            const size_t eq = define.find('=');
            const std::string name = define.substr(0, eq);
            const std::string text = eq == std::string::npos ? "1" : define.substr(eq + 1);
            char* end = nullptr;
            const long long v = std::strtoll(text.c_str(), &end, 0);
            if (name.empty() || !end || *end) {
                std::cerr << "u8asm: bad definition '" << define << "' (NAME or NAME=number)\n";
                return 2;
            }
            options.defines[name] = v;
        } else if (arg == "--checksum-at") {
            if (!next(value)) return Usage();
            char* end = nullptr;
            const unsigned long a = std::strtoul(value.c_str(), &end, 0);
            if (!end || *end || a > u8asm::kCodeSize - 2) {
                std::cerr << "u8asm: bad checksum address '" << value << "'\n";
                return 2;
            }
            options.checksumAt = static_cast<uint32_t>(a);
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            if (!source.empty()) return Usage();
            source = arg;
        }
    }
    if (source.empty() || (hexPath.empty() && listPath.empty() && mapPath.empty() && binPath.empty()))
        return Usage();

    options.listing = !listPath.empty();
    const u8asm::Result result = u8asm::AssembleFile(source, options);
    if (!result.Ok()) {
        std::cerr << result.ErrorText();
        return 1;
    }

    bool ok = true;
    if (!hexPath.empty()) {
        ok &= WriteFile(hexPath, u8asm::WriteIntelHex(u8asm::Entries(u8asm::Records(result.image))));
    }
    if (!listPath.empty()) ok &= WriteFile(listPath, result.listing);
    if (!mapPath.empty()) ok &= WriteFile(mapPath, result.MapText());
    if (!binPath.empty()) {
        uint32_t top = 0;
        for (const u8asm::Chunk& c : result.image.chunks) top = std::max(top, c.End());
        const std::vector<uint8_t> flat = result.image.Flat(top);
        ok &= WriteFile(binPath, std::string(flat.begin(), flat.end()));
    }
    if (!depPath.empty()) {
        // Make-style dependencies of the first output, for the build system.
        std::string deps =
            (hexPath.empty() ? (listPath.empty() ? (mapPath.empty() ? binPath : mapPath) : listPath)
                             : hexPath) +
            ":";
        auto escaped = [](const std::string& path) {
            std::string e;
            for (char c : path) e += c == ' ' ? std::string("\\ ") : std::string(1, c);
            return e;
        };
        deps += " " + escaped(source);
        for (const std::string& f : result.includedFiles) deps += " " + escaped(f);
        ok &= WriteFile(depPath, deps + "\n");
    }
    if (!ok) {
        std::cerr << "u8asm: cannot write the output files\n";
        return 1;
    }
    return 0;
}
