/*
 * Keeps the one installed service of the process and creates it on first use. Both the service and
 * the default factory live in function-local statics, so they are ready even for calls made during
 * static initialisation.
 */
#include "sdk/GameServices.h"

#include "sdk/DesktopGameServices.h"
#include "sdk/LocalAccount.h"

#include <utility>

namespace sdk {

namespace {

std::unique_ptr<GameServices>& Slot() {
    static std::unique_ptr<GameServices> services;
    return services;
}

GameServices::Factory& DefaultFactory() {
    static GameServices::Factory factory = [] {
        return std::make_unique<DesktopGameServices>(LocalAccount::FromSystem());
    };
    return factory;
}

} // namespace

GameServices& GameServices::Current() {
    auto& slot = Slot();
    if (!slot && DefaultFactory())
        slot = DefaultFactory()();
    // Reached when the default factory is empty or returned null, so the reference below has an
    // object behind it.
    if (!slot)
        slot = std::make_unique<DesktopGameServices>(LocalAccount::FromSystem());
    return *slot;
}

bool GameServices::Installed() {
    return Slot() != nullptr;
}

// Passing null empties the slot, and the next Current() creates a service again.
std::unique_ptr<GameServices> GameServices::Install(std::unique_ptr<GameServices> services) {
    return std::exchange(Slot(), std::move(services));
}

// A service that is already installed stays; the new factory counts once the slot is empty.
GameServices::Factory GameServices::SetDefaultFactory(Factory factory) {
    return std::exchange(DefaultFactory(), std::move(factory));
}

} // namespace sdk
