/*
 * Writes a formatted lap time to the text component on its node, or empties it. The label is
 * looked up at each call, and without one the calls do nothing.
 */
#include "ui/StatLabel.h"

#include <limits>

#include "platform/ui/Text.h"
#include "ui/LatestTimeStat.h"

tw::Text* StatLabel::Label() const {
    return GetComponent<tw::Text>();
}

void StatLabel::SetTime(int lapRecord) {
    if (tw::Text* label = Label())
        label->SetText(LatestTimeStat::FormattedTime(lapRecord, std::numeric_limits<int>::max()));
}

void StatLabel::DisableText() {
    if (tw::Text* label = Label()) label->SetText("");
}

void StatLabel::Reflect(tw::TypeBuilder<StatLabel>& type) {
    type.Method("SetTime", &StatLabel::SetTime).Method("DisableText", &StatLabel::DisableText);
}

TW_REGISTER_COMPONENT(StatLabel)
