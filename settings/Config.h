#pragma once
// CConfig: the reader and writer of the settings file "Tavrin.ini".
//
// Where the file is: a "Tavrin.ini" beside the program that exists and is writable (together
// with its folder) makes the program portable and is used; otherwise the file is
// $XDG_CONFIG_HOME/tavrin/Tavrin.ini ($HOME/.config when the variable is unset), read as missing
// until the first write creates it and its folder (mode 0700). An installed program in a
// read-only folder therefore keeps its settings in the user's configuration folder.
//
// Nothing is cached: every read parses the file as it is on disk at that moment, so a hand edit
// takes effect at the next read. A missing file, section or key reads as the caller's default.
// A write reads the file, changes one line (or adds the key, the section or the file) and puts
// the result in place by writing a temporary file beside it and renaming it over the old one, so
// a crash or a full disk never leaves a half-written file. A write that cannot be done (read-only
// file or folder, no settings path, a name that could not be read back) changes nothing and is
// reported only by its bool result, which callers are free to ignore.
//
// A CConfig is cheap: construct one where it is needed and let it go. Use it on one thread.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrin {

// Whether the first write may create the file's folder: the user's configuration folder is
// created (private, 0700) on demand; any other folder must exist.
enum class FolderPolicy { MustExist, CreatePrivate };

class CConfig {
public:
    // The longest value GetString returns, and the size of the buffer GetSection fills (entries
    // "key=value" each followed by a zero, the list ended by one more zero).
    static constexpr std::size_t kMaxString = 32766;
    static constexpr std::size_t kSectionBuffer = 32767;
    static constexpr const char* kFileName = "Tavrin.ini";

    // The settings file of the running program (SettingsPathForThisProgram), or the path set
    // with SetDefaultPath. When neither the program's folder nor a configuration folder is
    // known the store has no file: reads give defaults and writes do nothing.
    CConfig();
    // A store on an explicit file (tools and tests).
    explicit CConfig(std::string path, FolderPolicy folder = FolderPolicy::MustExist);
    virtual ~CConfig() = default;

    // Points every default-constructed CConfig of this process at `path` (tests and tools that
    // must not touch the real settings); an empty path restores the file beside the program.
    static void SetDefaultPath(std::string path);

    const std::string& GetPath() const { return m_strPath; }

    // The key's value read as a decimal integer: blanks, then an optional sign, then digits up to
    // the first other character (clamped to the int range); a value with no digits reads as 0.
    // `def` when the file, the section or the key is missing or the value is empty.
    int GetInt(std::string_view section, std::string_view key, int def) const;
    // The key's value (at most kMaxString characters), or `def` when missing.
    std::string GetString(std::string_view section, std::string_view key, std::string_view def) const;
    // Writes the value as decimal text.
    bool WriteInt(std::string_view section, std::string_view key, int value);
    // Writes the text unchanged; creates the file, the section and the key as needed.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Several writes to one section as one change of the file, in the given order (a key added
    // by an earlier pair is replaced by a later one). A pair that cannot be written (see
    // IniDocument::Set) is skipped like a failed single write; the result is false then.
    bool WriteStrings(std::string_view section, const std::vector<std::pair<std::string, std::string>>& pairs);
    // Empties both lists and fills them with the section's entries in file order (key, value;
    // a line without "=" gives itself as key and an empty value). Entries that would not fit the
    // kSectionBuffer buffer are left out. Returns the number of entries.
    int GetSection(std::string_view section, std::vector<std::string>& keys, std::vector<std::string>& values) const;

private:
    std::string m_strPath;
    FolderPolicy m_folder = FolderPolicy::MustExist;
};

// The settings path for a program in `programFolder` (empty when unknown), given the values of
// XDG_CONFIG_HOME and HOME (empty when unset): the portable file when it exists and both it and
// the folder are writable, else the XDG file; empty when there is no usable folder at all.
std::string ChooseSettingsPath(const std::string& programFolder, const std::string& xdgConfigHome,
                               const std::string& home);
// ChooseSettingsPath for the running program and its environment.
std::string SettingsPathForThisProgram();

// Replaces the file at `path` with `bytes` through a temporary file in the same folder and a
// rename, keeping the old file's permissions; a symbolic link is followed and its target
// replaced. False, with the old file untouched, when anything fails. Exposed for tests.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace tavrin
