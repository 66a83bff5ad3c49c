#pragma once

#include "engine/Log.h"
#include "engine/Scene.h"

#include <memory>
#include <string>
#include <string_view>

namespace mivo {

/// Error reports: every error and exception written to the log stream is sent to the error
/// endpoint once (a message repeated right after itself is not sent again), exceptions with the
/// device's data, through DownloadJson, answers ignored. Graphics memory errors
/// ("EGL_BAD_ALLOC") are not reported. At most MaxInFlight reports are on their way at once:
/// a storm of errors drops the rest, and the log says how many were dropped once a report
/// comes back. The app adds the component to "main" before anything else, and it listens from
/// the moment it is added, so that errors of the start-up itself are reported too. Its data is
/// static, as there is one log stream.
class LogCollect : public eng::Component {
public:
    /// What follows the error host; the report comes after it.
    static constexpr std::string_view ErrorPath = "php/public/?log=";
    /// The setting that holds the error endpoint's base address.
    static constexpr std::string_view HostSetting = "log.errorHost";
    /// What follows the report, the app's version after it.
    static constexpr std::string_view ApkName = "&apkName=Mivo-1/";
    /// Reports that contain this are not sent.
    static constexpr std::string_view GraphicsMemoryError = "EGL_BAD_ALLOC";
    /// Reports on their way at once at most.
    static constexpr int MaxInFlight = 4;

    void Awake() override;
    void OnDestroy() override;

    /// Starts collecting (with stack traces when `on`): listens to the log stream, reads the
    /// endpoint from the settings and forgets what an earlier run saw.
    static void Initialize(bool on);
    /// Switches collecting on or off.
    static void SetIsOpenCollcetLog(bool bIsCollcetLog);
    /// The log stream's listener.
    static void HandleMessage(std::string_view logString, std::string_view logStackTrace,
                              eng::LogKind logType);
    /// The report of a message, or empty for the kinds that are not reported.
    static std::string Report(std::string_view logString, std::string_view logStackTrace,
                              eng::LogKind logType);

    /// Reports sent that have not come back yet, and reports dropped since the log last said so.
    static int InFlight();
    static int Dropped();

    inline static bool mIsCollcetLog = false;
    inline static bool mIsShowStackTrace = false;
    inline static std::string lastLogString;
    inline static std::string lastLogStackTrace;
    inline static int lastLogType = 0;
    /// The report built last.
    inline static std::string tempLog;

private:
    struct Flights;
    static void Send(const std::string& report);

    inline static int listener_ = 0;
    /// The error endpoint with its path; empty while error reports are off.
    inline static std::string url_;
    inline static std::shared_ptr<Flights> flights_;
};

} // namespace mivo
