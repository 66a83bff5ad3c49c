#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk {

/// One parameter of a revenue event.
struct RevenueParam {
    std::string name;
    std::variant<double, std::string> value;
};

/// The app-analytics service that receives ad revenue events.
class RevenueSink {
public:
    /// The service's standard parameter names for an amount and its currency.
    static constexpr std::string_view ValueParam = "value";
    static constexpr std::string_view CurrencyParam = "currency";

    virtual ~RevenueSink() = default;
    virtual void LogEvent(std::string_view name, const std::vector<RevenueParam>& params) = 0;
};

} // namespace sdk
