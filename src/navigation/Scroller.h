#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "core/LiveCoreObject.h"
#include "platform/event/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace tw {
class RectTransform;
}
class StateController;
class LevelLoader;
class Startup;
class ScrollerTarget;

// The level carousel: turns drags and flicks over the carousel area into the needle, a position in 0..1
// along the row of levels (level i at i / (count - 1)), glides it to the target level's groove and settles
// there; a tap on the settled carousel focuses that level. It hears the pointer from the UI event system,
// so it sits on (or above) the UI element that covers the carousel area.
class Scroller : public LiveCoreObject,
                 public tw::PointerDownHandler,
                 public tw::DragHandler,
                 public tw::PointerUpHandler {
public:
    float Needle = 0.0f;          // 0..1 along the row of levels
    std::vector<float> Grooves;   // the needle value of each level
    float AbsCentredness = 0.0f;  // 1 on a groove, 0 half a gap away
    bool Focused = false;         // between Focus and Unfocus
    bool XorY = true;             // which movement decides a flick: true the horizontal one

    float GroovePadding = 0.1f;                // authored: settle tolerance, as a fraction of one gap
    float FlickThreshold = 20.0f;              // authored: pixels in the last drag event
    float _flickSpeed = 8.0f;                  // authored: per second
    tw::Ref<tw::RectTransform> _clickBounds;   // authored: its size is the centred tap rectangle
    tw::Ref<::ScrollerTarget> ScrollerTarget;  // authored: supplies WorldGrooveScaler
    tw::Ref<::Startup> Startup;                // authored: the starting level

    tw::Event<> FocusEvent;
    tw::Event<> UnfocusEvent;
    tw::Event<> Flicked;
    tw::Event<> Settled;
    tw::Event<int> NearestLevelHasChanged;

    void Init() override;
    void Activate() override;
    void Deactivate() override;
    void CoreUpdate() override;
    int PhasePriority() const override { return CorePriority::Carousel; }

    void CheckState();
    int NearestGroove() const;
    int TargetGroove() const { return _targetLevel; }
    void TargetGroove(int level) { _targetLevel = level; }
    void SetTargetGroove(int target);
    // The needle glides to `target` as after a flick, even from rest (SetTargetGroove alone leaves a
    // settled needle where it is): the keys' and the pad's step along the row.
    void GlideToGroove(int target);
    // A jump to the level, no glide.
    void ForceToLevel(int level);
    // Only while settled: into the level.
    void Focus();
    // Back to the levels state with no overlay; unconditional.
    void Unfocus();
    void Settle();
    bool IsSettled() const { return _settled; }
    int LevelCount() const { return _levelCount; }

    void OnPointerDown(const tw::UiPointerEvent& e) override;
    void OnDrag(const tw::UiPointerEvent& e) override;
    void OnPointerUp(const tw::UiPointerEvent& e) override;

    static void Reflect(tw::TypeBuilder<Scroller>& type);

private:
    tw::Ref<::StateController> _stateController;
    tw::Ref<::LevelLoader> _levelLoader;
    int _levelCount = 0;
    float _gap = 0.0f;
    float _halfGap = 0.0f;
    float _groovePadding = 0.0f;
    int _targetLevel = 0;
    int _lastLevel = 0;
    int _nearestGroove = 0;
    float _previousNearest = 0.0f;
    bool _isActive = false;
    bool _settled = false;
    bool _isDragging = false;
    glm::vec2 _initialPos{0.0f};
    float _initialNeedle = 0.0f;
    glm::vec2 _dragOffset{0.0f};
    float relativeOffset = 0.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
    float _leftMargin = 0.0f, _rightMargin = 0.0f, _bottomMargin = 0.0f, _topMargin = 0.0f;
};
