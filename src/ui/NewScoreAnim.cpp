/*
 * On a reported win this turns the lap time into 0, 1 or 2 whole stages and starts a coroutine
 * that grows the clock face and turns the needle in step, both driven by the same 0..1 progress.
 */
#include "ui/NewScoreAnim.h"

#include "platform/anim/Mathf.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "results/StarThresholdManager.h"

// Integer division drops the fraction: with gold 30 and silver 50, a lap of 40 gives 10 / 20 + 1 =
// 1, and a lap of 50 gives 2. The second divisor is above zero, since that line is reached only
// when gold <= lapTime < silver.
int NewScoreAnim::WholeTurns(int lapTime, int gold, int silver) {
    if (lapTime < gold) return gold > 0 ? lapTime / gold : 0;
    if (lapTime < silver) return (lapTime - gold) / (silver - gold) + 1;
    return 2;
}

void NewScoreAnim::AcknowledgeNewScore(const VictoryReport& report) {
    const StarThreshold* t = STM ? STM->Thresholds(report.Level) : HubThresholds(report.Level);
    const int turns = t ? WholeTurns(report.LapTime, t->GoldThreshold, t->SilverThreshold) : 2;
    // A wind still running would write the same face and needle each frame, so it is stopped
    // first.
    StopAllCoroutines();
    StartCoroutine(Wind(turns));
}

tw::Routine NewScoreAnim::Wind(int turns) {
    float elapsed = 0.0f;
    // The body runs at least once, so a WindDuration of 0 still sets the end pose, with p at 1.
    do {
        elapsed += FrameTime();
        const float p = WindDuration > 0.0f ? tw::Mathf::Clamp01(elapsed / WindDuration) : 1.0f;
        if (tw::RectTransform* face = ClockFace.Get())
            face->GetNode()->SetLocalScale(glm::vec3(ScaleEase(p)));
        if (tw::RectTransform* needle = _needle.Get())
            needle->GetNode()->SetLocalRotation(
                tw::EulerDegreesToQuat({0.0f, 0.0f, static_cast<float>(turns) * p}));
        co_await tw::NextFrame{};
    } while (elapsed < WindDuration);
}

void NewScoreAnim::Reflect(tw::TypeBuilder<NewScoreAnim>& type) {
    type.Base<ScoreDisplay>()
        .Field("STM", &NewScoreAnim::STM)
        .Field("ClockFace", &NewScoreAnim::ClockFace)
        .Field("_needle", &NewScoreAnim::_needle)
        .Field("ScaleEase", &NewScoreAnim::ScaleEase)
        .Field("WindDuration", &NewScoreAnim::WindDuration);
}

TW_REGISTER_COMPONENT(NewScoreAnim)
