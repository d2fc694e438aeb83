// Window discovery using the engine and the image layer below it: builds.
#include "capture/GameScreen.h"
#include "engine/Board.h"
#include "vision/ExtBitmap.h"
