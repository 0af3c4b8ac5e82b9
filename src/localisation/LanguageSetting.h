#pragma once
#include "localisation/Language.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class Node;
class Text;
}  // namespace tw
class StateController;

namespace BrassOwl::Localisation {

// The language selector of the settings panel: its arrows step through every language, wrapping round,
// and every label changes at once; the choice is stored only when the settings close with a language
// other than the one they opened with. With a StateController authored, leaving its settings overlay is
// closing the settings.
class LanguageSetting : public tw::Component {
public:
    tw::Ref<tw::Node> _leftArrow;
    tw::Ref<tw::Node> _rightArrow;
    tw::Ref<tw::Text> _languageText;
    tw::Ref<::StateController> StateController;

    void UpdateText();
    void CycleLanguage(bool left);
    void PressedLeft() { CycleLanguage(true); }
    void PressedRight() { CycleLanguage(false); }
    void SettingsClosed();
    // Shows the left arrow above the first language and the right one below the last (cycling wraps
    // either way; for panels that want ends).
    void SetArrows();

    Language CurrentLanguage() const { return _currentLanguage; }
    Language ChangedLanguage() const { return _changedLanguage; }

    static void Reflect(tw::TypeBuilder<LanguageSetting>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OverlayChanged();
    Language _currentLanguage = Language::English;
    Language _changedLanguage = Language::English;
};

}  // namespace BrassOwl::Localisation
