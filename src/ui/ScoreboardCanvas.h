#pragma once
#include "core/LiveCoreObject.h"

namespace tw {
class Canvas;
class LineRenderer;
class Node;
}  // namespace tw
class DrawLineToEndGoal;
class LevelLoader;
class Scroller;
class StateController;

// The scoreboard's world-space canvas: it stands beside the goal of the level under the needle (moved
// there on every change of that level, of the UI state and after every level load), with the line drawn
// from the goal to the scoreboard's body. A level that is not loaded leaves it where it was.
class ScoreboardCanvas : public LiveCoreObject {
public:
    tw::Ref<tw::Node> Contents;  // authored: the scoreboard body, where the goal line ends

    void Init() override;
    void Activate() override;
    void Deactivate() override;

    void CheckAnchor(int level);
    void CheckState();

    static void Reflect(tw::TypeBuilder<ScoreboardCanvas>& type);

private:
    tw::Ref<tw::Canvas> _canvas;
    tw::Ref<tw::LineRenderer> _line;
    tw::Ref<::DrawLineToEndGoal> _lineDrawer;
    tw::Ref<::Scroller> _scroller;
    tw::Ref<::StateController> _states;
    tw::Ref<::LevelLoader> _loader;
};
