#pragma once

namespace Classes::Core {

/// Marks singleton services, so code can recognise them without knowing their type.
class ISingletonBehaviour {
public:
    virtual ~ISingletonBehaviour() = default;
};

}  // namespace Classes::Core
