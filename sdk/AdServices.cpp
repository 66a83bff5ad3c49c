/*
 * Keeps one shared set of ad services in a slot that Current fills from the factory on first use.
 * Install replaces the set, and Uninstall empties the slot so that the next Current builds again.
 * A factory set while the slot is full has no effect until then.
 */
#include "sdk/AdServices.h"

#include "sdk/DemoAdNetwork.h"

#include <utility>

namespace sdk {

namespace {

std::unique_ptr<AdServices>& Slot() {
    static std::unique_ptr<AdServices> services;
    return services;
}

std::function<std::unique_ptr<AdServices>()>& Factory() {
    static std::function<std::unique_ptr<AdServices>()> factory = [] {
        return DemoAdNetwork::CreateServices();
    };
    return factory;
}

} // namespace

void AdServices::Pump() {
    if (consent)
        consent->Pump();
    if (network)
        network->Pump();
    if (mediation)
        mediation->Pump();
}

AdServices& AdServices::Current() {
    auto& slot = Slot();
    if (!slot) {
        // An empty factory or a null result falls back to a plain AdServices, so Current can
        // return a reference in either case.
        slot = Factory() ? Factory()() : nullptr;
        if (!slot)
            slot = std::make_unique<AdServices>();
    }
    return *slot;
}

bool AdServices::Installed() {
    return Slot() != nullptr;
}

void AdServices::Install(std::unique_ptr<AdServices> services) {
    Slot() = std::move(services);
}

void AdServices::Uninstall() {
    Slot().reset();
}

void AdServices::SetDefaultFactory(std::function<std::unique_ptr<AdServices>()> factory) {
    Factory() = std::move(factory);
}

} // namespace sdk
