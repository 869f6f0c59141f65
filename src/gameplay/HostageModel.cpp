/*
 * Hands each field to a visitor under the name string that the visitor knows it by.
 */
#include "gameplay/HostageModel.h"

#include "engine/GameObject.h"

namespace Classes::Impl::Gameplay {

void HostageModel::Visit(Engine::FieldVisitor& v) {
    v("Gender", Gender);
    v("Objects", Objects);
}

void HostageModels::Visit(Engine::FieldVisitor& v) {
    v("Male", Male);
    v("Female", Female);
}

}  // namespace Classes::Impl::Gameplay
