/*
 * Keeps one process-wide analytics service, built as a file sink on first use unless Install
 * supplied one.
 */
#include "sdk/UsageAnalytics.h"

#include "sdk/UsageAnalyticsFile.h"

#include <utility>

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

std::unique_ptr<UsageAnalytics> UsageAnalytics::Install(std::unique_ptr<UsageAnalytics> service) {
    // A reference from Current() belongs to the service handed back here, so it dies with that
    // pointer.
    return std::exchange(Installed(), std::move(service));
}

} // namespace sdk
