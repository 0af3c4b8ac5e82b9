#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tw {

// Where something sits in a text file: 1-based line and column (columns count UTF-8 characters, as
// editors do) and the byte offset.
struct TextPosition {
    size_t line = 1;
    size_t column = 1;
    size_t offset = 0;
};

// A content file parsed as strict JSON (no comments), which can say afterwards where each value was
// written. Duplicate keys and nesting deeper than MaxDepth are parse errors, so that a typo cannot hide a
// value and no file can exhaust the stack of code that walks the result.
// Positions are found on demand by rescanning the text with the parser's SAX interface; a file that
// loads cleanly pays nothing for them.
class JsonDocument {
public:
    static constexpr size_t MaxDepth = 256;

    struct Error {
        std::string message;  // without position
        std::string pointer;  // the innermost value open at the error
        TextPosition position;
    };

    static std::optional<JsonDocument> Parse(std::string text, Error& error);
    // The same for a content file named `fileName`: on failure `error` is its one error line.
    static std::optional<JsonDocument> ParseFile(std::string_view fileName, std::string text, std::string& error);
    // The error line for the value at `pointer` of this document.
    std::string ErrorLine(std::string_view fileName, std::string_view pointer, std::string_view message) const;

    const nlohmann::json& Root() const { return root_; }
    const std::string& Text() const { return text_; }

    // Position of the value at a JSON pointer ("/nodes/3/position"), or with `key` of the key naming it.
    // Falls back to the nearest enclosing value that exists.
    TextPosition Locate(std::string_view pointer, bool key = false) const;

    static TextPosition PositionOfOffset(std::string_view text, size_t offset);

private:
    JsonDocument() = default;
    std::string text_;
    nlohmann::json root_;
};

// JSON pointers, built one step at a time ("/nodes" + 3 -> "/nodes/3").
std::string PointerChild(std::string_view parent, std::string_view key);
std::string PointerChild(std::string_view parent, size_t index);

// The one line that reports a bad content file, as editors and terminals link it:
//   scenes/level1.json:12:31: SphereCollider.radius: expected a number, found string (at /nodes/0/...)
std::string ContentErrorLine(std::string_view file, const TextPosition& position, std::string_view pointer,
                             std::string_view message);

}  // namespace tw
