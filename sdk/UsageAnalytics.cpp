#include "sdk/UsageAnalytics.h"

#include "sdk/UsageAnalyticsFile.h"

namespace sdk {

namespace {

std::unique_ptr<UsageAnalytics>& Installed() {
    static std::unique_ptr<UsageAnalytics> service;
    return service;
}

} // namespace

UsageAnalytics& UsageAnalytics::Current() {
    auto& service = Installed();
    if (!service)
        service = std::make_unique<UsageAnalyticsFile>();
    return *service;
}

void UsageAnalytics::Install(std::unique_ptr<UsageAnalytics> service) {
    Installed() = std::move(service);
}

} // namespace sdk
