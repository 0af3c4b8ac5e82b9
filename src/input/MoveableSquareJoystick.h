#pragma once
#include <span>

#include <glm/glm.hpp>

#include "core/LiveCoreObject.h"
#include "platform/reflect/FieldCodec.h"

class InputChecker;

// A virtual square joystick placed under the finger when it touches the screen and dragged along when
// the finger leaves its square. Output is 2D: −1..1 per axis around the centre anchor, or 0..1 from a
// corner anchor to the opposite side. Screen pixels from the bottom left.
class MoveableSquareJoystick : public LiveCoreObject {
public:
    enum class AnchorDirection : int { Center = 0, TopLeft = 1, TopRight = 2, BotLeft = 3, BotRight = 4 };

    tw::Ref<InputChecker> Finger;
    glm::vec2 Output{0.0f};
    AnchorDirection Anchor = AnchorDirection::Center;
    bool MaintainOffset = false;  // a new touch keeps the current output
    bool SpringBack = false;      // after release the output returns to (0, 0)
    float RevertDuration = 0.0f;  // seconds

    void Activate() override;
    void Deactivate() override;
    void Begin() override;
    void CoreUpdate() override;
    void OnTap();
    void OnRelease();
    // Turns an anchored output back into square units.
    glm::vec2 Anchored(const glm::vec2& v) const;

    float SquareSize() const { return _squareSize; }

    static void Reflect(tw::TypeBuilder<MoveableSquareJoystick>& type);
    friend std::span<const tw::EnumName<AnchorDirection>> EnumNamesOf(AnchorDirection);

private:
    void RecalculateOutput(const glm::vec2& displacement);

    float _squareToScreenRatio = 0.5f;
    float _squareSize = 0.0f;
    glm::vec2 _squareCenter{0.0f};
    glm::vec2 _anchorDirection{0.0f};
    glm::vec2 _dotInitialPosition{0.0f};
    glm::vec2 _dotCurrentPosition{0.0f};
    glm::vec2 _dotFromCenterDisplacement{0.0f};
    glm::vec2 _trueOutput{0.0f};
    glm::vec2 _vectorOutput{0.0f};
    glm::vec2 _outputOffset{0.0f};
    glm::vec2 _outputOnrelease{0.0f};
    float _timeElapsed = 0.0f;
};
