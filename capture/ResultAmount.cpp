#include "capture/GameScreen.h"

namespace tavrin {

int GameScreen::ReadResultAmount() { return 0; }

}  // namespace tavrin
