/*
 * Loads the tab-separated face tables and the SVG part pictures from the assets folder and answers
 * lookups on them. Table text passes through ReadFile, ReadTable and Split into rows of strings,
 * which Int turns into numbers on demand. Tables holds the rows of parts and layers, and TheTables
 * shares one copy between all callers. Picture and ParseSvg lead from a part's name to the size
 * and viewBox of its drawing. Bad table data is reported as a test failure inside the helpers, so
 * call them from a running test.
 */
#pragma once

// Reading the committed face tables and part pictures as the app does, for the tests that
// check the art.

#include "toolkit/GObjectPtr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace mivo::test::art {

namespace fs = std::filesystem;

inline fs::path Assets() {
    // A variable that is set but empty counts as unset, and the path compiled in is used.
    if (const char* env = std::getenv("MIVO_ASSETS"); env && *env)
        return env;
    return MIVO_TEST_ASSETS;
}

// A file that can't be opened gives an empty string, which shows up later as too few table lines
// or an SVG parse error. Binary mode leaves line ends as they are in the file.
inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// With keepEmpty, "a", two tabs and "b" give three cells, the middle one empty; without it they
// give two. A trailing tab likewise adds a last empty cell only with keepEmpty.
inline std::vector<std::string> Split(const std::string& line, bool keepEmpty) {
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line) {
        if (c == '\t') {
            if (keepEmpty || !cell.empty())
                cells.push_back(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    if (keepEmpty || !cell.empty())
        cells.push_back(cell);
    return cells;
}

using Row = std::map<std::string, std::string>;

// Reads a table the way the app's loader does: lines cut at CR and LF, empty lines dropped,
// line 2 names the columns, every later line is one record.
inline std::vector<Row> ReadTable(const std::string& name) {
    const std::string text = ReadFile(Assets() / "cfg" / (name + ".txt"));
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    // EXPECT doesn't stop the function, so the return below is what keeps lines[1] from being read
    // in a short table.
    EXPECT_GE(lines.size(), 3u) << name;
    std::vector<Row> rows;
    if (lines.size() < 3)
        return rows;
    // Record cells keep their empties, unlike the names, so a blank value doesn't shift the later
    // ones into the wrong column.
    const auto keys = Split(lines[1], false);
    for (size_t i = 2; i < lines.size(); ++i) {
        const auto cells = Split(lines[i], true);
        Row row;
        // A record shorter than the header simply lacks the last keys; cells beyond the header are
        // dropped.
        for (size_t k = 0; k < keys.size() && k < cells.size(); ++k)
            row[keys[k]] = cells[k];
        rows.push_back(row);
    }
    return rows;
}

// A missing column fails the test and gives 0. Text after the number, as in "12x", fails it too
// but still returns 12, while a cell that doesn't start with a number makes stoi throw.
inline int Int(const Row& row, const std::string& key) {
    const auto it = row.find(key);
    EXPECT_NE(it, row.end()) << key;
    if (it == row.end())
        return 0;
    size_t used = 0;
    const int v = std::stoi(it->second, &used);
    EXPECT_EQ(used, it->second.size()) << key << " = " << it->second;
    return v;
}

constexpr int Female = 0, Male = 1, Both = 2;

// The lookups return pointers into these vectors, valid only while the Tables object lives and its
// rows stay unchanged.
struct Tables {
    std::vector<Row> faces = ReadTable("face");
    std::vector<Row> layers = ReadTable("facelayer");

    const Row* Layer(int number) const {
        for (const auto& r : layers)
            if (Int(r, "_Layer") == number)
                return &r;
        return nullptr;
    }
    const Row* Part(const std::string& name) const {
        for (const auto& r : faces)
            if (r.at("_Name") == name)
                return &r;
        return nullptr;
    }
    // The list of one layer for one sex, in the editor's order (sort number, then id).
    std::vector<const Row*> List(int layer, int sex) const {
        std::vector<const Row*> out;
        for (const auto& r : faces) {
            // A part marked Both lands in the female and the male list alike.
            const int s = Int(r, "_Sex");
            if (Int(r, "_FaceLayer") == layer && (s == Both || s == sex))
                out.push_back(&r);
        }
        // Sort 1 with id 9 comes before sort 2 with id 3; rows equal in both keep their order in
        // the table.
        std::stable_sort(out.begin(), out.end(), [](const Row* a, const Row* b) {
            return std::pair(Int(*a, "_Sort"), Int(*a, "_ID")) < std::pair(Int(*b, "_Sort"), Int(*b, "_ID"));
        });
        return out;
    }
};

inline const Tables& TheTables() {
    // Built on the first call, so a failure in reading the tables is reported in whichever test
    // asks first.
    static const Tables tables;
    return tables;
}

inline fs::path Picture(const std::string& item) {
    return Assets() / "UI" / "Game" / (item + ".svg");
}

struct Svg {
    double width = 0, height = 0;
    double viewBox[4] = {0, 0, 0, 0};
};

// Parses the picture with the same SVG library the renderer uses.
inline bool ParseSvg(const fs::path& path, Svg& out, std::string& error) {
    const std::string data = ReadFile(path);
    GError* raw = nullptr;
    const tk::GObjectPtr<RsvgHandle> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(data.data()), data.size(), &raw));
    // The error object lives only as long as this if statement, so its message is copied into the
    // caller's string before it is freed.
    if (const tk::GErrorPtr err(raw); !handle) {
        error = err ? err->message : "unreadable";
        return false;
    }
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength w{}, h{};
    RsvgRectangle vb{};
    rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasWidth, &w, &hasHeight, &h, &hasViewBox, &vb);
    if (!hasWidth || !hasHeight || !hasViewBox) {
        error = "no width, height or viewBox";
        return false;
    }
    // Only the number of each length is kept, not its unit. A failed parse returns before this
    // point and leaves the caller's Svg untouched.
    out.width = w.length;
    out.height = h.length;
    out.viewBox[0] = vb.x;
    out.viewBox[1] = vb.y;
    out.viewBox[2] = vb.width;
    out.viewBox[3] = vb.height;
    return true;
}

} // namespace mivo::test::art
