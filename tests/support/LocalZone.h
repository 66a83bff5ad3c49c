#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace mivo::test {

/// Pins the process's local time zone (TZ) while alive and puts the old one back.
///
///   LocalZone zone("America/New_York");
class LocalZone {
public:
    explicit LocalZone(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::optional<std::string> old_;
};

} // namespace mivo::test
