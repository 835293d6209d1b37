// The core's two profile values on the application's profile: the saved-RAM pass phrase (a
// fixed value of this build) and "LAST_ER" in the model's section.
#pragma once

#include "core/CoreProfile.h"

class AppCoreProfile final : public CoreProfile {
  public:
    std::string SavedMemoryPassPhrase() const override;
    void WriteLastError(uint32_t value) override;
};
