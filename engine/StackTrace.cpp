/*
 * Collects return addresses with backtrace, drops those in front of the caller and turns the rest
 * into text, one line per frame. Each address is looked up with dladdr, and a symbol name is
 * demangled where possible.
 */
#include "engine/StackTrace.h"

#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/format.h>
#include <memory>
#include <string_view>
#include <vector>

namespace eng {

namespace {

// The demangler allocates its result with malloc, hence the free deleter. Names it can't demangle,
// such as C functions, are returned unchanged.
std::string Demangled(const char* symbol) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(symbol, nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(symbol);
}

// Returns a view into `path`, so that text must outlive it; null gives "?".
std::string_view BaseName(const char* path) {
    const std::string_view text = path != nullptr ? path : "?";
    const auto slash = text.rfind('/');
    return slash == std::string_view::npos ? text : text.substr(slash + 1);
}

// The offset counts from the start of the function when a symbol is known, otherwise from the
// module's load base. An address in no loaded module is printed bare.
std::string Frame(void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0)
        return fmt::format("  at {}\n", address);
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    if (info.dli_sname != nullptr && info.dli_saddr != nullptr)
        return fmt::format("  at {} ({}+0x{:x})\n", Demangled(info.dli_sname), BaseName(info.dli_fname),
                           at - reinterpret_cast<std::uintptr_t>(info.dli_saddr));
    return fmt::format("  at {}+0x{:x}\n", BaseName(info.dli_fname),
                       at - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
}

} // namespace

// Kept out of line so that the return address read below belongs to this function's own caller.
[[gnu::noinline]] std::string CurrentStackTrace(int skip, int depth) {
    if (depth <= 0)
        return {};
    // The caller's frame is found by its return address, as a sanitizer may add frames of its
    // own in front of it.
    void* caller = __builtin_return_address(0);
    // Four spare slots leave room for frames that come before the caller.
    std::vector<void*> frames(static_cast<std::size_t>(depth + skip + 4));
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    // Used when the caller's address is not found: entry 0 normally lies in this function itself.
    int first = 1;
    for (int i = 0; i < count; ++i)
        if (frames[static_cast<std::size_t>(i)] == caller) {
            first = i;
            break;
        }
    std::string trace;
    // With first 1, skip 2 and depth 3 this prints entries 3, 4 and 5, or fewer when the stack
    // ends sooner.
    for (int i = first + skip; i < count && i < first + skip + depth; ++i)
        trace += Frame(frames[static_cast<std::size_t>(i)]);
    return trace;
}

} // namespace eng
