/*
 * Supplies the steps that turn a table's raw text into typed cell values for the record-building
 * templates. The text is fetched by LoadTableText, cut and checked by TableLines, divided by
 * SplitCells and converted by the ParseCell overloads. Lines and cells are views into the loaded
 * text, so that text must outlive them. The cell parsers only return false on bad input; the
 * caller, which knows row and column, then logs through ReportBadCell. No state is kept between
 * calls.
 */
#include "data/TableLoader.h"

#include "data/LocalisedText.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <charconv>
#include <string>

namespace mivo::table {

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed. Bytes
// of multi-byte characters fall outside it whether char is signed or not, so trimming never cuts
// into Chinese text.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <class F> bool ParseFloating(std::string_view cell, F& value) {
    std::string_view text = TrimBlanks(cell);
    // std::from_chars accepts no leading plus sign, so it has to go first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // from_chars would also take "inf", "nan" and hexadecimal forms; a table cell holds only
    // plain decimal numbers, so check the shape first.
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    // Counts digits on both sides of the point together: "5." and ".5" pass, "." alone does not.
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    F parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // A well-formed number can still be out of range for F: "1e39" fits a double but not a float.
    // The caller's value is then left untouched.
    if (error != std::errc{} || end != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

} // namespace

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Runs one step past the last character so that a final line without a line break is stored
    // too. In "a\r\nb" the line feed finds start equal to i and adds nothing, so a CRLF pair
    // yields no empty line.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            if (i > start)
                lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

void SplitCells(std::string_view line, EmptyCells empty, std::vector<std::string_view>& cells) {
    cells.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        const std::string_view cell =
            line.substr(start, tab == std::string_view::npos ? line.size() - start : tab - start);
        // With Keep, "a<tab><tab>b" gives three cells and a trailing tab gives an empty last one;
        // with Drop it gives two, which shifts the later cell numbers down.
        if (empty == EmptyCells::Keep || !cell.empty())
            cells.push_back(cell);
        if (tab == std::string_view::npos)
            return;
        start = tab + 1;
    }
}

bool ParseInteger(std::string_view cell, long long min, long long max, long long& value) {
    std::string_view text = TrimBlanks(cell);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc{} || end != text.data() + text.size())
        return false;
    // Compare magnitudes so that neither the negation nor the range check can overflow.
    if (negative) {
        // Unsigned subtraction yields the size of min even for the lowest long long: a min of -128
        // gives 128. With a min of 0 the limit is 0, so "-0" passes and "-1" fails.
        const unsigned long long limit = min < 0 ? 0ULL - static_cast<unsigned long long>(min) : 0ULL;
        if (magnitude > limit)
            return false;
        // A magnitude of 2^63 has no positive long long, so one is taken off before negating and
        // again after: 5 becomes -4 - 1 = -5.
        value = magnitude == 0 ? 0 : -static_cast<long long>(magnitude - 1) - 1;
    } else {
        if (max < 0 || magnitude > static_cast<unsigned long long>(max))
            return false;
        value = static_cast<long long>(magnitude);
    }
    // Checks the bound not yet tested, such as a positive value below a positive min. As value is
    // already written here, callers must ignore it when the result is false.
    return value >= min && value <= max;
}

namespace {

// A whole number in the range of `Int`.
template <class Int> bool ParseIntegerOf(std::string_view cell, Int& value) {
    // Parsing into the wide type first makes "256" for a Byte fail instead of wrapping to 0.
    long long parsed = 0;
    if (!ParseInteger(cell, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), parsed))
        return false;
    value = static_cast<Int>(parsed);
    return true;
}

} // namespace

bool ParseCell(std::string_view cell, std::int32_t& value) {
    return ParseIntegerOf(cell, value);
}

bool ParseCell(std::string_view cell, std::uint16_t& value) {
    return ParseIntegerOf(cell, value);
}

bool ParseCell(std::string_view cell, std::uint8_t& value) {
    return ParseIntegerOf(cell, value);
}

bool ParseCell(std::string_view cell, float& value) {
    return ParseFloating(cell, value);
}

bool ParseCell(std::string_view cell, double& value) {
    return ParseFloating(cell, value);
}

bool ParseCell(std::string_view cell, std::string& value) {
    value = UnquoteCell(cell);
    return true;
}

std::string UnquoteCell(std::string_view cell) {
    std::string text;
    text.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        text.push_back(cell[i]);
        // Skips the second quote of a pair, so three quotes in a row leave two. Pairs must
        // collapse before the outer quotes are removed: "a ""b""" first becomes "a "b"" and then a
        // "b".
        if (cell[i] == '"' && i + 1 < cell.size() && cell[i + 1] == '"')
            ++i;
    }
    if (text.size() > 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

void ReportBadCell(std::size_t row, std::size_t column, std::string_view name, std::string_view want,
                   std::string_view cell) {
    eng::LogError(FormatTextOr("表数据错误: Row={0} Column={1} Name={2} Want={3} Get={4}", row, column, name,
                               want, eng::Abridged(cell)));
}

namespace {

std::string LineTooLong(std::string_view tableName, std::size_t row, std::size_t bytes) {
    return FormatTextOr("表格 {0} 第 {1} 行太长（{2} 字节，最多 {3} 字节）", tableName, row, bytes,
                        MaxLineBytes);
}

} // namespace

bool RecordTooLong(std::string_view line, std::size_t row, std::string_view tableName) {
    if (line.size() <= MaxLineBytes)
        return false;
    eng::LogError(LineTooLong(tableName, row, line.size()) + "，已跳过");
    return true;
}

std::optional<std::vector<std::string_view>> TableLines(std::string_view text, std::string_view tableName) {
    std::vector<std::string_view> lines = SplitLines(text);
    // A caption, a member line and at least one record are required; ParseTable relies on this
    // when it reads the second line and subtracts 2 from the count.
    if (lines.size() <= 2) {
        eng::LogError(
            std::string("表格文件行数错误，【1】属性名称【2】变量名称【3-...】值：").append(tableName));
        return std::nullopt;
    }
    // Without its member line a table has no columns.
    if (lines[1].size() > MaxLineBytes) {
        eng::LogError(LineTooLong(tableName, 2, lines[1].size()) + "，表格无法使用");
        return std::nullopt;
    }
    return lines;
}

std::optional<std::string> LoadTableText(std::string_view tableName) {
    if (tableName.empty()) {
        eng::LogError("表名有问题");
        return std::nullopt;
    }
    const std::string path = std::string("cfg/").append(tableName);
    std::optional<std::string> text = eng::Resources::LoadText(path);
    if (!text)
        eng::LogError("找不到表格文件：" + path);
    return text;
}

} // namespace mivo::table
