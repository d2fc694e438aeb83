// A core library reaching for the window toolkit: must not compile.
#include <QWidget>
