/*
 * Holds the one current advertising network, created as the desktop one on first use. The slot is
 * never left null, so Current dereferences it without a check.
 */
#include "services/sdk/AdvertisingNetwork.h"

namespace Classes::Impl::SDK {
namespace {
std::shared_ptr<IAdvertisingNetwork>& Slot() {
    static std::shared_ptr<IAdvertisingNetwork> network = std::make_shared<DesktopAdvertisingNetwork>();
    return network;
}
}  // namespace

IAdvertisingNetwork& IAdvertisingNetwork::Current() { return *Slot(); }

void IAdvertisingNetwork::SetCurrent(std::shared_ptr<IAdvertisingNetwork> network) {
    Slot() = network ? std::move(network) : std::make_shared<DesktopAdvertisingNetwork>();
}

}  // namespace Classes::Impl::SDK
