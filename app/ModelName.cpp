/*
 * Converts the core's model name to QString and builds the title from it.
 */
#include "ModelName.h"

#include "AppIds.h"
#include "core/ModelName.h"

QString AppModelName() { return QString::fromStdString(GetModelName()); }

QString MakeEmulatorTitle() { return AppModelName() + ' ' + QLatin1String(apptext::kEmulator); }
