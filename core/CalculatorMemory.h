// Saving and restoring the calculator RAM of a running core. The application saves after Stop
// (so the firmware no longer changes the RAM) and restores after Start and before ResetFromHost
// (so the firmware boots on the restored RAM). Nothing is shown on failure; failed cryptographic
// steps are recorded in the profile's "LAST_ER".
#pragma once

#include <string>
#include <string_view>

class CoreProfile;
class U8Control;

// Reads the RAM from data 0xD000 and writes the encrypted file. path empty: the default place
// in the temporary directory for appName. True when the file was written.
bool SaveCalculatorMemory(U8Control& core, CoreProfile& profile, std::string_view appName,
                          const std::string& path = {});
// Restores the RAM from the file when it is accepted: 1, else 0 with data memory untouched.
int LoadCalculatorMemory(U8Control& core, CoreProfile& profile, std::string_view appName,
                         const std::string& path = {});
