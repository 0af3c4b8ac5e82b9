#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/JsonDocument.h"

namespace tw {

// The opening every small JSON asset reader shares: the text parsed strictly, the root checked for its
// shape, and each fault found afterwards reported as one located line naming the file. A fault ends the
// read: the reader returns Fail(...) (null) with the line in `error`.
//
//     JsonAssetReader reader(std::move(text), fileName, error);
//     const nlohmann::json* list = reader.RootArray("achievements", "expected {\"achievements\": [...]}");
//     if (!list) return nullptr;
//     ...
//         if (!entry.is_object()) return reader.Fail(PointerChild("/achievements", i), "expected an object");
class JsonAssetReader {
public:
    JsonAssetReader(std::string text, std::string_view fileName, std::string& error);

    // The root, when it is an object; otherwise null, with `error` saying `shape` at the root (or why the
    // text is not JSON).
    const nlohmann::json* RootObject(std::string_view shape);
    // The array under `key` of the root object; otherwise null, as RootObject.
    const nlohmann::json* RootArray(std::string_view key, std::string_view shape);

    // The whole document, once RootObject or RootArray has found its shape.
    const nlohmann::json& Root() const { return doc_->Root(); }

    // Sets `error` to the located line for the value at `pointer`; null, for the reader to return.
    std::nullptr_t Fail(std::string_view pointer, std::string_view message) const;

private:
    std::optional<JsonDocument> doc_;
    std::string fileName_;
    std::string& error_;
};

}  // namespace tw
