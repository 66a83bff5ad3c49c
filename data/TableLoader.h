#pragma once

#include "data/TableBase.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Configuration tables are tab-separated text resources under "cfg/": a caption line for
// people, a line of member names, then one record per line. Each record type declares its
// columns once, as a table of column name -> member (a field) or setter (a property):
//
//   struct Sound : mivo::TableBase {
//       int ID = 0;
//       std::string Name;
//       int Key() const override { return ID; }
//       static const mivo::TableColumns<Sound>& Columns() {
//           static const mivo::TableColumns<Sound> columns{
//               mivo::TableColumns<Sound>::Field("ID", &Sound::ID),
//               mivo::TableColumns<Sound>::Field("Name", &Sound::Name)};
//           return columns;
//       }
//   };
//
// The loader matches the names of the member line against that table, so a table costs one
// name lookup per column and one parse per cell, however many rows it has.

namespace mivo {

// An enumeration becomes loadable from a table by describing it here: the type name that data
// errors report and its members by name. A cell holds a member name (exact case) or a number.
//
//   template <> struct TableEnum<TaskType> {
//       static constexpr std::string_view Name = "TaskType";
//       static constexpr std::array<std::pair<std::string_view, TaskType>, 2> Members{
//           {{"Daily_Login", TaskType::Daily_Login}, {"Daily_Ads", TaskType::Daily_Ads}}};
//   };
template <class E> struct TableEnum;

namespace table {

// The lines of a text: cut at every carriage return and line feed, empty lines dropped.
std::vector<std::string_view> SplitLines(std::string_view text);
// The cells of one line, cut at every tab. The member line drops its empty cells before they
// are numbered; record lines keep them so that their numbers match the member line.
enum class EmptyCells : std::uint8_t { Keep, Drop };
void SplitCells(std::string_view line, EmptyCells empty, std::vector<std::string_view>& cells);

// A decimal integer with optional sign and surrounding blanks, within [min, max].
bool ParseInteger(std::string_view cell, long long min, long long max, long long& value);
bool ParseCell(std::string_view cell, std::int32_t& value);
bool ParseCell(std::string_view cell, std::uint16_t& value);
bool ParseCell(std::string_view cell, std::uint8_t& value);
// A decimal number with "." as the decimal separator, whatever the process locale says.
bool ParseCell(std::string_view cell, float& value);
bool ParseCell(std::string_view cell, double& value);
// Always succeeds; see UnquoteCell.
bool ParseCell(std::string_view cell, std::string& value);

// The text without the blanks around it (space, tab, line and page breaks).
std::string_view TrimBlanks(std::string_view text);

template <class E>
requires std::is_enum_v<E>
bool ParseCell(std::string_view cell, E& value) {
    const std::string_view name = TrimBlanks(cell);
    for (const auto& [memberName, member] : TableEnum<E>::Members) {
        if (memberName == name) {
            value = member;
            return true;
        }
    }
    using Underlying = std::underlying_type_t<E>;
    long long number = 0;
    if (!ParseInteger(cell, static_cast<long long>(std::numeric_limits<Underlying>::min()),
                      static_cast<long long>(std::numeric_limits<Underlying>::max()), number))
        return false;
    value = static_cast<E>(static_cast<Underlying>(number));
    return true;
}

// The text a string cell stands for: every pair of adjacent double quotes becomes one, then a
// text longer than two characters that starts and ends with a double quote loses them.
std::string UnquoteCell(std::string_view cell);

// The value type names that a data error reports as wanted.
template <class V> constexpr std::string_view WantName() {
    if constexpr (std::is_enum_v<V>)
        return TableEnum<V>::Name;
    else if constexpr (std::is_same_v<V, std::int32_t>)
        return "Int32";
    else if constexpr (std::is_same_v<V, std::uint16_t>)
        return "UInt16";
    else if constexpr (std::is_same_v<V, std::uint8_t>)
        return "Byte";
    else if constexpr (std::is_same_v<V, float>)
        return "Single";
    else if constexpr (std::is_same_v<V, double>)
        return "Double";
    else
        return "String";
}

template <class V>
concept CellValue = std::is_enum_v<V> || std::is_same_v<V, std::int32_t> ||
    std::is_same_v<V, std::uint16_t> || std::is_same_v<V, std::uint8_t> || std::is_same_v<V, float> ||
    std::is_same_v<V, double> || std::is_same_v<V, std::string>;

// The longest line a table may have. The shipped tables' longest is 82 bytes; a longer line
// comes from a damaged file, and splitting a line of millions of cells would take a cell
// reference each before any could be refused.
inline constexpr std::size_t MaxLineBytes = 4096;

// Logs "表数据错误: Row={0} Column={1} Name={2} Want={3} Get={4}" for one cell (a long cell
// quoted only in part).
void ReportBadCell(std::size_t row, std::size_t column, std::string_view name, std::string_view want,
                   std::string_view cell);
// The non-empty lines of a table's text, or nullopt after logging why the table is unusable.
std::optional<std::vector<std::string_view>> TableLines(std::string_view text, std::string_view tableName);
// True, after logging it, when a record line is longer than MaxLineBytes; it is then skipped.
bool RecordTooLong(std::string_view line, std::size_t row, std::string_view tableName);
// The text of the resource "cfg/" + tableName, or nullopt after logging why there is none.
std::optional<std::string> LoadTableText(std::string_view tableName);

} // namespace table

// The columns of one record type: name -> how a cell is stored into a record.
template <class T> class TableColumns {
public:
    // A property is a setter, a field a data member; a name bound both ways uses the property.
    enum class Kind : std::uint8_t { Property, Field };

    struct Column {
        std::string name;
        Kind kind = Kind::Field;
        std::string_view want;
        // Parses the cell and stores it; false leaves the record unchanged.
        std::function<bool(T&, std::string_view)> store;
    };

    template <table::CellValue V, class C>
    requires std::derived_from<T, C>
    static Column Field(std::string name, V C::*member) {
        return Column{std::move(name), Kind::Field, table::WantName<V>(),
                      [member](T& record, std::string_view cell) {
                          V value{};
                          if (!table::ParseCell(cell, value))
                              return false;
                          static_cast<C&>(record).*member = std::move(value);
                          return true;
                      }};
    }

    template <class A, class C>
    requires std::derived_from<T, C> && table::CellValue<std::remove_cvref_t<A>>
    static Column Property(std::string name, void (C::*setter)(A)) {
        using V = std::remove_cvref_t<A>;
        return Column{std::move(name), Kind::Property, table::WantName<V>(),
                      [setter](T& record, std::string_view cell) {
                          V value{};
                          if (!table::ParseCell(cell, value))
                              return false;
                          (static_cast<C&>(record).*setter)(std::move(value));
                          return true;
                      }};
    }

    TableColumns(std::initializer_list<Column> columns) : columns_(columns) {}

    // The column bound to a member-line name: a property of that exact name, else a field.
    const Column* Find(std::string_view name) const {
        const Column* field = nullptr;
        for (const Column& column : columns_) {
            if (column.name != name)
                continue;
            if (column.kind == Kind::Property)
                return &column;
            if (!field)
                field = &column;
        }
        return field;
    }

    const std::vector<Column>& All() const { return columns_; }

private:
    std::vector<Column> columns_;
};

// A record type that tables load into: a TableBase with a parameterless constructor and its
// column table.
template <class T>
concept TableRecord = std::derived_from<T, TableBase> && std::default_initializable<T> && requires {
    { T::Columns() } -> std::same_as<const TableColumns<T>&>;
};

// The pair of types a table manager names: the record array and the record.
template <class Array, class Record> struct TableTypes {
    using ArrayType = Array;
    using RecordType = Record;
};

class LoadLocalTable {
public:
    // Loads the resource "cfg/" + tableName into records; nullopt (logged) for an empty name, a
    // missing resource, a text of two lines or fewer or a member line that is too long. A bad
    // cell is logged and leaves its member at the constructor's value; a record line that is
    // too long is logged and skipped.
    template <TableRecord TableStruct>
    static std::optional<std::vector<TableStruct>> ProcessTable(std::string_view tableName) {
        std::optional<std::string> text = table::LoadTableText(tableName);
        if (!text)
            return std::nullopt;
        return ParseTable<TableStruct>(*text, tableName);
    }

    // The same from a text already in memory.
    template <TableRecord TableStruct>
    static std::optional<std::vector<TableStruct>> ParseTable(std::string_view text,
                                                              std::string_view tableName) {
        std::optional<std::vector<std::string_view>> lines = table::TableLines(text, tableName);
        if (!lines)
            return std::nullopt;

        using Column = typename TableColumns<TableStruct>::Column;
        const TableColumns<TableStruct>& columns = TableStruct::Columns();
        std::vector<std::string_view> cells;
        table::SplitCells((*lines)[1], table::EmptyCells::Drop, cells);
        std::vector<std::pair<std::size_t, const Column*>> mapped;
        mapped.reserve(cells.size());
        for (std::size_t k = 0; k < cells.size(); ++k) {
            if (const Column* column = columns.Find(cells[k]))
                mapped.emplace_back(k, column);
        }

        std::vector<TableStruct> records;
        records.reserve(lines->size() - 2);
        for (std::size_t i = 2; i < lines->size(); ++i) {
            if (table::RecordTooLong((*lines)[i], i + 1, tableName))
                continue;
            TableStruct& record = records.emplace_back();
            table::SplitCells((*lines)[i], table::EmptyCells::Keep, cells);
            for (const auto& [k, column] : mapped) {
                if (k >= cells.size() || cells[k].empty())
                    continue;
                if (!column->store(record, cells[k]))
                    table::ReportBadCell(i + 1, k + 1, column->name, column->want, cells[k]);
            }
        }
        return records;
    }
};

class TabelLoadData {
public:
    // ProcessTable for the type pair a table manager names; the record type is the one loaded.
    template <class Array, TableRecord Record>
    static std::optional<std::vector<Record>> ProcessTable(TableTypes<Array, Record>,
                                                           std::string_view tableName) {
        return LoadLocalTable::ProcessTable<Record>(tableName);
    }
};

} // namespace mivo
