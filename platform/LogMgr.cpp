/*
 * Keeps a running count of launches and returns for the current day and reports each change.
 * Start-up runs Init first, because counting needs the endpoint and the app key it fetches; later
 * counts arrive as QelLogLogin messages and take the same path through OnLogin. There the stored
 * record is loaded, exchanged if its day has passed, raised by one, sent and stored again, so the
 * store carries the count from one run to the next.
 */
#include "platform/LogMgr.h"

#include "data/TimeUtils.h"
#include "engine/Application.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/DownloadJson.h"
#include "platform/ISDKUtils.h"
#include "platform/LogEndpoint.h"
#include "platform/LogUpdate.h"
#include "platform/SDKUtils.h"

namespace mivo {

void LogMgr::InitMgr() {
    Init();
    Bind(MsgID::QelLogLogin, [this](IMsg* m) { return OnLogin(m); });
    // The launch itself is the first count.
    OnLogin(nullptr);
}

void LogMgr::Init() {
    const std::string sign = SDKUtils::inst != nullptr ? SDKUtils::inst->RequestSign() : std::string();
    // The key is the second field, so "a|b|c" gives "b"; an empty sign leaves AppKey_ as it was.
    if (!sign.empty()) {
        const auto fields = ISDKUtils::SplitFields(sign);
        AppKey_ = fields.size() > 1 ? fields[1] : std::string();
    }
    Url_ = LogEndpoint(HostSetting, UsagePath, "the usage log");
    if (eng::Scene* scene = eng::Scene::Current())
        if (eng::GameObject* main = scene->Find("main");
            main != nullptr && main->GetComponent<LogUpdate>() == nullptr)
            main->AddComponent<LogUpdate>();
}

std::string LogMgr::CurrentDay() const {
    return Today ? Today() : TimeUtils::GetToDay();
}

LogUnit LogMgr::NewRecord(const std::string& today) const {
    LogUnit record;
    record.device_id = DeviceID_;
    record.launches = 0;
    record.update_time = today;
    record.app_key = AppKey_;
    record.channel = 0;
    record.country = SDKUtils::inst != nullptr ? SDKUtils::inst->GetCountryCode() : std::string();
    record.version = eng::Application::Version();
    return record;
}

IMsgRst* LogMgr::OnLogin(IMsg* /*msg*/) {
    DeviceID_ = SDKUtils::inst != nullptr ? SDKUtils::inst->GetDeviceID() : std::string();
    if (DeviceID_.empty()) {
        eng::Log("the usage log counts nothing: this device has no id");
        return nullptr;
    }
    eng::KeyValueStore* store = eng::KeyValueStore::Current();
    const std::string stored =
        store != nullptr ? store->GetString(Key_).value_or(std::string()) : std::string();
    if (stored.empty()) {
        LogUnit_ = NewRecord(CurrentDay());
    } else if (auto record = LogUnit::FromJson(stored)) {
        // A record read back keeps the version and country it was created with until its day is
        // over.
        LogUnit_ = std::move(*record);
    } else {
        eng::LogWarning("the stored usage record is unreadable and starts again: " + stored);
        LogUnit_ = NewRecord(CurrentDay());
    }
    // Must come before the increment: with 5 launches stored yesterday, 5 goes out as the final
    // count, the new record starts at 0, and this launch makes it 1.
    ResetLog();
    LogUnit_.launches += 1;
    Send(LogUnit_);
    if (store != nullptr)
        store->SetString(Key_, LogUnit_.ToJson());
    return nullptr;
}

void LogMgr::ResetLog() {
    const std::string today = CurrentDay();
    if (LogUnit_.update_time == today)
        return;
    // The stored day's final count goes out before today's record replaces it.
    Send(LogUnit_);
    LogUnit_ = NewRecord(today);
}

void LogMgr::Send(const LogUnit& record) {
    if (Url_.empty())
        return;
    DownloadJson::DownJson(Url_ + record.Wire(), nullptr);
}

} // namespace mivo
