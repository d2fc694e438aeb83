#pragma once
// An INI text held line by line, so that a change touches one line and leaves every other byte
// of the file as the user wrote it (comments, blank lines, spacing, key spelling, line ends).
//
// Reading rules (chosen to read damaged files as far as they make sense, never to fail):
// - A UTF-8 byte-order mark is skipped; a UTF-16 file (little- or big-endian mark) is read as
//   its UTF-8 equivalent and written back in its own encoding.
// - Lines end in CR LF, LF or a lone CR. Surrounding blanks and tabs of a line do not count.
// - A line starting with "[" opens a section; its name is the text up to the last "]", or the
//   rest of the line when the "]" is missing. Blanks around the name do not count.
// - A line starting with ";" or "#" is a comment; an empty line is blank. Both are kept, never read.
// - Any other line inside a section is an entry: the key is the text before the first "=", the
//   value the text behind it (further "=" belong to the value), both without surrounding blanks.
//   A line without "=" is an entry whose key is the whole line and whose value is empty; it is
//   listed by SectionEntries but never found as a key. Lines before the first section are kept
//   and ignored.
// - Section and key names match without regard to ASCII case. A section that appears more than
//   once is one section whose entries are those of every part, in file order; a key that appears
//   more than once reads as its first occurrence.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrin {

class IniDocument {
public:
    IniDocument() = default;
    // Never fails: any byte sequence yields a document (possibly with nothing readable in it).
    static IniDocument Parse(std::string_view bytes);

    // The value of the first "key=value" entry of the section; nullopt when the section or the key
    // is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // Every entry of the section in file order, as (key, value).
    std::vector<std::pair<std::string, std::string>> SectionEntries(std::string_view section) const;

    // Replaces the value of the key's first occurrence, or adds "key=value" behind the section's
    // last entry, or adds the section at the end of the text. Refuses (false, document unchanged)
    // what could not be read back as written: an empty key or section name, a line break or zero
    // character anywhere, "=" in the key, "]" in the section name, a key that would read as a
    // comment or a section, and blanks around the key or the section name.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    // The bytes of the file, in the encoding it was read in.
    std::string Serialize() const;

private:
    enum class Kind { Blank, Comment, Section, Entry };
    struct Line {
        std::string text;  // without its line end
        std::string eol;   // "\r\n", "\n", "\r" or empty for an unterminated last line
        Kind kind = Kind::Blank;
        std::string name;          // section name (Section) or key (Entry)
        std::string value;         // Entry only
        bool hasEquals = false;    // Entry only
        std::size_t valueStart = 0;  // Entry with "=": offset of the value in `text`
        int section = -1;          // Entry: index of the section header line it belongs to, -1 none
    };
    enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be };

    static Line ParseLine(std::string text, std::string eol, int section);
    const std::string& DefaultEol() const;

    Encoding m_encoding = Encoding::Utf8;
    std::vector<Line> m_lines;
};

// ASCII case-insensitive equality, the rule for section and key names.
bool NamesEqual(std::string_view a, std::string_view b);

}  // namespace tavrin
