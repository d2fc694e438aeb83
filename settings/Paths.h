#pragma once
// Where the program's own files are: its folder, and paths in the settings resolved against it.

#include <string>
#include <string_view>

namespace tavrin {

// The folder of a program path: everything before its last "/" or "\" ("C:\Games\Tool\run.exe"
// gives "C:\Games\Tool"); empty when the path has no separator.
std::string ModuleFolderOf(std::string_view programPath);

// The full path of the running program file (from /proc/self/exe, whatever its length); empty
// when the system does not tell.
std::string GetModulePath();

// ModuleFolderOf(GetModulePath()).
std::string GetModuleFolder();

// Resolves `path` against `folder`. A path with a drive ("C:...") or one starting with "/" is
// absolute and comes back unchanged. Otherwise the folder is normalised to end in exactly one
// separator and the path is appended: with a folder in the Windows form (a drive or a backslash
// in it) the separator is "\" and forward slashes in the folder become backslashes; with any
// other folder the separator is "/" and backslashes in both the folder and the path become "/"
// (settings written on Windows keep working). An empty folder leaves the path unchanged.
std::string MakeFullPath(std::string_view folder, std::string_view path);

// The sound file to play for the settings value `name`: an absolute path as it is; a relative one
// beside the program, else in the shared data folder of an installed program
// (<program folder>/../share/tavrin/). Empty when no such regular file exists.
std::string ResolveSoundFile(std::string_view name);
std::string ResolveSoundFile(std::string_view name, std::string_view programFolder);

}  // namespace tavrin
