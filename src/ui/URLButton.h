#pragma once
#include <string>

#include "ui/UIButton.h"

// Opens its authored web page in the browser, after the base action.
class URLButton : public UIButton {
public:
    std::string _url;  // authored

    void DoThing() override;

    static void Reflect(tw::TypeBuilder<URLButton>& type);
};
