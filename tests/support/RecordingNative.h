#pragma once

#include "sdk/NativeBridge.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mivo::test {

/// One call that reached the native side: the class or object handle, the method, the
/// arguments as passed.
struct NativeCall {
    std::string target;
    std::string method;
    std::vector<sdk::NativeValue> args;
};

/// A recording stand-in for the app's native Android part: the classes "qel.common.Utils" and
/// "QelUtils.AdsUtils", the notch library, the media scanner, the player class with its
/// activity, the activity's window, runtime permissions and the UI thread. It installs itself
/// as sdk::NativeBridge::Current() for its lifetime.
///
/// Every static and instance call is recorded; static methods return what Returns() set
/// (nothing otherwise). The activity answers "getWindow" with its window, the window answers
/// "getAttributes" with its attributes object, and "setAttributes" applies the attributes'
/// "screenBrightness". Work posted to the UI thread waits until RunUiThread(). Answers of the
/// native side are sent with Answer(), as named calls on "main".
///
///   RecordingNative native;
///   native.Returns("QelUtils.AdsUtils", "GetDeviceID", std::string("|b|c"));
///   EXPECT_EQ(native.CountOf("SetBadger"), 1);
class RecordingNative final : public sdk::NativeBridge {
public:
    /// Handles of the objects the stand-in models.
    static constexpr std::string_view ActivityHandle = "activity";
    static constexpr std::string_view WindowHandle = "activity.window";
    static constexpr std::string_view AttributesHandle = "activity.window.attributes";

    RecordingNative();
    ~RecordingNative() override;
    RecordingNative(const RecordingNative&) = delete;
    RecordingNative& operator=(const RecordingNative&) = delete;

    /// The value the static method `method` of `className` returns from now on.
    void Returns(std::string_view className, std::string_view method, sdk::NativeValue value);
    /// Makes a class unknown (FindClass gives nothing).
    void RemoveClass(std::string_view className);
    /// Grants or revokes a runtime permission.
    void SetPermission(std::string_view permission, bool granted);
    /// Runs the work posted to the UI thread so far; returns how many tasks ran.
    int RunUiThread();
    /// Sends a native answer: the named call `method` with `argument` on "main".
    int Answer(std::string_view method, std::string_view argument) {
        return NativeBridge::Answer(method, argument);
    }

    /// Every call so far, in order.
    const std::vector<NativeCall>& Calls() const { return calls_; }
    /// The calls of one method name, in order.
    std::vector<NativeCall> CallsTo(std::string_view method) const;
    /// How many calls of that method name were made.
    int CountOf(std::string_view method) const;
    /// Forgets the calls recorded so far.
    void ClearCalls() { calls_.clear(); }
    /// Permissions the app asked the user for, in order.
    const std::vector<std::string>& PermissionRequests() const { return permissionRequests_; }
    /// Tasks posted to the UI thread and not run yet.
    std::size_t PendingUiTasks() const { return uiTasks_.size(); }
    /// The brightness the window shows (set by "setAttributes"), or nullopt before any.
    std::optional<float> WindowBrightness() const { return windowBrightness_; }

    // sdk::NativeBridge
    std::optional<sdk::NativeRef> FindClass(std::string_view className) override;
    sdk::NativeValue GetStatic(const sdk::NativeRef& cls, std::string_view field) override;
    sdk::NativeValue CallStatic(const sdk::NativeRef& cls, std::string_view method,
                                std::vector<sdk::NativeValue> args) override;
    sdk::NativeValue Call(const sdk::NativeRef& object, std::string_view method,
                          std::vector<sdk::NativeValue> args) override;
    void SetField(const sdk::NativeRef& object, std::string_view field, sdk::NativeValue value) override;
    void RunOnUiThread(const sdk::NativeRef& activity, std::function<void()> work) override;
    bool HasUserAuthorizedPermission(std::string_view permission) override;
    void RequestUserPermission(std::string_view permission) override;

private:
    std::set<std::string, std::less<>> classes_;
    std::map<std::pair<std::string, std::string>, sdk::NativeValue, std::less<>> returns_;
    std::set<std::string, std::less<>> granted_;
    std::vector<std::string> permissionRequests_;
    std::vector<NativeCall> calls_;
    std::deque<std::function<void()>> uiTasks_;
    std::optional<float> attributesBrightness_;
    std::optional<float> windowBrightness_;
    sdk::NativeBridge* previous_ = nullptr;
};

} // namespace mivo::test
