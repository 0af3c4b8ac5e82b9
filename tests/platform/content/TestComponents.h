#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/reflect/AssetRef.h"
#include "platform/reflect/TypeRegistry.h"

#include <stdexcept>

// Component types that scene files in these tests name.

// The object a lookup must have found; a test that gets none fails instead of dereferencing null.
template <class T>
T& Must(T* found) {
    if (!found) throw std::logic_error("expected object not found");
    return *found;
}

class Probe : public tw::Component {
public:
    enum class Mode { Idle, Spin };
    float Mass = 1.5f;
    int Count = 3;
    bool Flag = false;
    std::string Label = "unset";
    glm::vec3 Offset{0.0f};
    Mode Kind = Mode::Idle;
    tw::Ref<tw::Node> Target;
    tw::Ref<Probe> Peer;
    std::vector<tw::Ref<tw::Node>> Points;

    // What Awake saw: references are bound before any message is sent.
    bool TargetBoundAtAwake = false;
    static int Awakened;

    static void Reflect(tw::TypeBuilder<Probe>& type);

protected:
    void Awake() override;
};

std::span<const tw::EnumName<Probe::Mode>> EnumNamesOf(Probe::Mode);

class Gear : public tw::Component {
public:
    float Teeth = 12.0f;
    tw::Ref<Probe> Driver;
    static void Reflect(tw::TypeBuilder<Gear>& type);
};

class Booster : public Gear {
public:
    float Boost = 2.0f;
    static void Reflect(tw::TypeBuilder<Booster>& type);
};

class AbstractPart : public tw::Component {
public:
    virtual void Act() = 0;
};

struct TestLook {
    static constexpr const char* AssetKind = "test-look";
    std::string text;
};

class Skin : public tw::Component {
public:
    tw::AssetRef<TestLook> Look;
    static void Reflect(tw::TypeBuilder<Skin>& type);
};
