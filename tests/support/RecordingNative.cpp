/*
 * Answers calls to the native side from tables a test fills and logs what was called. Method calls
 * and field writes share one list, so their relative order can be checked; class lookups, static
 * field reads and permission queries leave no trace there. Posted UI work waits in a queue and
 * runs on the thread that drains it. Brightness takes two steps: a field write stages it, and
 * setAttributes on the window publishes it.
 */
#include "tests/support/RecordingNative.h"

#include <algorithm>

namespace mivo::test {

RecordingNative::RecordingNative()
    : classes_{std::string(PlayerClass), "qel.common.Utils", "QelUtils.AdsUtils", "qel.common.NotchFit",
               "android.media.MediaScannerConnection"} {
    // Instances nest like a stack: each one keeps the bridge it displaced, so they must end in
    // reverse order of creation.
    previous_ = sdk::NativeBridge::SetCurrent(this);
}

RecordingNative::~RecordingNative() {
    sdk::NativeBridge::SetCurrent(previous_);
}

void RecordingNative::Returns(std::string_view className, std::string_view method, sdk::NativeValue value) {
    returns_[{std::string(className), std::string(method)}] = std::move(value);
}

void RecordingNative::RemoveClass(std::string_view className) {
    // Only FindClass consults this set; CallStatic still records and answers calls on a removed
    // class.
    if (auto it = classes_.find(className); it != classes_.end())
        classes_.erase(it);
}

void RecordingNative::SetPermission(std::string_view permission, bool granted) {
    if (granted) {
        granted_.emplace(permission);
    } else if (auto it = granted_.find(permission); it != granted_.end()) {
        granted_.erase(it);
    }
}

int RecordingNative::RunUiThread() {
    int ran = 0;
    while (!uiTasks_.empty()) {
        // The task leaves the queue before it runs, so it may post more work, which this same loop
        // then runs and counts.
        auto task = std::move(uiTasks_.front());
        uiTasks_.pop_front();
        task();
        ++ran;
    }
    return ran;
}

std::vector<NativeCall> RecordingNative::CallsTo(std::string_view method) const {
    std::vector<NativeCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [method](const NativeCall& call) { return call.method == method; });
    return out;
}

int RecordingNative::CountOf(std::string_view method) const {
    return static_cast<int>(std::count_if(
        calls_.begin(), calls_.end(), [method](const NativeCall& call) { return call.method == method; }));
}

std::optional<sdk::NativeRef> RecordingNative::FindClass(std::string_view className) {
    if (!classes_.contains(className))
        return std::nullopt;
    return sdk::NativeRef{std::string(className)};
}

sdk::NativeValue RecordingNative::GetStatic(const sdk::NativeRef& cls, std::string_view field) {
    if (cls.handle == PlayerClass && field == "currentActivity")
        return sdk::NativeRef{std::string(ActivityHandle)};
    return std::monostate{};
}

sdk::NativeValue RecordingNative::CallStatic(const sdk::NativeRef& cls, std::string_view method,
                                             std::vector<sdk::NativeValue> args) {
    calls_.push_back({cls.handle, std::string(method), std::move(args)});
    // The stored value stays in the table, so repeated calls get the same answer.
    if (auto it = returns_.find(std::pair<std::string, std::string>(cls.handle, method));
        it != returns_.end())
        return it->second;
    return std::monostate{};
}

sdk::NativeValue RecordingNative::Call(const sdk::NativeRef& object, std::string_view method,
                                       std::vector<sdk::NativeValue> args) {
    // The arguments are copied, not moved, because the setAttributes check below still reads them.
    calls_.push_back({object.handle, std::string(method), args});
    if (object.handle == ActivityHandle && method == "getWindow")
        return sdk::NativeRef{std::string(WindowHandle)};
    if (object.handle == WindowHandle && method == "getAttributes")
        return sdk::NativeRef{std::string(AttributesHandle)};
    // A staged 0.4 reaches the window only here, and only when the attributes handle is the sole
    // argument.
    if (object.handle == WindowHandle && method == "setAttributes" && args.size() == 1 &&
        args[0] == sdk::NativeValue(sdk::NativeRef{std::string(AttributesHandle)}))
        windowBrightness_ = attributesBrightness_;
    return std::monostate{};
}

void RecordingNative::SetField(const sdk::NativeRef& object, std::string_view field, sdk::NativeValue value) {
    // The leading "=" keeps field writes apart from method calls: CallsTo("=screenBrightness")
    // finds them.
    calls_.push_back({object.handle, "=" + std::string(field), {value}});
    if (object.handle == AttributesHandle && field == "screenBrightness")
        if (const auto* brightness = std::get_if<float>(&value))
            attributesBrightness_ = *brightness;
}

void RecordingNative::RunOnUiThread(const sdk::NativeRef& activity, std::function<void()> work) {
    calls_.push_back({activity.handle, "runOnUiThread", {}});
    uiTasks_.push_back(std::move(work));
}

bool RecordingNative::HasUserAuthorizedPermission(std::string_view permission) {
    return granted_.contains(permission);
}

void RecordingNative::RequestUserPermission(std::string_view permission) {
    // Asking grants nothing; the answer changes only through SetPermission.
    permissionRequests_.emplace_back(permission);
}

} // namespace mivo::test
