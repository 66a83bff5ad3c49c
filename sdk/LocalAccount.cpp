/*
 * Works out who is logged in from the user number, the system's user database and a machine
 * identifier file. FromSystem gathers these inputs, while DeriveId depends on its arguments alone,
 * so the same inputs give the same identifier.
 */
#include "sdk/LocalAccount.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace sdk {

namespace {

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string MachineId() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(file);
        std::string id;
        if (in && std::getline(in, id) && !id.empty())
            return id;
    }
    // With neither file readable, the identifier rests on the user number alone.
    return {};
}

std::string LoginName(uid_t uid) {
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    // pw_name points into `buffer`; returning a std::string copies it before the buffer goes.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && *found->pw_name != '\0')
        return found->pw_name;
    if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0')
        return user;
    return "Player";
}

} // namespace

// The "@" keeps the inputs apart: user 1 on machine "23" and user 12 on machine "3" hash different
// texts.
std::string LocalAccount::DeriveId(unsigned long userNumber, const std::string& machineId) {
    // Salted with the service's name, so the identifier says nothing another program's
    // identifier from the same inputs would.
    const std::string source = "mivo.game-services:" + std::to_string(userNumber) + "@" + machineId;
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Fnv1a(source)));
    return std::string("local-") + text;
}

LocalAccount LocalAccount::FromSystem() {
    const uid_t uid = getuid();
    return {DeriveId(uid, MachineId()), LoginName(uid)};
}

} // namespace sdk
