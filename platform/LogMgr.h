#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"
#include "platform/LogUnit.h"

#include <functional>
#include <string>
#include <string_view>

namespace mivo {

/// The usage log: one record per device and day counting launches and returns, kept in the
/// store under "LogMgr.Key" and sent to the usage endpoint at every launch and return, and once
/// more (the day's final count) on the first launch of a new day. Returns are reported by the
/// LogUpdate component, which Init puts on "main". Requests go through DownloadJson; their
/// answers and failures are ignored and nothing is retried.
class LogMgr : public MessagerBase, public IMgr {
public:
    /// The store key of the record.
    static constexpr std::string_view Key_ = "LogMgr.Key";
    /// What follows the usage host in every request, the record's wire form after it.
    static constexpr std::string_view UsagePath = "index.php/api/index/index2?log=";
    /// The setting that holds the usage endpoint's base address.
    static constexpr std::string_view HostSetting = "log.usageHost";

    /// Init, then binds QelLogLogin to OnLogin and counts this launch.
    void InitMgr() override;
    void ResetMgr() override {}

    /// Takes the app key from the device bridge's sign string and the endpoint from the
    /// settings, and adds LogUpdate to "main" when it has none.
    void Init();
    /// Counts a launch or return: a new day's first count sends the stored day's final record
    /// first; then the count goes up, is sent and is stored. Nothing happens without a device id.
    IMsgRst* OnLogin(IMsg* msg);
    /// Sends and replaces the record when it belongs to another day than today.
    void ResetLog();
    /// Sends a record to the usage endpoint (nothing when the usage log is off).
    void Send(const LogUnit& record);

    /// Today's date as the records write it; the UTC+8 day unless replaced (tests).
    inline static std::function<std::string()> Today;

    std::string AppKey_;
    /// The usage endpoint with the path, empty when the usage log is off.
    std::string Url_;
    std::string DeviceID_;
    LogUnit LogUnit_;

private:
    LogUnit NewRecord(const std::string& today) const;
    std::string CurrentDay() const;
};

} // namespace mivo
