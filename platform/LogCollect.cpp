#include "platform/LogCollect.h"

#include "engine/Application.h"
#include "engine/PercentEncode.h"
#include "platform/DownloadJson.h"
#include "platform/LogEndpoint.h"

#include <fmt/format.h>

namespace mivo {

// Counts the reports on their way. Each report holds a Slot for as long as its request
// lives: when the request ends, or is dropped without answering, the slot is free again.
struct LogCollect::Flights {
    int inFlight = 0;
    int dropped = 0;

    class Slot {
    public:
        explicit Slot(const std::shared_ptr<Flights>& flights) : flights_(flights) { ++flights->inFlight; }
        ~Slot() {
            if (auto flights = flights_.lock())
                flights->Release();
        }
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

    private:
        // A run that ended takes its count with it.
        std::weak_ptr<Flights> flights_;
    };

    void Release() {
        --inFlight;
        SayDropped();
    }

    // The log learns of the dropped reports once a place is free again, or at the end.
    void SayDropped() {
        if (dropped == 0)
            return;
        eng::LogWarning(fmt::format("{} error report{} not sent: {} were on their way already", dropped,
                                    dropped == 1 ? " was" : "s were", MaxInFlight));
        dropped = 0;
    }
};

namespace {

std::string DeviceText() {
    const eng::DeviceInfo& device = eng::DeviceInfo::Get();
    return fmt::format("deviceName: {}\ndeviceModel: {}\noperatingSystem:{}\ngraphicsDeviceName: {}\n",
                       device.deviceName, device.deviceModel, device.operatingSystem,
                       device.graphicsDeviceName);
}

} // namespace

void LogCollect::Awake() {
    Initialize(true);
}

void LogCollect::OnDestroy() {
    eng::LogStream::RemoveListener(listener_);
    listener_ = 0;
    if (flights_)
        flights_->SayDropped();
    flights_.reset();
}

void LogCollect::Initialize(bool on) {
    mIsCollcetLog = on;
    mIsShowStackTrace = on;
    lastLogString.clear();
    lastLogStackTrace.clear();
    lastLogType = 0;
    tempLog.clear();
    flights_ = std::make_shared<Flights>();
    url_ = LogEndpoint(HostSetting, ErrorPath, "error reporting");
    eng::LogStream::RemoveListener(listener_);
    listener_ = eng::LogStream::AddListener(HandleMessage);
}

void LogCollect::SetIsOpenCollcetLog(bool bIsCollcetLog) {
    mIsCollcetLog = bIsCollcetLog;
}

std::string LogCollect::Report(std::string_view logString, std::string_view logStackTrace,
                               eng::LogKind logType) {
    const std::string_view trace = mIsShowStackTrace ? logStackTrace : std::string_view();
    switch (logType) {
    case eng::LogKind::Exception:
        return fmt::format("device: {}\nException: {}\nstack trace: {}", DeviceText(), logString, trace);
    case eng::LogKind::Error:
        return fmt::format("Error: {}\nstack trace: {}", logString, trace);
    default:
        return {};
    }
}

void LogCollect::HandleMessage(std::string_view logString, std::string_view logStackTrace,
                               eng::LogKind logType) {
    if (!mIsCollcetLog || (logString.empty() && logStackTrace.empty()))
        return;
    const int type = static_cast<int>(logType);
    if (logString == lastLogString && logStackTrace == lastLogStackTrace && type == lastLogType)
        return;
    lastLogString = logString;
    lastLogStackTrace = logStackTrace;
    lastLogType = type;

    std::string report = Report(logString, logStackTrace, logType);
    if (report.empty() || report.find(GraphicsMemoryError) != std::string::npos)
        return;
    tempLog = std::move(report);
    Send(tempLog);
}

void LogCollect::Send(const std::string& report) {
    if (url_.empty() || !flights_)
        return;
    if (flights_->inFlight >= MaxInFlight) {
        ++flights_->dropped;
        return;
    }
    // The report is one query value: encoded whole, an "&" or "#" of the message stays text
    // instead of starting another parameter or cutting the address short.
    const std::string url =
        url_ + eng::PercentEncode(report) + std::string(ApkName) + eng::Application::Version();
    DownloadJson::DownJson(
        url, [slot = std::make_shared<Flights::Slot>(flights_)](const std::string&) { (void)slot; });
}

int LogCollect::InFlight() {
    return flights_ ? flights_->inFlight : 0;
}

int LogCollect::Dropped() {
    return flights_ ? flights_->dropped : 0;
}

} // namespace mivo
