// The application: takes the two single-instance locks, runs the main window and ends. A copy
// that finds a lock taken asks the running copy to come to the front and ends at once.
#pragma once

class CTavrolinEmulatorApp {
  public:
    // Everything the program does happens inside; returns the process exit code.
    int InitInstance();
};
