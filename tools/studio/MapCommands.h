#pragma once
// tavrin-studio's table-map commands (pictures, learn and check with --map): see MapCommands.cpp.

#include <string>
#include <vector>

#include "tools/cli/ToolCli.h"

namespace tavrin::studiotool {

// Whether the arguments of a command name a table map (--map).
bool UsesMap(const std::vector<std::string>& args);
// Runs `command` (pictures, learn or check) with a table map; returns the exit status.
int MapCommand(const cli::Tool& tool, const std::string& command, const std::vector<std::string>& args);

}  // namespace tavrin::studiotool
