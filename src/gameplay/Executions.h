#pragma once
// The catalogue of every kind of execution the game ships (authoring and content checks; the
// game itself reaches each kind through its entries).
#include <memory>
#include <vector>

#include "engine/Asset.h"

namespace Classes::Impl::Gameplay {

class ExecutionData;

class Executions final : public Engine::Asset {
    RAILSHOT_TYPE(Executions, "Classes.Impl.Gameplay.Executions")

public:
    static constexpr const char* ResourcePath = "Executions/Executions";

    std::vector<std::shared_ptr<ExecutionData>> Data;

    /// The shipped catalogue, loaded once from the resources; null with an error line when missing.
    static std::shared_ptr<Executions> Instance();

    void Visit(Engine::FieldVisitor& v) override { v("Data", Data); }
};

}  // namespace Classes::Impl::Gameplay
