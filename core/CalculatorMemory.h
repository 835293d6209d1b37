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
// in the user's state folder for appName (its folders are made, mode 0700). True when the file
// was written.
bool SaveCalculatorMemory(U8Control& core, CoreProfile& profile, std::string_view appName,
                          const std::string& path = {});
// Restores the RAM from the file when it is accepted: 1, else 0 with data memory untouched (a
// rejected file is kept beside it). path empty: the default place, where a file left in the
// temporary directory by earlier versions is moved first when none is there yet.
int LoadCalculatorMemory(U8Control& core, CoreProfile& profile, std::string_view appName,
                         const std::string& path = {});
