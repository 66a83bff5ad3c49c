#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk {

/// A reference to an object on the native side: a class or an instance, named by the native
/// side's own handle.
struct NativeRef {
    std::string handle;
    friend bool operator==(const NativeRef&, const NativeRef&) = default;
};

/// A value passed to or returned from the native side: nothing (null or void), a boolean, a
/// 32-bit or 64-bit integer, a float, a text, an object, or an array of texts.
using NativeValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::string,
                                 NativeRef, std::vector<std::string>>;

/// Calls from the app into its native part (native classes of the device and the app's own
/// native code). Answers come back later as named calls with one string argument on the scene
/// object "main" (see Answer), always on the main thread.
class NativeBridge {
public:
    /// The engine's native player class, whose static field "currentActivity" is the activity.
    static constexpr std::string_view PlayerClass = "mivo.engine.NativePlayer";
    /// The scene object that receives native answers.
    static constexpr std::string_view AnswerObject = "main";

    virtual ~NativeBridge() = default;

    /// The native class of that full name, or nullopt when it does not exist.
    virtual std::optional<NativeRef> FindClass(std::string_view className) = 0;
    /// Reads a static field of a class.
    virtual NativeValue GetStatic(const NativeRef& cls, std::string_view field) = 0;
    /// Calls a static method of a class; returns its result (monostate for void).
    virtual NativeValue CallStatic(const NativeRef& cls, std::string_view method,
                                   std::vector<NativeValue> args) = 0;
    /// Calls a method of an object; returns its result (monostate for void).
    virtual NativeValue Call(const NativeRef& object, std::string_view method,
                             std::vector<NativeValue> args) = 0;
    /// Sets a field of an object.
    virtual void SetField(const NativeRef& object, std::string_view field, NativeValue value) = 0;
    /// Runs `work` on the activity's UI thread; the caller does not wait for it.
    virtual void RunOnUiThread(const NativeRef& activity, std::function<void()> work) = 0;
    /// Whether the user granted the app this runtime permission.
    virtual bool HasUserAuthorizedPermission(std::string_view permission) = 0;
    /// Asks the user for a runtime permission; the answer is seen by later HasUserAuthorizedPermission.
    virtual void RequestUserPermission(std::string_view permission) = 0;

    /// The installed bridge, or null when the app runs without a native part.
    static NativeBridge* Current();
    /// Installs a bridge (null removes it); returns the one installed before.
    static NativeBridge* SetCurrent(NativeBridge* bridge);

    /// Delivers a native answer: the named call `method` with `argument` on the scene object
    /// "main". Returns how many components answered; an answer nobody takes is logged.
    static int Answer(std::string_view method, std::string_view argument);
};

/// Readers of returned values that tolerate another type: a missing or mistyped result reads
/// as empty text, no object, or the fallback.
std::string NativeText(const NativeValue& value);
std::optional<NativeRef> NativeObject(const NativeValue& value);

} // namespace sdk
