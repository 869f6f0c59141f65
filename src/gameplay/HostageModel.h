#pragma once
// The model parts of a hostage's looks: which objects belong to the male and to the female look.
// A shop hostage item names the parts it shows and the materials it gives them.
#include <vector>

#include "engine/EnumNames.h"
#include "engine/FieldVisitor.h"
#include "engine/Object.h"

namespace Engine {
class GameObject;
}

namespace Classes::Impl::Gameplay {

enum class HostageGender { Male = 0, Female = 1 };

struct HostageModel {
    using HostageGender = Gameplay::HostageGender;
    HostageGender Gender = HostageGender::Male;
    std::vector<Engine::Ref<Engine::GameObject>> Objects;

    void Visit(Engine::FieldVisitor& v);
};

struct HostageModels {
    HostageModel Male;
    HostageModel Female;

    /// `Female` for the female look, `Male` for anything else.
    HostageModel& GetModel(HostageGender gender) { return gender == HostageGender::Female ? Female : Male; }
    void Visit(Engine::FieldVisitor& v);
};

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::HostageGender, "Male", "Female");
