// The engine reaching up into window discovery: must not compile.
#include "capture/GameScreen.h"
