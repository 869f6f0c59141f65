#include "services/sdk/AdvertisingNetwork.h"

#include "engine/Runtime.h"

namespace Classes::Impl::SDK {
namespace {
/// The network of one runtime: the desktop one until something else is set.
struct AdvertisingNetworkSlot final : Engine::RuntimeService {
    explicit AdvertisingNetworkSlot(Engine::Runtime&) {}
    std::shared_ptr<IAdvertisingNetwork> network = std::make_shared<DesktopAdvertisingNetwork>();
};

std::shared_ptr<IAdvertisingNetwork>& Slot() { return Engine::Runtime::Current().Service<AdvertisingNetworkSlot>().network; }
}  // namespace

IAdvertisingNetwork& IAdvertisingNetwork::Current() { return *Slot(); }

void IAdvertisingNetwork::SetCurrent(std::shared_ptr<IAdvertisingNetwork> network) {
    Slot() = network ? std::move(network) : std::make_shared<DesktopAdvertisingNetwork>();
}

}  // namespace Classes::Impl::SDK
