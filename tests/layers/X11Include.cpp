// A core library reaching for Xlib directly: must not compile.
#include <X11/Xlib.h>
