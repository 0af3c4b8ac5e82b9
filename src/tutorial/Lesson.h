#pragma once
#include <string>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// A named lesson as content may list it, and whether it has been completed.
class Lesson : public tw::Component {
public:
    std::string LessonName;
    bool Completed = false;

    Lesson() = default;
    explicit Lesson(std::string name) : LessonName(std::move(name)), Completed(false) {}

    static void Reflect(tw::TypeBuilder<Lesson>& type);
};
