/*
 * Parses the JSON string table and answers lookups by key and language. Parse checks the optional
 * settings first, then every field and line, and stores the fields only at the end, so a table is
 * either complete or not returned at all. Lookups are linear scans in file order, which is what
 * decides between duplicates.
 */
#include "localisation/LocalisedStrings.h"

#include "platform/content/AssetKinds.h"
#include "platform/content/JsonAssetReader.h"

namespace BrassOwl::Localisation {

// Returns copies in file order; a key used by two fields appears twice.
std::vector<std::string> LocalisedStrings::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(_fields.size());
    for (const LocalisedField& f : _fields)
        keys.push_back(f.Key);
    return keys;
}

// The result tells a miss from an empty translation: a line whose text is empty still returns
// true.
bool LocalisedStrings::GetLocalised(std::string_view key, Language language, std::string& localised) const {
    for (const LocalisedField& f : _fields) {
        // A matching field without a line in this language does not end the search. If the first
        // UI_Reset has only English and a second one has French, a French lookup finds the second.
        if (f.Key != key) continue;
        for (const LocalisedLine& line : f.Localisations)
            if (line.Language == language) {
                localised = line.Text;
                return true;
            }
    }
    // Clearing on a miss keeps a reused string from carrying the text of an earlier lookup.
    localised.clear();
    return false;
}

std::shared_ptr<const LocalisedStrings> LocalisedStrings::Parse(std::string_view fileName, std::string text,
                                                                std::string& error) {
    tw::JsonAssetReader reader(std::move(text), fileName, error);
    const nlohmann::json* list =
        reader.RootArray("Fields",
                         "expected {\"Fields\": [{\"Key\": \"UI_Reset\", \"Localisations\": [[\"English\", "
                         "\"Reset\"], ...]}, ...]}");
    if (!list) return nullptr;
    // Refers to the document inside reader, so reader must outlive its use.
    const nlohmann::json& root = reader.Root();
    auto table = std::make_shared<LocalisedStrings>();
    // The three settings are optional: an absent one keeps the class default, while one of the
    // wrong type fails the whole file.
    if (root.contains("OverrideLanguage")) {
        if (!root["OverrideLanguage"].is_boolean())
            return reader.Fail("/OverrideLanguage", "expected true or false");
        table->OverrideLanguage = root["OverrideLanguage"].get<bool>();
    }
    // Checked even when OverrideLanguage is false, so a bad name is reported before anyone turns
    // the override on.
    if (root.contains("OverriddenLanguage")) {
        const auto& v = root["OverriddenLanguage"];
        const auto language = v.is_string() ? LanguageFromName(v.get<std::string>()) : std::nullopt;
        if (!language)
            return reader.Fail("/OverriddenLanguage", "expected a language name such as \"French\"");
        table->OverriddenLanguage = *language;
    }
    if (root.contains("CustomSymbols")) {
        if (!root["CustomSymbols"].is_string()) return reader.Fail("/CustomSymbols", "expected a string");
        table->CustomSymbols = root["CustomSymbols"].get<std::string>();
    }
    std::vector<LocalisedField> fields;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = tw::PointerChild("/Fields", i);
        const auto& f = (*list)[i];
        // is_object comes first because the key lookups after it are meant for objects.
        if (!f.is_object() || !f.contains("Key") || !f["Key"].is_string() || !f.contains("Localisations") ||
            !f["Localisations"].is_array())
            return reader.Fail(
                at, "expected {\"Key\": \"...\", \"Localisations\": [[\"English\", \"...\"], ...]}");
        LocalisedField field;
        field.Key = f["Key"].get<std::string>();
        const auto& lines = f["Localisations"];
        for (size_t j = 0; j < lines.size(); ++j) {
            const std::string lineAt = tw::PointerChild(tw::PointerChild(at, "Localisations"), j);
            const auto& l = lines[j];
            if (!l.is_array() || l.size() != 2 || !l[0].is_string() || !l[1].is_string())
                return reader.Fail(lineAt, "expected [\"Language\", \"text\"]");
            const auto language = LanguageFromName(l[0].get<std::string>());
            // One unknown language rejects the whole table. The path ends in 0 because the
            // language is the first element of the pair.
            if (!language)
                return reader.Fail(tw::PointerChild(lineAt, 0),
                                   "unknown language \"" + l[0].get<std::string>() + "\"");
            // Repeated languages are accepted here, unlike in the font lookup; appending in file
            // order is what lets GetLocalised pick the first.
            field.Localisations.emplace_back(*language, l[1].get<std::string>());
        }
        fields.push_back(std::move(field));
    }
    table->SetFields(std::move(fields));
    return table;
}

namespace {
const bool g_registered = tw::AssetKinds::RegisterParsed<LocalisedStrings>();
}

}  // namespace BrassOwl::Localisation
