#pragma once
#include "core/CoreObject.h"

// Logs at start-up whether the game services are ready (the other platform's informant; log only).
class GameCenterInformant : public CoreObject {
public:
    void Begin() override;

    static void Reflect(tw::TypeBuilder<GameCenterInformant>& type);
};
