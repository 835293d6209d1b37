#include "AppCoreProfile.h"

#include "EmulatorSettings.h"

std::string AppCoreProfile::SavedMemoryPassPhrase() const { return kDefaultSavedMemoryPassPhrase; }

// Profile values are 32-bit signed: the code is stored with the same bits.
void AppCoreProfile::WriteLastError(uint32_t value) { SaveLastError(static_cast<int>(value)); }
