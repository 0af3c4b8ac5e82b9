/*
 * Parses the text on construction and lets the caller check the root's shape before it walks the
 * values. The error string is held by reference, so it must outlive the reader.
 */
#include "platform/content/JsonAssetReader.h"

namespace tw {

JsonAssetReader::JsonAssetReader(std::string text, std::string_view fileName, std::string& error)
    : doc_(JsonDocument::Parse(std::move(text), fileName, error)), fileName_(fileName), error_(error) {}

const nlohmann::json* JsonAssetReader::RootObject(std::string_view shape) {
    if (!doc_) return nullptr;  // the parse error is said already
    if (!doc_->Root().is_object()) return Fail("", shape);
    return &doc_->Root();
}

const nlohmann::json* JsonAssetReader::RootArray(std::string_view key, std::string_view shape) {
    const nlohmann::json* root = RootObject(shape);
    if (!root) return nullptr;
    const auto it = root->find(key);
    if (it == root->end() || !it->is_array()) return Fail("", shape);
    return &*it;
}

std::nullptr_t JsonAssetReader::Fail(std::string_view pointer, std::string_view message) const {
    // Without a document there is no text to locate in, and the parse error already in `error`
    // must stay.
    if (doc_) error_ = doc_->ErrorAt(fileName_, pointer, message);
    return nullptr;
}

}  // namespace tw
