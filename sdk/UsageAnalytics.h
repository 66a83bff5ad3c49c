#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk {

/// Named values of an analytics event, in the order they were given.
using AnalyticsAttributes = std::vector<std::pair<std::string, std::string>>;

/// The analytics service that receives the app's usage events. It counts nothing until it is
/// started with the app key and channel of the sign string; events before that are ignored.
class UsageAnalytics {
public:
    virtual ~UsageAnalytics() = default;

    /// Starts the service for the app `appKey` in the distribution channel `channel`.
    virtual void Start(std::string_view appKey, std::string_view channel) = 0;
    /// True once Start ran.
    virtual bool Started() const = 0;
    /// An event with one label.
    virtual void Event(std::string_view name, std::string_view label) = 0;
    /// An event with named attributes.
    virtual void Event(std::string_view name, const AnalyticsAttributes& attributes) = 0;
    /// A level was started, finished or failed; the level is its number as text.
    virtual void StartLevel(std::string_view level) = 0;
    virtual void FinishLevel(std::string_view level) = 0;
    virtual void FailLevel(std::string_view level) = 0;
    /// `amount` of `item` were used, at `price` each.
    virtual void Use(std::string_view item, int amount, double price) = 0;

    /// The installed service; the desktop's file sink (UsageAnalyticsFile) when nothing was
    /// installed.
    static UsageAnalytics& Current();
    /// Replaces the installed service (null: a fresh file sink on next use) and hands back the
    /// one it replaces, so that a test can put it back.
    static std::unique_ptr<UsageAnalytics> Install(std::unique_ptr<UsageAnalytics> service);
};

} // namespace sdk
