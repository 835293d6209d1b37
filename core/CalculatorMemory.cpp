#include "CalculatorMemory.h"

#include "SavedMemory.h"
#include "SavedMemoryFile.h"
#include "U8Control.h"

namespace {

std::string PathOrDefault(const std::string& path, std::string_view appName) {
    return path.empty() ? SavedMemoryFile::DefaultPath(appName) : path;
}

}  // namespace

bool SaveCalculatorMemory(U8Control& core, CoreProfile& profile, std::string_view appName,
                          const std::string& path) {
    CalculatorRam ram{};
    core.ReadRam(ram.data());
    return SaveEncryptedMemory(PathOrDefault(path, appName), ram, appName, profile);
}

int LoadCalculatorMemory(U8Control& core, CoreProfile& profile, std::string_view appName,
                         const std::string& path) {
    CalculatorRam ram{};
    if (!LoadEncryptedMemory(PathOrDefault(path, appName), appName, profile, ram)) return 0;
    core.RestoreRam(ram.data());
    return 1;
}
