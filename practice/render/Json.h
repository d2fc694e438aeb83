#pragma once
// A small JSON reader for the layout file and scene descriptions: objects, arrays, strings,
// numbers, true, false and null. Parsing never throws; malformed text gives false and a message.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::scene {

class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    bool IsNull() const { return kind == Kind::Null; }
    bool IsObject() const { return kind == Kind::Object; }
    bool IsArray() const { return kind == Kind::Array; }
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsString() const { return kind == Kind::String; }
    bool IsBool() const { return kind == Kind::Bool; }

    // Member lookup; a shared null value when absent or when this is not an object.
    const JsonValue& operator[](const std::string& key) const;
    bool Has(const std::string& key) const { return members.count(key) != 0; }
    int Int(int fallback = 0) const { return IsNumber() ? static_cast<int>(number) : fallback; }
    std::string Str(const std::string& fallback = "") const { return IsString() ? text : fallback; }
};

// Parses one JSON document (surrounding whitespace allowed). False with `error` set on any
// defect, including trailing garbage and nesting deeper than 64 levels.
bool ParseJson(std::string_view text, JsonValue& out, std::string& error);

// The text of a JSON string without its quotes: '"' and '\\' escaped, control characters written
// as blanks (names and paths never need them, and a blank keeps a written file one line a value).
std::string JsonEscape(std::string_view text);

}  // namespace tavrin::scene
