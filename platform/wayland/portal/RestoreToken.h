#pragma once
// Where the portal's restore token waits between runs: one line in a file of its own. A token
// works once; every start that gets a new one replaces the old, and a start that used one and
// got none back forgets it.

#include <string>

namespace tavrin::wayland {

// $XDG_STATE_HOME/tavrin/portal-restore-token, or ~/.local/state/tavrin/portal-restore-token;
// empty when neither variable is set.
std::string DefaultRestoreTokenPath();

// Where the token of a window shared in a screen-cast session of its own waits, beside the
// remote-desktop session's token at `path`.
std::string WindowRestoreTokenPath(const std::string& path);

// The stored token; empty when there is none or the file cannot be read.
std::string LoadRestoreToken(const std::string& path);
// Replaces the stored token (an empty one removes the file). The file is private to the user
// (mode 0600). False when it cannot be written; the next start then shows the dialog again.
bool SaveRestoreToken(const std::string& path, const std::string& token);

}  // namespace tavrin::wayland
