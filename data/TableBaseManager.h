#pragma once

#include "data/TableLoader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace mivo {

// Base of every table manager: loads its table on first use, keeps the records for the life of
// the app and indexes them by key. A concrete manager is a lazily created singleton that
// enables loading (Open), names its table and offers typed lookups:
//
//   class SoundManager : public TableBaseManager<Sound> {
//   public:
//       static SoundManager& instance() { static SoundManager mInstance; return mInstance; }
//       bool Open() const override { return true; }
//       std::string GetTableName() const override { return "sound"; }
//   };
template <TableRecord T> class TableBaseManager {
public:
    using TableType = TableTypes<std::vector<T>, T>;

    virtual ~TableBaseManager() = default;

    // Whether this manager loads its table at all; the base never does.
    virtual bool Open() const { return false; }
    // The table's resource name under "cfg/" (case-sensitive).
    virtual std::string GetTableName() const = 0;
    // The record array type and the record type; the loader builds the second.
    TableType GetTableType() const { return {}; }

    // All records in file order, loading the table on first use; null when the manager is not
    // open or the table could not be loaded (a later call tries again).
    virtual const std::vector<T>* GetData_() {
        if (!Open())
            return nullptr;
        if (!array) {
            array = TabelLoadData::ProcessTable(GetTableType(), GetTableName());
            SetDataMap();
        }
        return array ? &*array : nullptr;
    }

    // Rebuilds the key index; of two records with one key the later one wins.
    virtual void SetDataMap() {
        if (!array)
            return;
        mKeyItemMap.clear();
        mKeyItemMap.reserve(array->size());
        for (std::size_t i = 0; i < array->size(); ++i)
            mKeyItemMap.insert_or_assign((*array)[i].Key(), i);
    }

    // The record with that key, loading the table on first use; null when there is none.
    virtual const T* GetSingleData_(int key) {
        if (!GetData_())
            return nullptr;
        const auto found = mKeyItemMap.find(key);
        return found == mKeyItemMap.end() ? nullptr : &(*array)[found->second];
    }

    // True while no records are loaded.
    bool IsFilter() const { return !array.has_value(); }

protected:
    TableBaseManager() = default;
    TableBaseManager(const TableBaseManager&) = delete;
    TableBaseManager& operator=(const TableBaseManager&) = delete;

    // The loaded records; nullopt until loaded. Never reloaded once present, so pointers to
    // records stay valid for the life of the manager.
    std::optional<std::vector<T>> array;
    // Key -> index into array.
    std::unordered_map<int, std::size_t> mKeyItemMap;
};

} // namespace mivo
