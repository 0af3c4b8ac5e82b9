/*
 * Moves a needle along evenly spaced grooves, one per level, by dragging or by easing towards a
 * target level. Pointer handlers set the needle or the target, and CoreUpdate does the easing,
 * publishes how centred the needle is and reports a change of nearest level. Once the needle
 * settles, updates stop until a drag or a glide clears the flag. A tap counts as a choice of level
 * only in that settled state. Init must build the grooves before Activate places the needle.
 */
#include "navigation/Scroller.h"

#include <algorithm>
#include <cmath>

#include "core/GameCore.h"
#include "core/Startup.h"
#include "core/StateController.h"
#include "level/LevelLoader.h"
#include "navigation/ScrollerTarget.h"
#include "platform/os/Screen.h"
#include "platform/ui/RectTransform.h"

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

void Scroller::Init() {
    if (GameCore) {
        _levelLoader = GameCore->LevelLoader;
        _stateController = GameCore->StateController;
    }
    _levelCount = _levelLoader ? static_cast<int>(_levelLoader->SceneIndices.size()) : 0;
    _targetLevel = Startup ? Startup->StartingLevel : 0;
    // A single level has no gap to divide; it sits at 0.
    _gap = _levelCount > 1 ? 1.0f / static_cast<float>(_levelCount - 1) : 0.0f;
    _halfGap = _gap * 0.5f;
    Grooves.resize(static_cast<size_t>(_levelCount));
    // Five levels give a gap of 0.25 and grooves at 0, 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i < _levelCount; ++i)
        Grooves[static_cast<size_t>(i)] = _gap * static_cast<float>(i);
    // The authored padding is a share of the gap, so the settling distance shrinks as levels are
    // added.
    _groovePadding = GroovePadding * _gap;

    const glm::vec2 bounds = _clickBounds ? _clickBounds->SizeDelta : glm::vec2(0.0f);
    const auto screenWidth = static_cast<float>(tw::Screen::Width());
    const auto screenHeight = static_cast<float>(tw::Screen::Height());
    // Centres the tap area on the screen: a width of 1000 with bounds of 600 gives 200 to 800.
    // Without bounds both margins meet in the middle, and no tap falls strictly between them.
    _leftMargin = (screenWidth - bounds.x) * 0.5f;
    _rightMargin = screenWidth - _leftMargin;
    _bottomMargin = (screenHeight - bounds.y) * 0.5f;
    _topMargin = screenHeight - _bottomMargin;
}

void Scroller::Activate() {
    _lastLevel = _targetLevel;
    if (!Grooves.empty()) Needle = Grooves[static_cast<size_t>(std::clamp(_targetLevel, 0, _levelCount - 1))];
    if (_stateController) _stateController->StateChanged.Subscribe(this, &Scroller::CheckState);
    // The levels state may already be current, in which case no change event would follow to set
    // the flag.
    CheckState();
}

void Scroller::Deactivate() {
    if (_stateController) _stateController->StateChanged.Unsubscribe(this, &Scroller::CheckState);
}

void Scroller::CheckState() {
    _isActive = _stateController && _stateController->CurrentState == _stateController->LevelsState;
}

void Scroller::CoreUpdate() {
    if (!_isActive || _settled || Grooves.empty()) return;
    if (!_isDragging) {
        const float target = Grooves[static_cast<size_t>(std::clamp(_targetLevel, 0, _levelCount - 1))];
        const float old = Needle;
        // Closes a share of the remaining distance, so the needle slows as it nears the groove;
        // the clamp prevents overshoot.
        Needle = old + (target - old) * Clamp01(_flickSpeed * DeltaTime);
        // Tests the distance before this frame's step. The needle is not snapped to the groove, so
        // a small remainder can stay.
        if (std::fabs(target - old) < _groovePadding) Settle();
    }
    const int n = NearestGroove();
    _nearestGroove = n;
    // Distance to the nearest groove in half gaps: 0.05 away with a gap of 0.25 gives 0.4, so
    // centredness is 0.6. It is 1 on a groove and 0 midway between two; a single level counts as
    // fully centred.
    const float c =
        _halfGap == 0.0f ? 0.0f : Clamp01(std::fabs(Needle - Grooves[static_cast<size_t>(n)]) / _halfGap);
    AbsCentredness = 1.0f - c;
    if (_previousNearest != static_cast<float>(n)) NearestLevelHasChanged.Raise(n);
    _previousNearest = static_cast<float>(n);
}

int Scroller::NearestGroove() const {
    int nearest = 0;
    float best = 1000.0f;
    for (int i = 0; i < _levelCount; ++i) {
        const float d = std::fabs(Grooves[static_cast<size_t>(i)] - Needle);
        // The strict comparison gives a tie to the lower level.
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

void Scroller::SetTargetGroove(int target) {
    _lastLevel = _targetLevel;
    _targetLevel = target;
}

void Scroller::GlideToGroove(int target) {
    if (target == _targetLevel) return;
    SetTargetGroove(target);
    // Wakes CoreUpdate, which skips its work while the needle is settled.
    _settled = false;
}

void Scroller::ForceToLevel(int level) {
    _targetLevel = level;
    // An out-of-range level still becomes the target, but the needle stays; users of the target
    // clamp it before indexing.
    if (level >= 0 && level < _levelCount) Needle = Grooves[static_cast<size_t>(level)];
}

void Scroller::Focus() {
    if (!_settled) return;
    Focused = true;
    if (_stateController) _stateController->SetState(_stateController->InGameState);
    FocusEvent.Raise();
}

void Scroller::Unfocus() {
    Focused = false;
    if (_stateController) {
        _stateController->SetState(_stateController->LevelsState);
        _stateController->SetOverlayState(_stateController->NoOverlayState);
    }
    UnfocusEvent.Raise();
}

void Scroller::Settle() {
    _settled = true;
    Settled.Raise();
}

void Scroller::OnPointerDown(const tw::UiPointerEvent& e) {
    _isDragging = true;
    _lastLevel = _targetLevel;
    _initialPos = e.position;
    // Clears the last movement, so a press without a drag is not taken for a flick left over from
    // before.
    _deltaX = _deltaY = 0.0f;
    _initialNeedle = Needle;
}

void Scroller::OnDrag(const tw::UiPointerEvent& e) {
    _dragOffset = e.position - _initialPos;
    // Movement ends the settled state, which is how a drag is told from a tap on release.
    _settled = false;
    const int width = tw::Screen::Width();
    float x = width > 0 ? _dragOffset.x / static_cast<float>(width) : 0.0f;
    // Stored before the end-of-row limit, so it still reports the pull there.
    relativeOffset = x;
    _deltaX = e.delta.x;
    _deltaY = e.delta.y;
    // The needle is not pulled past either end of the row.
    if ((_targetLevel == 0 && x > 0.0f) || (_targetLevel == _levelCount - 1 && x < 0.0f)) x = 0.0f;
    const float scaler = ScrollerTarget ? ScrollerTarget->WorldGrooveScaler : 1.0f;
    // Measured from the needle at press time, so rounding does not build up. Dragging right by
    // half the screen with a gap of 0.25 and scaler 1 lowers the needle by 0.125.
    Needle = _initialNeedle - x * _gap * scaler;
}

void Scroller::OnPointerUp(const tw::UiPointerEvent& e) {
    const glm::vec2 p = e.position;
    if (_settled && _leftMargin < p.x && p.x < _rightMargin && _bottomMargin < p.y && p.y < _topMargin)
        Focus();
    _isDragging = false;
    _dragOffset = glm::vec2(0.0f);
    // Only the last drag event's movement decides a flick, not the whole distance dragged.
    const float d = XorY ? _deltaX : _deltaY;
    if (d > FlickThreshold) {
        // A flick at the end of the row keeps its target but still raises the event.
        if (_targetLevel > 0) SetTargetGroove(_targetLevel - 1);
        Flicked.Raise();
    } else if (d < -FlickThreshold) {
        if (_targetLevel < _levelCount - 1) SetTargetGroove(_targetLevel + 1);
        Flicked.Raise();
    } else {
        // A slow release goes to whichever groove is nearest, which after a tap is normally the
        // current one.
        SetTargetGroove(NearestGroove());
    }
}

void Scroller::Reflect(tw::TypeBuilder<Scroller>& type) {
    type.Base<LiveCoreObject>()
        .Field("XorY", &Scroller::XorY)
        .Field("GroovePadding", &Scroller::GroovePadding)
        .Field("FlickThreshold", &Scroller::FlickThreshold)
        .Field("_flickSpeed", &Scroller::_flickSpeed)
        .Field("_clickBounds", &Scroller::_clickBounds)
        .Field("ScrollerTarget", &Scroller::ScrollerTarget)
        .Field("Startup", &Scroller::Startup)
        .Method("Focus", &Scroller::Focus)
        .Method("Unfocus", &Scroller::Unfocus)
        .Method("ForceToLevel", &Scroller::ForceToLevel);
}

TW_REGISTER_COMPONENT(Scroller)
