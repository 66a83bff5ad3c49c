#pragma once

namespace mivo {

// Base of every record that a configuration table is loaded into. A record type has a
// parameterless constructor whose member values stay wherever the table leaves a cell empty,
// and names its key column through Key().
class TableBase {
public:
    virtual ~TableBase() = default;

    // The record's key; the table managers index their records by it.
    virtual int Key() const = 0;

protected:
    TableBase() = default;
    TableBase(const TableBase&) = default;
    TableBase& operator=(const TableBase&) = default;
    TableBase(TableBase&&) = default;
    TableBase& operator=(TableBase&&) = default;
};

} // namespace mivo
