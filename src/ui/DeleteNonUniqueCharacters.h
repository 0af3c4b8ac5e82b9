#pragma once
#include <string>
#include <string_view>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// Logs the distinct characters of its text when created: a font's character set for a translation.
class DeleteNonUniqueCharacters : public tw::Component {
public:
    std::string Text;  // authored

    // The characters of `input` (UTF-8 code points) in order of first appearance, each once.
    static std::string RemoveDuplicates(std::string_view input);

    static void Reflect(tw::TypeBuilder<DeleteNonUniqueCharacters>& type);

protected:
    void Awake() override;
};
