#pragma once
// The scene description as tavrin-render accepts it: one JSON object whose keys are exactly the
// documented ones (docs/reading.md), each of its documented type, with "screen" required so that
// an empty or unrelated object is refused instead of drawn as a default table. Range and card
// checks are the scene parser's own. Never throws; a refusal names the key.

#include <string>
#include <string_view>

#include "practice/render/Scene.h"

namespace tavrin::scene {

// Parses and validates `text`. False with a one-line `error` such as "unknown key 'hits'",
// "'hit' must be true or false, not a number", "'window.width' must be a number, not a string",
// "'screen' is required", or the parser's own message for a bad value.
bool ParseSceneChecked(std::string_view text, Scene& out, std::string& error);

}  // namespace tavrin::scene
