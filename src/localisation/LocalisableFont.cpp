/*
 * Awake remembers the label and its authored size, applies the current language and subscribes for
 * later changes, until OnDestroy unsubscribes. ApplyFont sets the font and then the sizing, and is
 * open to subclasses.
 */
#include "localisation/LocalisableFont.h"

#include "localisation/LocalisationManager.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace BrassOwl::Localisation {

void LocalisableFont::Awake() {
    tw::Text* label = GetComponent<tw::Text>();
    if (!label) {
        tw::Log::Error("<color=red>" + GetNode()->Name +
                       ": a localised label needs a Text on its node</color>");
        return;
    }
    _text = label;
    _defaultFontSize = label->FontSize;
    // A virtual call, so a LocalisableText gets its text here as well as its font.
    LanguageUpdated();
    LocalisationManager::SubscribeLanguageListener(this);
}

void LocalisableFont::OnDestroy() {
    // The manager holds a plain pointer, so it must be dropped before this object goes; a listener
    // that Awake never subscribed is ignored.
    LocalisationManager::UnsubscribeLanguageListener(this);
}

void LocalisableFont::ApplyFont() {
    tw::Text* label = _text.Get();
    if (!label) return;
    label->Font = LocalisationManager::GetFont(Style, Bold);
    LocalisationManager::FormatText(*label, _defaultFontSize, ForceAutoSize);
}

void LocalisableFont::LanguageUpdated() {
    ApplyFont();
}

void LocalisableFont::Reflect(tw::TypeBuilder<LocalisableFont>& type) {
    type.Field("Bold", &LocalisableFont::Bold)
        .Field("Style", &LocalisableFont::Style)
        .Field("ForceAutoSize", &LocalisableFont::ForceAutoSize);
}

}  // namespace BrassOwl::Localisation

TW_REGISTER_COMPONENT(BrassOwl::Localisation::LocalisableFont)
