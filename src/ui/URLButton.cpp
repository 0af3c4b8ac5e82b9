/*
 * On a click, lets the base button close the overlay if so marked, then opens the address.
 */
#include "ui/URLButton.h"

#include "platform/os/WebBrowser.h"

void URLButton::DoThing() {
    UIButton::DoThing();
    tw::WebBrowser::Open(_url);
}

void URLButton::Reflect(tw::TypeBuilder<URLButton>& type) {
    type.Base<UIButton>().Field("_url", &URLButton::_url);
}

TW_REGISTER_COMPONENT(URLButton)
