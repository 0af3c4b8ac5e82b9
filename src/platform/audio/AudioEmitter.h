#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/EventInstance.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {

// A pre-placed event player on a node: plays its event at the node's position (following it), with
// play, stop, "is playing" and parameters by name. The instance is made on first use and kept, so
// playing again restarts it.
class AudioEmitter : public Component {
public:
    std::string Event;  // "event:/..."
    bool PlayOnEnable = false;
    bool StopOnDisable = true;
    bool AllowFadeOut = true;  // how Stop and disabling stop it

    void Play();
    void Stop();
    bool IsPlaying() const;
    void SetParameter(std::string_view name, float value);
    EventInstance Instance() const { return instance_; }

    static void Reflect(TypeBuilder<AudioEmitter>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Ensure();
    EventInstance instance_;
    std::vector<std::pair<std::string, float>> params_;  // reapplied if the instance has to be remade
};

}  // namespace tw
