#pragma once
// Plays a wave file once, asynchronously, on the user-interface thread's event loop. A new sound
// replaces the one still playing. A missing or unplayable file plays nothing and reports nothing.

#include <string>

namespace tavrin {

// Needs a running QCoreApplication; without one it does nothing.
void PlaySoundAsync(const std::string& path);

}  // namespace tavrin
