#pragma once
#include <cstddef>
#include <filesystem>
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

// Every JSON file the game reads (content, saves, preferences, replays) goes through here: strict JSON (no
// comments), which can say afterwards where each value was written. Text longer than the caller's limit,
// duplicate keys, nesting deeper than MaxDepth and numbers beyond a double's range are parse errors, so that
// a typo cannot hide a value, no file can exhaust memory or the stack of code that walks (or writes) the
// result, and no read of it throws. Checking each value's type and range is the reader's part.
// Positions are found on demand by rescanning the text with the parser's SAX interface; a file that
// loads cleanly pays nothing for them.
class JsonDocument {
public:
    static constexpr size_t MaxDepth = 256;
    static constexpr size_t MaxBytes = 64u << 20;  // content files; a save or preferences file is far smaller

    struct Error {
        std::string message;  // without position
        std::string pointer;  // the innermost value open at the error
        TextPosition position;
    };

    static std::optional<JsonDocument> Parse(std::string text, Error& error, size_t maxBytes = MaxBytes);
    // The same, with a failure as the one located line (ContentErrorLine) naming `fileName`.
    static std::optional<JsonDocument> Parse(std::string text, std::string_view fileName, std::string& error,
                                             size_t maxBytes = MaxBytes);
    // Reads (ReadWholeFile: regular files only, never blocking) and parses a whole file; `fileName` is how
    // messages name it.
    static std::optional<JsonDocument> ReadFile(const std::filesystem::path& file, std::string_view fileName,
                                                std::string& error, size_t maxBytes = MaxBytes);

    // The located line for a value of this document found wrong by its reader.
    std::string ErrorAt(std::string_view fileName, std::string_view pointer, std::string_view message,
                        bool key = false) const;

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
