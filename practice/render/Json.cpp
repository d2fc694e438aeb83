#include "practice/render/Json.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace tavrin::scene {

namespace {

class Parser {
public:
    explicit Parser(std::string_view s) : m_s(s) {}

    bool Document(JsonValue& out, std::string& error) {
        if (!Value(out, 0)) {
            error = m_error.empty() ? "malformed JSON" : m_error;
            return false;
        }
        Space();
        if (m_i != m_s.size()) {
            error = "unexpected text after the JSON value at offset " + std::to_string(m_i);
            return false;
        }
        return true;
    }

private:
    void Space() {
        while (m_i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_i]))) ++m_i;
    }
    bool Fail(const std::string& what) {
        if (m_error.empty()) m_error = what + " at offset " + std::to_string(m_i);
        return false;
    }
    bool Literal(std::string_view word) {
        if (m_s.substr(m_i, word.size()) != word) return Fail("unknown literal");
        m_i += word.size();
        return true;
    }

    bool Value(JsonValue& v, int depth) {
        if (depth > 64) return Fail("nesting too deep");
        Space();
        if (m_i >= m_s.size()) return Fail("unexpected end");
        const char c = m_s[m_i];
        if (c == '{') return Object(v, depth);
        if (c == '[') return Array(v, depth);
        if (c == '"') {
            v.kind = JsonValue::Kind::String;
            return String(v.text);
        }
        if (c == 't') { v.kind = JsonValue::Kind::Bool; v.boolean = true; return Literal("true"); }
        if (c == 'f') { v.kind = JsonValue::Kind::Bool; v.boolean = false; return Literal("false"); }
        if (c == 'n') { v.kind = JsonValue::Kind::Null; return Literal("null"); }
        return Number(v);
    }

    bool Number(JsonValue& v) {
        const std::size_t start = m_i;
        if (m_i < m_s.size() && m_s[m_i] == '-') ++m_i;
        while (m_i < m_s.size() && (std::isdigit(static_cast<unsigned char>(m_s[m_i])) || m_s[m_i] == '.' ||
                                    m_s[m_i] == 'e' || m_s[m_i] == 'E' || m_s[m_i] == '+' || m_s[m_i] == '-'))
            ++m_i;
        const std::string token(m_s.substr(start, m_i - start));
        if (token.empty() || token == "-") return Fail("expected a value");
        char* end = nullptr;
        const double d = std::strtod(token.c_str(), &end);
        if (end != token.c_str() + token.size()) return Fail("malformed number");
        v.kind = JsonValue::Kind::Number;
        v.number = d;
        return true;
    }

    bool String(std::string& out) {
        ++m_i;  // opening quote
        out.clear();
        while (m_i < m_s.size()) {
            const char c = m_s[m_i++];
            if (c == '"') return true;
            if (c != '\\') { out += c; continue; }
            if (m_i >= m_s.size()) break;
            const char e = m_s[m_i++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    if (m_i + 4 > m_s.size()) return Fail("short escape");
                    unsigned code = 0;
                    const auto r = std::from_chars(m_s.data() + m_i, m_s.data() + m_i + 4, code, 16);
                    if (r.ptr != m_s.data() + m_i + 4) return Fail("bad escape");
                    m_i += 4;
                    // Enough for the texts here: ASCII as is, anything else as '?'.
                    out += code < 0x80 ? static_cast<char>(code) : '?';
                    break;
                }
                default: return Fail("bad escape");
            }
        }
        return Fail("unterminated string");
    }

    bool Array(JsonValue& v, int depth) {
        v.kind = JsonValue::Kind::Array;
        ++m_i;
        Space();
        if (m_i < m_s.size() && m_s[m_i] == ']') { ++m_i; return true; }
        for (;;) {
            JsonValue item;
            if (!Value(item, depth + 1)) return false;
            v.items.push_back(std::move(item));
            Space();
            if (m_i >= m_s.size()) return Fail("unterminated array");
            if (m_s[m_i] == ',') { ++m_i; continue; }
            if (m_s[m_i] == ']') { ++m_i; return true; }
            return Fail("expected ',' or ']'");
        }
    }

    bool Object(JsonValue& v, int depth) {
        v.kind = JsonValue::Kind::Object;
        ++m_i;
        Space();
        if (m_i < m_s.size() && m_s[m_i] == '}') { ++m_i; return true; }
        for (;;) {
            Space();
            if (m_i >= m_s.size() || m_s[m_i] != '"') return Fail("expected a member name");
            std::string key;
            if (!String(key)) return false;
            Space();
            if (m_i >= m_s.size() || m_s[m_i] != ':') return Fail("expected ':'");
            ++m_i;
            JsonValue item;
            if (!Value(item, depth + 1)) return false;
            v.members[key] = std::move(item);
            Space();
            if (m_i >= m_s.size()) return Fail("unterminated object");
            if (m_s[m_i] == ',') { ++m_i; continue; }
            if (m_s[m_i] == '}') { ++m_i; return true; }
            return Fail("expected ',' or '}'");
        }
    }

    std::string_view m_s;
    std::size_t m_i = 0;
    std::string m_error;
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
    static const JsonValue s_null;
    const auto it = members.find(key);
    return it == members.end() ? s_null : it->second;
}

bool ParseJson(std::string_view text, JsonValue& out, std::string& error) {
    out = JsonValue{};
    Parser p(text);
    return p.Document(out, error);
}

std::string JsonEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    return out;
}

}  // namespace tavrin::scene
