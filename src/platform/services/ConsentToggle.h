#pragma once
#include <string>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {

class Button;
class Node;

// One switch of a consent dialog: a click on the button of its node flips it; Check (a mark node) is
// shown while it is on. ToggleId names it in the dialog's results ("toggle_advertising").
class ConsentToggle : public Component {
public:
    std::string ToggleId;
    bool IsOn = false;
    Ref<Node> Check;

    void Set(bool on);
    void Flip() { Set(!IsOn); }

    static void Reflect(TypeBuilder<ConsentToggle>& type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Ref<Button> button_;
};

}  // namespace tw
