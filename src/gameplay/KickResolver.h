#pragma once
// Where a kick lands: on the door it opens, or else on every kick receiver with a collider
// in reach of the foot.
namespace Classes::Impl::Gameplay {

class IKick;

class KickResolver {
public:
    static void ResolveKick(IKick& kick);
};

}  // namespace Classes::Impl::Gameplay
