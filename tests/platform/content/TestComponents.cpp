/*
 * Defines what the test components show to reflection, and registers them so that scene files can
 * create them by type name. The names given to Field are the keys a scene file uses, such as
 * Target. Registration happens during static initialisation, before any test runs.
 */
#include "TestComponents.h"

#include <array>
#include <fstream>
#include <sstream>

#include "platform/content/AssetKinds.h"

int Probe::Awakened = 0;

namespace {
constexpr std::array<tw::EnumName<Probe::Mode>, 2> kModes{
    {{Probe::Mode::Idle, "Idle"}, {Probe::Mode::Spin, "Spin"}}};

// The bool exists so that its initialiser runs at start-up and registers the loader. A file that
// cannot be opened yields no text, so it ends in the same error as an empty one.
const bool g_lookLoader = [] {
    tw::AssetKinds::Register<TestLook>([](const std::filesystem::path& file, std::string& error) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().empty()) {
            error = "empty look";
            return std::shared_ptr<const TestLook>();
        }
        return std::make_shared<const TestLook>(TestLook{text.str()});
    });
    return true;
}();
}  // namespace

// The argument's value is ignored; its type picks the overload.
std::span<const tw::EnumName<Probe::Mode>> EnumNamesOf(Probe::Mode) {
    return kModes;
}

void Probe::Reflect(tw::TypeBuilder<Probe>& type) {
    type.Field("Mass", &Probe::Mass)
        .Field("Count", &Probe::Count)
        .Field("Flag", &Probe::Flag)
        .Field("Label", &Probe::Label)
        .Field("Offset", &Probe::Offset)
        .Field("Kind", &Probe::Kind)
        .Field("Target", &Probe::Target)
        .Field("Peer", &Probe::Peer)
        .Field("Points", &Probe::Points);
}

void Probe::Awake() {
    ++Awakened;
    TargetBoundAtAwake = static_cast<bool>(Target);
}

void Gear::Reflect(tw::TypeBuilder<Gear>& type) {
    type.Field("Teeth", &Gear::Teeth).Field("Driver", &Gear::Driver);
}

void Booster::Reflect(tw::TypeBuilder<Booster>& type) {
    // Brings in Teeth and Driver from Gear, so they need no listing here.
    type.Base<Gear>().Field("Boost", &Booster::Boost);
}

void Skin::Reflect(tw::TypeBuilder<Skin>& type) {
    type.Field("Look", &Skin::Look);
}

TW_REGISTER_COMPONENT(Probe)
TW_REGISTER_COMPONENT(Gear)
TW_REGISTER_COMPONENT(Booster)
TW_REGISTER_COMPONENT(AbstractPart)
TW_REGISTER_COMPONENT(Skin)
