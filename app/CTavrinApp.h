#pragma once
// CTavrinApp: starts the program and ends it. It connects to the X11 desktop, runs the main
// window modally and returns when the window closes; the board's destruction then stops a running
// auto-play worker and the tray icon goes away with the window.

namespace tavrin {

class CTavrinApp {
public:
    // The whole run; the process's exit status.
    int Run(int argc, char** argv);
};

}  // namespace tavrin
