/*
 * Sets a node's scale on each update from the needle's centredness, weighted by the camera's focus
 * value.
 */
#include "navigation/ScaleViaCentredness.h"

#include <algorithm>

#include "navigation/CameraFocusEase.h"
#include "navigation/Scroller.h"
#include "platform/scene/Node.h"

ScaleViaCentredness::ScaleViaCentredness() : tw::Component(tw::TickUpdate) {}

void ScaleViaCentredness::Awake() {
    // Starts at the smallest scale, which also stays in place when there is no scroller.
    GetNode()->SetLocalScale(MinScale);
}

void ScaleViaCentredness::Update() {
    if (!Scroller) return;
    const float t = CameraFocusEase ? CameraFocusEase->T : 1.0f;
    // The focus value weights the curve's input, not its result: centredness 0.8 with T 0.5 reads
    // the curve at 0.4. The clamp keeps the scale between the two limits.
    const float k = std::clamp(Ease(Scroller->AbsCentredness * t), 0.0f, 1.0f);
    GetNode()->SetLocalScale(MinScale + (MaxScale - MinScale) * k);
}

void ScaleViaCentredness::Reflect(tw::TypeBuilder<ScaleViaCentredness>& type) {
    type.Field("Scroller", &ScaleViaCentredness::Scroller)
        .Field("CameraFocusEase", &ScaleViaCentredness::CameraFocusEase)
        .Field("MinScale", &ScaleViaCentredness::MinScale)
        .Field("MaxScale", &ScaleViaCentredness::MaxScale)
        .Field("Ease", &ScaleViaCentredness::Ease);
}

TW_REGISTER_COMPONENT(ScaleViaCentredness)
