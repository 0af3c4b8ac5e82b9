#pragma once
#include "localisation/ILanguageListener.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class Text;
}

namespace BrassOwl::Localisation {

// Gives the text label on its node the font of its style in the current language, and its sizing
// (see LocalisationManager::FormatText), now and after every change of language; the text itself is
// set elsewhere.
class LocalisableFont : public tw::Component, public ILanguageListener {
public:
    bool Bold = false;
    int Style = 0;  // 0 header 1, 1 header 2, else header 3
    bool ForceAutoSize = false;

    void LanguageUpdated() override;

    static void Reflect(tw::TypeBuilder<LocalisableFont>& type);

protected:
    void Awake() override;
    void OnDestroy() override;
    // The font and sizing; LocalisableText adds its text.
    void ApplyFont();

    tw::Ref<tw::Text> _text;
    float _defaultFontSize = 14.0f;
};

}  // namespace BrassOwl::Localisation
