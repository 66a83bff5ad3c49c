#include "engine/KeyValueStore.h"

#include "engine/Application.h"
#include "engine/Log.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <fmt/format.h>
#include <limits>
#include <sqlite3.h>
#include <system_error>
#include <utility>

namespace eng {

namespace {

KeyValueStore* currentStore = nullptr;

// What opening a file came to. Only Damaged says anything about the file itself; the others
// say that it cannot be used right now.
enum class OpenResult : std::uint8_t { Ok, Damaged, InUse, Unavailable, CannotCreate };

// Sorts a failure by what it tells about the file. Only a file that is not a database, or
// that SQLite finds corrupt, is damaged; a full disk, an I/O error or a file that cannot be
// opened at the moment says nothing against the values in it.
OpenResult Classify(int code, bool fileExisted) {
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return OpenResult::InUse;
    if (!fileExisted)
        return OpenResult::CannotCreate;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        return OpenResult::Damaged;
    return OpenResult::Unavailable;
}

// A table that does not fit ours fails with a plain SQL error: the file holds a database of
// another shape, as unusable as a damaged one. Other failures are sorted as at opening.
OpenResult ClassifySchema(int code, bool fileExisted) {
    return (code & 0xff) == SQLITE_ERROR && fileExisted ? OpenResult::Damaged : Classify(code, fileExisted);
}

std::string Stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// SQLite keeps a transaction's pages beside the file while it is open; those files belong to
// the store and travel with it.
constexpr const char* Companions[] = {"-wal", "-shm", "-journal"};

} // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* remove = nullptr;
    std::string error;
    int code = SQLITE_OK;

    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** s : {&get, &put, &remove}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool Exec(const char* sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            code = sqlite3_extended_errcode(db);
            error = message ? message : sqlite3_errstr(rc);
            sqlite3_free(message);
            return false;
        }
        return true;
    }

    OpenResult Open(const std::string& path, bool fileExisted) {
        Close();
        const int rc =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            error = Message();
            return Classify(rc, fileExisted);
        }
        sqlite3_busy_timeout(db, 1000);
        sqlite3_extended_result_codes(db, 1);

        // The whole file is checked before it is trusted; garbage reads as "not a database".
        if (const OpenResult checked = Check(fileExisted); checked != OpenResult::Ok)
            return checked;

        // Write-ahead logging: a commit is in the file or not at all, even when the process dies
        // in the middle, and commits do not wait for the disk.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        // Copying the log into the file waits for the disk (tens of milliseconds); with a
        // generous threshold that happens rarely during play, and Checkpoint does it at calm
        // moments. The log is cut back to 1 MB after each copy.
        Exec("PRAGMA wal_autocheckpoint=4000");
        Exec("PRAGMA journal_size_limit=1048576");
        return Prepare(fileExisted);
    }

    // Runs SQLite's own check of the whole file.
    OpenResult Check(bool fileExisted) {
        sqlite3_stmt* check = nullptr;
        int status = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        std::string verdict;
        if (status == SQLITE_OK) {
            status = sqlite3_step(check);
            if (status == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(check, 0);
                verdict = text ? reinterpret_cast<const char*>(text) : "";
                status = SQLITE_OK;
            }
        }
        if (status != SQLITE_OK) {
            error = Message();
            status = sqlite3_extended_errcode(db);
        }
        sqlite3_finalize(check);
        if (status != SQLITE_OK)
            return Classify(status, fileExisted);
        if (verdict != "ok") {
            error = verdict;
            return OpenResult::Damaged;
        }
        return OpenResult::Ok;
    }

    // Makes sure the table exists and prepares the statements every access uses.
    OpenResult Prepare(bool fileExisted) {
        if (!Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"))
            return ClassifySchema(code, fileExisted);
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &get, nullptr) !=
                SQLITE_OK ||
            sqlite3_prepare_v2(db,
                               "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                               -1, &put, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) != SQLITE_OK) {
            error = Message();
            return ClassifySchema(sqlite3_extended_errcode(db), fileExisted);
        }
        return OpenResult::Ok;
    }

    // Opens an in-memory store holding a copy of what the file at `path` holds, read without
    // writing a byte: read-only first, which sees commits still in the write-ahead log; failing
    // that, as an immutable file, which needs no lock and no shared-memory file at all. False,
    // with an empty in-memory store open, when the file cannot be read either way.
    bool OpenCopyOf(const std::string& path, const std::string& url) {
        // The connection that failed goes first, so the file is never open twice here.
        if (Open(":memory:", false) != OpenResult::Ok)
            return false;
        const std::pair<std::string, int> sources[] = {
            {path, SQLITE_OPEN_READONLY},
            {url + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI},
        };
        for (const auto& [source, flags] : sources) {
            sqlite3* file = nullptr;
            sqlite3_open_v2(source.c_str(), &file, flags, nullptr);
            const bool copied = file != nullptr && CopyFrom(file);
            sqlite3_close_v2(file);
            if (copied)
                return true;
        }
        return false;
    }

    // Replaces the contents of this in-memory store with those of `file`; on failure the store
    // is left empty.
    bool CopyFrom(sqlite3* file) {
        for (sqlite3_stmt** s : {&get, &put, &remove}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        sqlite3_backup* backup = sqlite3_backup_init(db, "main", file, "main");
        const bool copied = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        sqlite3_backup_finish(backup);
        // The copy may lack the table (an empty file) or be of another shape: then it is no use.
        if (copied && Prepare(false) == OpenResult::Ok)
            return true;
        // A failed copy leaves its reason with the connection that received it.
        error = Message();
        Open(":memory:", false);
        return false;
    }
};

KeyValueStore::KeyValueStore(std::filesystem::path file)
    : file_(std::move(file)), impl_(std::make_unique<Impl>()) {
    std::error_code ec;
    if (file_.has_parent_path())
        std::filesystem::create_directories(file_.parent_path(), ec);
    const bool existed = std::filesystem::exists(file_, ec);
    OpenResult result = impl_->Open(file_.string(), existed);

    if (result == OpenResult::Damaged) {
        LogError(fmt::format("the store {} cannot be read ({}); it is moved aside and a new, empty store "
                             "is started",
                             file_.string(), impl_->error));
        impl_->Close();
        const std::string base = file_.string() + ".damaged-" + Stamp();
        std::filesystem::path aside = base;
        for (int n = 1; std::filesystem::exists(aside, ec); ++n)
            aside = fmt::format("{}-{}", base, n);
        std::filesystem::rename(file_, aside, ec);
        if (ec) {
            LogError(fmt::format("the store {} could not be moved aside ({}); it is left untouched",
                                 file_.string(), ec.message()));
            result = OpenResult::CannotCreate;
        } else {
            for (const char* suffix : Companions) {
                const std::filesystem::path companion = file_.string() + suffix;
                std::error_code companionEc;
                if (std::filesystem::exists(companion, companionEc))
                    std::filesystem::rename(companion, aside.string() + suffix, companionEc);
            }
            movedAside_ = aside;
            LogError(fmt::format("the damaged store was kept as {}", aside.string()));
            result = impl_->Open(file_.string(), false);
        }
    } else if (result == OpenResult::InUse) {
        LogError(fmt::format("the store {} is in use by another program ({})", file_.string(), impl_->error));
    } else if (result == OpenResult::Unavailable) {
        // The file is probably fine and the trouble lies around it (a full disk, a failing
        // device); it is left exactly as it is and the app runs on a copy of it.
        LogError(fmt::format("the store {} cannot be used right now ({}); it is left as it is",
                             file_.string(), impl_->error));
        inMemoryOnly_ = true;
        copiedFromFile_ = impl_->OpenCopyOf(file_.string(), Application::FileUrl(file_));
        if (copiedFromFile_)
            LogError("the saved values are read from it, but changes made in this run are kept in memory "
                     "only and are gone when the app ends");
        else
            LogError(fmt::format("it cannot be read either ({}); this run starts with no saved values, kept "
                                 "in memory only",
                                 impl_->error));
        return;
    }

    if (result != OpenResult::Ok) {
        if (result != OpenResult::InUse)
            LogError(fmt::format("the store {} cannot be used ({})", file_.string(), impl_->error));
        LogError("values are kept in memory only for this run");
        inMemoryOnly_ = true;
        if (impl_->Open(":memory:", false) != OpenResult::Ok)
            LogError(fmt::format("not even an in-memory store could be opened ({})", impl_->error));
    }
}

KeyValueStore::~KeyValueStore() {
    if (currentStore == this)
        currentStore = nullptr;
}

std::filesystem::path KeyValueStore::DefaultFile() {
    return Application::DataPath() / "prefs.sqlite3";
}

KeyValueStore* KeyValueStore::Current() {
    return currentStore;
}
void KeyValueStore::SetCurrent(KeyValueStore* store) {
    currentStore = store;
}

std::optional<StoreValue> KeyValueStore::Get(std::string_view key) const {
    sqlite3_stmt* s = impl_->get;
    if (!s)
        return std::nullopt;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<StoreValue> value;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(s, 0)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(s, 0);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                value = static_cast<int>(v);
            break;
        }
        case SQLITE_FLOAT:
            value = static_cast<float>(sqlite3_column_double(s, 0));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 0));
            const int size = sqlite3_column_bytes(s, 0);
            value = std::string(text ? text : "", static_cast<std::size_t>(size));
            break;
        }
        default:
            break;
        }
    } else if (rc != SQLITE_DONE) {
        LogError(fmt::format("reading \"{}\" from the store failed: {}", key, impl_->Message()));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return value;
}

std::optional<int> KeyValueStore::GetInt(std::string_view key) const {
    auto v = Get(key);
    if (v && std::holds_alternative<int>(*v))
        return std::get<int>(*v);
    return std::nullopt;
}

std::optional<float> KeyValueStore::GetFloat(std::string_view key) const {
    auto v = Get(key);
    if (v && std::holds_alternative<float>(*v))
        return std::get<float>(*v);
    return std::nullopt;
}

std::optional<std::string> KeyValueStore::GetString(std::string_view key) const {
    auto v = Get(key);
    if (v && std::holds_alternative<std::string>(*v))
        return std::get<std::string>(std::move(*v));
    return std::nullopt;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return Get(key).has_value();
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    if (!impl_->db)
        return keys;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(impl_->db, "SELECT key FROM prefs ORDER BY key", -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            keys.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        }
    sqlite3_finalize(s);
    return keys;
}

bool KeyValueStore::Write(std::string_view key, const StoreValue& value) {
    sqlite3_stmt* s = impl_->put;
    if (!s) {
        LogError(fmt::format("writing \"{}\" failed: the store is not open", key));
        return false;
    }
    if (const float* f = std::get_if<float>(&value); f && std::isnan(*f)) {
        LogError(fmt::format("writing \"{}\" failed: NaN is not a storable number", key));
        return false;
    }
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value))
        sqlite3_bind_int(s, 2, *i);
    else if (const float* f = std::get_if<float>(&value))
        sqlite3_bind_double(s, 2, static_cast<double>(*f));
    else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(s, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(s);
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        LogError(fmt::format("writing \"{}\" to the store failed: {}", key, impl_->Message()));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return ok;
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
    const bool ok = Write(key, value);
    commits_ += ok;
    return ok;
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    const bool ok = Write(key, value);
    commits_ += ok;
    return ok;
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    const bool ok = Write(key, std::string(value));
    commits_ += ok;
    return ok;
}

bool KeyValueStore::SetMany(const std::vector<std::pair<std::string, StoreValue>>& values) {
    if (values.empty())
        return true;
    if (!impl_->db || !impl_->Exec("BEGIN IMMEDIATE")) {
        LogError(fmt::format("writing {} values to the store failed: {}", values.size(), impl_->error));
        return false;
    }
    for (const auto& [key, value] : values) {
        // One unstorable number must not hold back the rest of the batch.
        if (const float* f = std::get_if<float>(&value); f && std::isnan(*f)) {
            LogError(fmt::format("writing \"{}\" failed: NaN is not a storable number", key));
            continue;
        }
        if (!Write(key, value)) {
            impl_->Exec("ROLLBACK");
            LogError(fmt::format("none of the {} values of the batch was written", values.size()));
            return false;
        }
    }
    if (!impl_->Exec("COMMIT")) {
        LogError(fmt::format("committing {} values to the store failed: {}", values.size(), impl_->error));
        impl_->Exec("ROLLBACK");
        return false;
    }
    ++commits_;
    return true;
}

bool KeyValueStore::Checkpoint() {
    if (!impl_->db || inMemoryOnly_)
        return true;
    const int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        LogError(fmt::format("copying the store's log into {} failed: {}", file_.string(), impl_->Message()));
        return false;
    }
    return true;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* s = impl_->remove;
    if (!s)
        return false;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(s) == SQLITE_DONE;
    if (!ok)
        LogError(fmt::format("removing \"{}\" from the store failed: {}", key, impl_->Message()));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    commits_ += ok;
    return ok;
}

bool KeyValueStore::DeleteAll() {
    if (!impl_->db || !impl_->Exec("DELETE FROM prefs")) {
        LogError(fmt::format("clearing the store failed: {}", impl_->error));
        return false;
    }
    ++commits_;
    return true;
}

} // namespace eng
