/*
 * Parses JSON strictly while tracking byte offsets, and can later find where the value or key at a
 * JSON pointer stands in the text. nlohmann's SAX parser reads through CountingIterator, which
 * publishes its position to a TokenTracker, and the event handlers call Mark to turn that into the
 * start of their token. Parse runs a DomBuilder to fill the DOM; Locate runs a Locator over the
 * kept text, so offsets are not stored per value but found by a second pass when a message needs
 * one. PositionOfOffset then turns an offset into line and column.
 */
#include "platform/content/JsonDocument.h"

#include <iterator>
#include <vector>

#include "platform/os/WholeFile.h"

namespace tw {

namespace {

using nlohmann::json;

// Feeds the parser one byte at a time and publishes how far it has read: at each SAX event that is the
// end of the current token (one byte further after a number, which the lexer reads ahead and puts back).
struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    // Points at the tracker's readTo_, so copies the parser makes of the iterator still report to
    // one place.
    const char** readTo = nullptr;

    reference operator*() const { return *at; }
    CountingIterator& operator++() {
        *readTo = ++at;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const CountingIterator& other) const { return at == other.at; }
};

// Turns "bytes read so far" into the start of each token: the first byte after the previous event that is
// not white space or a separator.
class TokenTracker {
public:
    // Keeps a view of the text, which must stay in place and unchanged while the tracker is used.
    explicit TokenTracker(std::string_view text) : text_(text), readTo_(text.data()) {}

    template <class Sax>
    bool Run(Sax& sax) {
        CountingIterator first{text_.data(), &readTo_};
        CountingIterator last{text_.data() + text_.size(), &readTo_};
        // The last two arguments make the parse strict, so text after the root value is an error,
        // and keep comments from being ignored, so they are errors too.
        return json::sax_parse(first, last, &sax, json::input_format_t::json, true, false);
    }

    // Start of the token whose event is being handled; call once per event.
    size_t Mark() {
        // In {"a": 1} the key event leaves previousEnd_ at 4; the colon and the space are skipped
        // and the value starts at byte 6.
        size_t i = previousEnd_;
        // The lexer passes over a byte-order mark without an event. Only before the first event is
        // i 0, so the mark is skipped once.
        if (i == 0 && text_.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
        while (i < text_.size() && IsFiller(text_[i]))
            ++i;
        // After a number this takes in the one byte read ahead. In valid JSON that byte is white
        // space, a comma or a closing bracket, and the handlers for closing brackets ignore the
        // start they get, so the starts in use are not shifted.
        previousEnd_ = static_cast<size_t>(readTo_ - text_.data());
        return i;
    }

private:
    static bool IsFiller(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ':';
    }
    std::string_view text_;
    const char* readTo_;
    size_t previousEnd_ = 0;
};

// The key a/b becomes a~1b, so its slash is not taken for a separator. The tilde is escaped too,
// or a key that really contains ~1 would read back as a slash.
std::string Escape(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// The reverse of Escape and the PointerChild functions: "/scenes/2" gives "scenes" and "2". An
// empty pointer gives no tokens and means the root, while "/" gives one empty token, the empty
// key.
std::vector<std::string> SplitPointer(std::string_view pointer) {
    std::vector<std::string> tokens;
    if (pointer.empty()) return tokens;
    size_t i = pointer.front() == '/' ? 1 : 0;
    std::string token;
    // Runs one step past the last character so that the final token, which no slash follows, is
    // pushed as well.
    for (; i <= pointer.size(); ++i) {
        if (i == pointer.size() || pointer[i] == '/') {
            tokens.push_back(std::move(token));
            token.clear();
        } else if (pointer[i] == '~' && i + 1 < pointer.size()) {
            // Both characters are consumed together, so ~01 becomes ~1 and is not decoded a second
            // time into a slash.
            token += pointer[i + 1] == '1' ? '/' : '~';
            ++i;
        } else {
            token += pointer[i];
        }
    }
    return tokens;
}

// Builds the DOM, refusing duplicate keys and excessive depth.
class DomBuilder {
public:
    DomBuilder(TokenTracker& tracker, json& root) : tracker_(tracker), root_(root) {}

    bool null() { return Put(json(nullptr)); }
    bool boolean(bool v) { return Put(json(v)); }
    bool number_integer(json::number_integer_t v) { return Put(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Put(json(v)); }
    bool string(json::string_t& v) { return Put(json(std::move(v))); }
    bool binary(json::binary_t&) { return Fail("binary values are not JSON", tracker_.Mark()); }
    bool start_object(size_t) { return Open(json::object()); }
    bool start_array(size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& k) {
        const size_t at = tracker_.Mark();
        Frame& top = frames_.back();
        // A key enters the DOM with its value, so finding it here means an earlier member had it;
        // Insert would overwrite that member. {"a":1,"a":2} fails at byte 7, the second key.
        if (top.value->contains(k)) {
            Fail("duplicate key \"" + k + "\"", at);
            // Fail has set the pointer to the enclosing object; this adds the repeated key.
            pointer = PointerChild(pointer, k);
            return false;
        }
        top.key = std::move(k);
        return true;
    }
    bool parse_error(size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
        std::string what = ex.what();
        // Keep nlohmann's explanation, drop its own position prefix: the caller adds file, line and column.
        if (size_t column = what.find("column "); column != std::string::npos) {
            if (size_t colon = what.find(": ", column); colon != std::string::npos)
                what = what.substr(colon + 2);
        } else if (size_t bracket = what.find("] "); bracket != std::string::npos) {
            what = what.substr(bracket + 2);
        }
        // A number beyond a double's range (out_of_range.406) is valid syntax: the place is where the number
        // starts (the parser reports where it stopped reading), and in an array, its index.
        if (ex.id == 406 && !token.empty() && position >= token.size()) {
            const bool inArray = !frames_.empty() && frames_.back().value->is_array();
            Fail("invalid JSON: " + what, position - token.size());
            if (inArray) pointer = PointerChild(pointer, frames_.back().value->size());
            return false;
        }
        // The position counts the bytes read, the offending one included, so its offset is one
        // less.
        return Fail("invalid JSON: " + what, position > 0 ? position - 1 : 0);
    }

    // Filled by Fail and read by Parse once the run is over. A handler that fails returns false,
    // which stops the parser, so these describe the first failure.
    bool failed = false;
    std::string message;
    std::string pointer;
    size_t offset = 0;

private:
    // `value` points into the DOM under construction. It stays valid because just the innermost
    // open container grows: a parent array gets no new element, and so cannot reallocate, until
    // its open child is closed. `key` is the member name waiting for its value and is unused for
    // arrays.
    struct Frame {
        json* value;
        std::string key;
    };

    // Returns the address of the value in its final place, which Open needs for the new frame.
    json* Insert(json&& v) {
        if (frames_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Frame& top = frames_.back();
        if (top.value->is_array()) {
            top.value->push_back(std::move(v));
            return &top.value->back();
        }
        return &((*top.value)[top.key] = std::move(v));
    }
    bool Put(json&& v) {
        tracker_.Mark();
        Insert(std::move(v));
        return true;
    }
    bool Open(json&& v) {
        const size_t at = tracker_.Mark();
        // Tested before the insertion, so the refused container is not in the DOM and the pointer
        // names the one around it. MaxDepth containers may be open at once; the next one fails.
        if (frames_.size() >= JsonDocument::MaxDepth)
            return Fail("values nested deeper than " + std::to_string(JsonDocument::MaxDepth) + " levels",
                        at);
        frames_.push_back({Insert(std::move(v)), {}});
        return true;
    }
    bool Close() {
        // The start is not needed, but the call must be made. In [[],2] it moves previousEnd_ past
        // the inner closing bracket; without it the 2 would seem to start at byte 2 instead of 4.
        tracker_.Mark();
        frames_.pop_back();
        return true;
    }
    // Each frame but the last adds one step to the pointer. With [5, {"a": [ open, the root array
    // has two elements and gives /1, the object's pending key gives /a, and the result is /1/a.
    bool Fail(std::string why, size_t at) {
        failed = true;
        message = std::move(why);
        offset = at;
        // The innermost open value: each open container is the last entry of its parent.
        for (size_t i = 1; i < frames_.size(); ++i) {
            const Frame& parent = frames_[i - 1];
            pointer = parent.value->is_array() ? PointerChild(pointer, parent.value->size() - 1)
                                               : PointerChild(pointer, parent.key);
        }
        return false;
    }

    TokenTracker& tracker_;
    json& root_;
    std::vector<Frame> frames_;
};

// Finds where the value (or key) at a pointer starts, remembering the deepest enclosing value met.
class Locator {
public:
    Locator(TokenTracker& tracker, std::vector<std::string> target, bool key)
        : tracker_(tracker), target_(std::move(target)), key_(key) {}

    bool null() { return Value(false); }
    bool boolean(bool) { return Value(false); }
    bool number_integer(json::number_integer_t) { return Value(false); }
    bool number_unsigned(json::number_unsigned_t) { return Value(false); }
    bool number_float(json::number_float_t, const json::string_t&) { return Value(false); }
    bool string(json::string_t&) { return Value(false); }
    bool binary(json::binary_t&) { return Value(false); }
    bool start_object(size_t) { return Value(true, false); }
    bool start_array(size_t) { return Value(true, true); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& k) {
        const size_t at = tracker_.Mark();
        frames_.back().token = k;
        if (key_ && Matches(true)) return Found(at);
        return true;
    }
    // Nothing is recorded: the offset of the deepest enclosing value met so far stands.
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    size_t offset = 0;

private:
    struct Frame {
        bool array;
        size_t count = 0;
        std::string token;
    };
    bool Value(bool container, bool array = false) {
        const size_t at = tracker_.Mark();
        // Array elements get their index as text, so Matches can compare them with pointer tokens
        // just like keys. This must come before Matches is called.
        if (!frames_.empty() && frames_.back().array)
            frames_.back().token = std::to_string(frames_.back().count++);
        // Each open container contributes one token to the path of this value, so the root has
        // depth 0.
        const size_t depth = frames_.size();
        if (depth <= target_.size() && Matches(false)) {
            // Kept even if the exact target never turns up: /a/x in {"a": {"b": 1}} ends at byte
            // 6, the inner object.
            offset = at;  // enclosing (or exact) value
            if (depth == target_.size() && !key_) return Found(at);
        }
        if (container) frames_.push_back({array, 0, {}});
        return true;
    }
    bool Close() {
        tracker_.Mark();
        frames_.pop_back();
        return true;
    }
    // Whether the current path (with the pending key, for keys) is a prefix of the target; a key must
    // match it exactly.
    bool Matches(bool atKey) const {
        // A container above the target matches as a prefix, which lets Value record it. A key has
        // to be at full depth, or the key of an enclosing member would end the search too early.
        const size_t n = frames_.size();
        if (atKey && n != target_.size()) return false;
        for (size_t i = 0; i < n; ++i)
            if (frames_[i].token != target_[i]) return false;
        return true;
    }
    bool Found(size_t at) {
        offset = at;
        // False stops the parser; here it means success.
        return false;
    }

    TokenTracker& tracker_;
    std::vector<std::string> target_;
    bool key_;
    std::vector<Frame> frames_;
};

}  // namespace

std::string PointerChild(std::string_view parent, std::string_view key) {
    std::string out(parent);
    out += '/';
    out += Escape(key);
    return out;
}

std::string PointerChild(std::string_view parent, size_t index) {
    std::string out(parent);
    out += '/';
    out += std::to_string(index);
    return out;
}

// Position 1:8 with offset 7 gives "a.json:1:8: message (at /a, byte 7)". Bytes count from 0,
// columns from 1.
std::string ContentErrorLine(std::string_view file, const TextPosition& position, std::string_view pointer,
                             std::string_view message) {
    std::string out(file);
    out += ':' + std::to_string(position.line) + ':' + std::to_string(position.column) + ": ";
    out += message;
    out += " (at ";
    out += pointer.empty() ? std::string_view("the top") : pointer;
    out += ", byte " + std::to_string(position.offset) + ')';
    return out;
}

std::optional<JsonDocument> JsonDocument::Parse(std::string text, Error& error, size_t maxBytes) {
    if (text.size() > maxBytes) {
        error.message = "the file holds " + std::to_string(text.size()) + " bytes, more than the " +
                        std::to_string(maxBytes) + " allowed";
        error.pointer.clear();
        error.position = TextPosition{1, 1, 0};
        return std::nullopt;
    }
    JsonDocument doc;
    // The text must be in its final place before the tracker takes a view of it, and it is kept
    // because Locate reads it again.
    doc.text_ = std::move(text);
    TokenTracker tracker(doc.text_);
    DomBuilder builder(tracker, doc.root_);
    const bool ok = tracker.Run(builder);
    if (!ok || builder.failed) {
        error.message = builder.failed ? builder.message : "invalid JSON";
        error.pointer = builder.pointer;
        error.position = PositionOfOffset(doc.text_, builder.offset);
        return std::nullopt;
    }
    return doc;
}

std::optional<JsonDocument> JsonDocument::Parse(std::string text, std::string_view fileName,
                                                std::string& error, size_t maxBytes) {
    Error parseError;
    std::optional<JsonDocument> doc = Parse(std::move(text), parseError, maxBytes);
    // `error` is written on failure alone, so a success leaves the caller's string as it was.
    if (!doc) error = ContentErrorLine(fileName, parseError.position, parseError.pointer, parseError.message);
    return doc;
}

std::optional<JsonDocument> JsonDocument::ReadFile(const std::filesystem::path& file,
                                                   std::string_view fileName, std::string& error,
                                                   size_t maxBytes) {
    ReadResult read = ReadWholeFile(file, maxBytes);
    if (!read.Ok()) {
        // The reader's message names the path already.
        error = fileName == file.string() ? read.Error : std::string(fileName) + ": " + read.Error;
        return std::nullopt;
    }
    return Parse(std::move(read.Text), fileName, error, maxBytes);
}

std::string JsonDocument::ErrorAt(std::string_view fileName, std::string_view pointer,
                                  std::string_view message, bool key) const {
    return ContentErrorLine(fileName, Locate(pointer, key), pointer, message);
}

TextPosition JsonDocument::Locate(std::string_view pointer, bool key) const {
    TokenTracker tracker(text_);
    Locator locator(tracker, SplitPointer(pointer), key);
    // The result is ignored, since false can mean that the place was found. Either way
    // locator.offset holds the exact or the nearest enclosing place.
    tracker.Run(locator);
    return PositionOfOffset(text_, locator.offset);
}

TextPosition JsonDocument::PositionOfOffset(std::string_view text, size_t offset) {
    TextPosition p;
    // An offset past the end, as an error at the end of the text may give, counts as the end.
    p.offset = std::min(offset, text.size());
    // Editors do not show a byte-order mark, so it takes no column.
    const size_t first = text.substr(0, 3) == "\xEF\xBB\xBF" ? std::min<size_t>(3, p.offset) : 0;
    // Counts what lies before the offset. In "a\né=" the = is at byte 4: the newline resets the
    // column to 1, and the two bytes of é add one, giving column 2.
    for (size_t i = first; i < p.offset; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++p.line;
            p.column = 1;
        } else if ((c & 0xC0) != 0x80) {  // UTF-8 continuation bytes do not start a character
            ++p.column;
        }
    }
    return p;
}

}  // namespace tw
