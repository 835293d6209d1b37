#include "CTavrolinEmulatorApp.h"

#include <QApplication>

#include "AppIds.h"
#include "CTavrolinEmulatorDlg.h"
#include "InstanceMutex.h"
#include "model/KeyLogFont.h"

int CTavrolinEmulatorApp::InitInstance() {
    InstanceMutex global(QLatin1String(apptext::kGlobalInstanceName));
    if (!global.Acquire()) return 0;
    InstanceMutex local(QLatin1String(apptext::kLocalInstanceName));
    if (!local.Acquire()) return 0;

    // The key log writes with the model's own font; it is part of the program, not of the system.
    RegisterKeyLogFont();

    int result = 0;
    {
        CTavrolinEmulatorDlg dlg;
        InstanceServer server([&dlg] { dlg.RaiseFromOtherInstance(); });
        server.Listen();
        dlg.Init();
        dlg.show();
        result = QApplication::exec();
        // Everything is stored by now: a copy started from here on finds it.
        dlg.Shutdown();
    }
    local.Release();
    global.Release();
    return result;
}
