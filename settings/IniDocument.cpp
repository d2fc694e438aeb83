#include "settings/IniDocument.h"

#include <cstdint>

namespace tavrin {
namespace {

constexpr std::string_view kBlanks = " \t\v\f";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16 code units to UTF-8; unpaired surrogates and an odd last byte become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) -> std::uint32_t {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t lo = unit(i + 2);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
        AppendUtf8(out, u);
    }
    if (i < bytes.size()) AppendUtf8(out, 0xFFFD);
    return out;
}

// UTF-8 to UTF-16 code units; malformed sequences become U+FFFD.
std::string Utf8ToUtf16(std::string_view s, bool bigEndian) {
    std::string out;
    out.reserve(s.size() * 2);
    auto put = [&](std::uint32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        if (bigEndian) { out += hi; out += lo; } else { out += lo; out += hi; }
    };
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xF4) {
            len = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
            bool ok = i + len <= s.size();
            for (std::size_t k = 1; ok && k < len; ++k) {
                const auto cc = static_cast<unsigned char>(s[i + k]);
                ok = (cc & 0xC0) == 0x80;
                cp = (cp << 6) | (cc & 0x3F);
            }
            const std::uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
            if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                cp = 0xFFFD;
                len = 1;
            }
        }
        i += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(0xD800 + (cp >> 10));
            put(0xDC00 + (cp & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

bool HasLineBreakOrZero(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

}  // namespace

bool NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

IniDocument::Line IniDocument::ParseLine(std::string text, std::string eol, int section) {
    Line line;
    line.eol = std::move(eol);
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty()) {
        line.kind = Kind::Blank;
    } else if (trimmed.front() == ';' || trimmed.front() == '#') {
        line.kind = Kind::Comment;
    } else if (trimmed.front() == '[') {
        line.kind = Kind::Section;
        std::string_view rest = trimmed.substr(1);
        const auto close = rest.rfind(']');
        if (close != std::string_view::npos) rest = rest.substr(0, close);
        line.name = std::string(Trim(rest));
    } else {
        line.kind = Kind::Entry;
        line.section = section;
        const auto eq = text.find('=');
        if (eq == std::string::npos) {
            line.name = std::string(trimmed);
        } else {
            line.hasEquals = true;
            line.name = std::string(Trim(std::string_view(text).substr(0, eq)));
            const std::string_view after = std::string_view(text).substr(eq + 1);
            const auto lead = after.find_first_not_of(kBlanks);
            line.valueStart = eq + 1 + (lead == std::string_view::npos ? after.size() : lead);
            line.value = std::string(Trim(after));
        }
    }
    line.text = std::move(text);
    return line;
}

IniDocument IniDocument::Parse(std::string_view bytes) {
    IniDocument doc;
    std::string decoded;
    std::string_view text = bytes;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        doc.m_encoding = Encoding::Utf8Bom;
        text = bytes.substr(3);
    } else if (bytes.starts_with("\xFF\xFE")) {
        doc.m_encoding = Encoding::Utf16Le;
        decoded = Utf16ToUtf8(bytes.substr(2), false);
        text = decoded;
    } else if (bytes.starts_with("\xFE\xFF")) {
        doc.m_encoding = Encoding::Utf16Be;
        decoded = Utf16ToUtf8(bytes.substr(2), true);
        text = decoded;
    }

    int section = -1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto end = text.find_first_of("\r\n", pos);
        std::string eol;
        std::size_t next = text.size();
        std::size_t stop = text.size();
        if (end != std::string_view::npos) {
            stop = end;
            if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
                eol = "\r\n";
            } else {
                eol = std::string(1, text[end]);
            }
            next = end + eol.size();
        }
        Line line = ParseLine(std::string(text.substr(pos, stop - pos)), std::move(eol), section);
        if (line.kind == Kind::Section) section = static_cast<int>(doc.m_lines.size());
        doc.m_lines.push_back(std::move(line));
        pos = next;
    }
    return doc;
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const {
    for (const Line& line : m_lines) {
        if (line.kind != Kind::Entry || !line.hasEquals || line.section < 0) continue;
        if (NamesEqual(line.name, key) && NamesEqual(m_lines[line.section].name, section)) return line.value;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> IniDocument::SectionEntries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const Line& line : m_lines) {
        if (line.kind != Kind::Entry || line.section < 0) continue;
        if (NamesEqual(m_lines[line.section].name, section)) entries.emplace_back(line.name, line.value);
    }
    return entries;
}

const std::string& IniDocument::DefaultEol() const {
    static const std::string s_lf = "\n";
    for (const Line& line : m_lines) {
        if (!line.eol.empty()) return line.eol;
    }
    return s_lf;
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    if (section.empty() || key.empty()) return false;
    if (HasLineBreakOrZero(section) || HasLineBreakOrZero(key) || HasLineBreakOrZero(value)) return false;
    if (key.find('=') != std::string_view::npos || section.find(']') != std::string_view::npos) return false;
    if (Trim(key) != key || Trim(section) != section) return false;
    if (key.front() == '[' || key.front() == ';' || key.front() == '#') return false;

    // Replace the first occurrence, keeping the key's spelling and the spacing around "=".
    for (Line& line : m_lines) {
        if (line.kind != Kind::Entry || !line.hasEquals || line.section < 0) continue;
        if (NamesEqual(line.name, key) && NamesEqual(m_lines[line.section].name, section)) {
            line.text = line.text.substr(0, line.valueStart) + std::string(value);
            line.value = std::string(Trim(value));
            return true;
        }
    }

    const std::string eol = DefaultEol();
    // The new line goes behind the last entry of the section's last part (or behind its header),
    // so that comments and blank lines that lead into the next section stay where they are.
    int header = -1;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && NamesEqual(m_lines[i].name, section)) header = static_cast<int>(i);
    }
    std::string entryText = std::string(key) + "=" + std::string(value);
    if (header >= 0) {
        std::size_t insertAfter = static_cast<std::size_t>(header);
        for (std::size_t i = insertAfter + 1; i < m_lines.size() && m_lines[i].kind != Kind::Section; ++i) {
            if (m_lines[i].kind == Kind::Entry) insertAfter = i;
        }
        if (m_lines[insertAfter].eol.empty()) m_lines[insertAfter].eol = eol;
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAfter) + 1,
                       ParseLine(std::move(entryText), eol, header));
        // Later lines moved down by one: renumber their section references.
        for (std::size_t i = insertAfter + 2; i < m_lines.size(); ++i) {
            if (m_lines[i].section > header) ++m_lines[i].section;
        }
        return true;
    }

    if (!m_lines.empty() && m_lines.back().eol.empty()) m_lines.back().eol = eol;
    const int newHeader = static_cast<int>(m_lines.size());
    m_lines.push_back(ParseLine("[" + std::string(section) + "]", eol, -1));
    m_lines.push_back(ParseLine(std::move(entryText), eol, newHeader));
    return true;
}

std::string IniDocument::Serialize() const {
    std::string text;
    for (const Line& line : m_lines) {
        text += line.text;
        text += line.eol;
    }
    switch (m_encoding) {
        case Encoding::Utf8: return text;
        case Encoding::Utf8Bom: return "\xEF\xBB\xBF" + text;
        case Encoding::Utf16Le: return "\xFF\xFE" + Utf8ToUtf16(text, false);
        case Encoding::Utf16Be: return "\xFE\xFF" + Utf8ToUtf16(text, true);
    }
    return text;
}

}  // namespace tavrin
