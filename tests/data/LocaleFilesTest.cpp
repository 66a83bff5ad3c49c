// Checks the 13 shipped locale files against each other and against the texts the app looks up.
//
// A text key is "used" when it appears in one of three places:
//  1. Code: every .h and .cpp under the logic folders (core data ui face ads platform tasks
//     rank effects). With comments removed, each call of a localisation function contributes
//     the first string literal among its arguments that holds a character beyond ASCII: keys are
//     Chinese source texts, while the other literals of such calls are child names and markup.
//     Localisation functions are MutilLge::GetValue, MText_, MTextFormat, MTextFormatArgs,
//     SetTitle, SetTitleFormat, and every function whose name contains "Localis" or "Localiz"
//     (LocalisedText, LocalisedFormat, and helpers of the same kind). LgeKey("...") marks a
//     literal as a key whatever it holds, for keys kept before they are looked up.
//  2. UI packages: in assets/UI/<Pkg>/package.json and components/*.json, every text the
//     package builder looks up:
//     a "text" or "title" whose element says "localise": true, or says nothing and whose text
//     holds a CJK character; and the page texts of controllers that hold a CJK character.
//  3. Tables: the columns that hold locale keys, when the table is shipped: "_Title" of
//     "facelayer"; "Name", "Desc" and "achievement" of "Task".

#include "data/LgeMgr.h"
#include "data/LocalisedText.h"
#include "data/MutilLge.h"
#include "data/TableLoader.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "toolkit/TextKeys.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace mivo {
namespace {

namespace fs = std::filesystem;

const fs::path& AssetsDir() {
    static const fs::path dir = MIVO_TEST_ASSETS;
    return dir;
}

fs::path RepoDir() {
    return AssetsDir().parent_path();
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool HasNonAscii(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// --- Keys used by the code -------------------------------------------------------------------

struct Token {
    enum class Kind : std::uint8_t { Identifier, Literal, Punct } kind;
    std::string text;
    int line = 0;
};

// Splits C++ source into identifiers, string literals (escapes decoded, adjacent literals
// joined) and single punctuation characters; comments and character literals are dropped.
std::vector<Token> Tokenise(std::string_view src) {
    std::vector<Token> tokens;
    int line = 1;
    std::size_t i = 0;
    auto isIdent = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (i < src.size()) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (src.substr(i, 2) == "//") {
            while (i < src.size() && src[i] != '\n')
                ++i;
        } else if (src.substr(i, 2) == "/*") {
            const std::size_t end = src.find("*/", i + 2);
            const std::size_t stop = end == std::string_view::npos ? src.size() : end + 2;
            line += static_cast<int>(std::count(src.begin() + static_cast<std::ptrdiff_t>(i),
                                                src.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
            i = stop;
        } else if (c == 'R' && src.substr(i, 2) == "R\"") {
            const std::size_t open = src.find('(', i + 2);
            const std::string close = ")" + std::string(src.substr(i + 2, open - i - 2)) + "\"";
            const std::size_t end = src.find(close, open);
            const std::size_t stop = end == std::string_view::npos ? src.size() : end + close.size();
            std::string text(
                src.substr(open + 1, (end == std::string_view::npos ? src.size() : end) - open - 1));
            tokens.push_back({Token::Kind::Literal, text, line});
            line += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
            i = stop;
        } else if (c == '"' || c == '\'') {
            std::string text;
            std::size_t j = i + 1;
            for (; j < src.size() && src[j] != c && src[j] != '\n'; ++j) {
                if (src[j] == '\\' && j + 1 < src.size()) {
                    const char e = src[++j];
                    text.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e);
                } else {
                    text.push_back(src[j]);
                }
            }
            if (c == '"') {
                if (!tokens.empty() && tokens.back().kind == Token::Kind::Literal)
                    tokens.back().text += text;
                else
                    tokens.push_back({Token::Kind::Literal, text, line});
            }
            i = j + 1;
        } else if (isIdent(c)) {
            std::size_t j = i;
            while (j < src.size() && isIdent(src[j]))
                ++j;
            // u8"...", L"..." and friends are literals with a prefix.
            tokens.push_back({Token::Kind::Identifier, std::string(src.substr(i, j - i)), line});
            i = j;
        } else {
            tokens.push_back({Token::Kind::Punct, std::string(1, c), line});
            ++i;
        }
    }
    return tokens;
}

struct UsedKey {
    std::string key;
    std::string where;
};

std::vector<UsedKey> KeysInSource(std::string_view src, const std::string& file) {
    static const std::set<std::string, std::less<>> Calls{"MText_",   "MTextFormat",    "MTextFormatArgs",
                                                          "SetTitle", "SetTitleFormat", "LgeKey"};
    auto isCall = [](const std::string& name) {
        return Calls.contains(name) || name.find("Localis") != std::string::npos ||
               name.find("Localiz") != std::string::npos;
    };
    const std::vector<Token> tokens = Tokenise(src);
    std::vector<UsedKey> keys;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& name = tokens[i];
        if (name.kind != Token::Kind::Identifier || tokens[i + 1].text != "(")
            continue;
        const bool viaMutilLge = name.text == "GetValue" && i >= 3 && tokens[i - 1].text == ":" &&
                                 tokens[i - 2].text == ":" && tokens[i - 3].text == "MutilLge";
        if (!viaMutilLge && !isCall(name.text))
            continue;
        const bool anyLiteral = name.text == "LgeKey";
        int depth = 0;
        for (std::size_t j = i + 1; j < tokens.size(); ++j) {
            const Token& t = tokens[j];
            if (t.kind == Token::Kind::Punct && t.text == "(")
                ++depth;
            else if (t.kind == Token::Kind::Punct && t.text == ")" && --depth == 0)
                break;
            else if (t.kind == Token::Kind::Literal && (anyLiteral || HasNonAscii(t.text))) {
                keys.push_back({t.text, file + ":" + std::to_string(t.line)});
                break;
            }
        }
    }
    return keys;
}

std::vector<UsedKey> KeysInCode() {
    std::vector<UsedKey> keys;
    for (const char* folder : {"core", "data", "ui", "face", "ads", "platform", "tasks", "rank", "effects"}) {
        const fs::path dir = RepoDir() / folder;
        if (!fs::is_directory(dir))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const fs::path& file = entry.path();
            if (!entry.is_regular_file() || (file.extension() != ".cpp" && file.extension() != ".h"))
                continue;
            const auto found = KeysInSource(ReadFile(file), fs::relative(file, RepoDir()).string());
            keys.insert(keys.end(), found.begin(), found.end());
        }
    }
    return keys;
}

// Mirrors the package builder: a "text" (text fields) or "title" (buttons) is a locale key when
// its element says "localise": true, or says nothing and the text holds a CJK character; a
// controller's page texts ("pages": {ctrl: {"text": {page: text}}}) follow the CJK rule.
void KeysInJson(const eng::Json& node, const std::string& where, std::vector<UsedKey>& keys) {
    if (node.is_array()) {
        for (const auto& value : node)
            KeysInJson(value, where, keys);
        return;
    }
    if (!node.is_object())
        return;
    std::optional<bool> localise;
    if (const auto flag = node.find("localise"); flag != node.end() && flag->is_boolean())
        localise = flag->get<bool>();
    for (const auto& [name, value] : node.items()) {
        const bool textMember = name == "text" || name == "title";
        if (textMember && value.is_string()) {
            const std::string text = value.get<std::string>();
            if (localise.value_or(tk::IsLocaleKey(text)))
                keys.push_back({text, where});
        } else if (name == "text" && value.is_object()) {
            for (const auto& [page, pageText] : value.items()) {
                if (pageText.is_string() && tk::IsLocaleKey(pageText.get<std::string>()))
                    keys.push_back({pageText.get<std::string>(), where});
            }
        } else {
            KeysInJson(value, where, keys);
        }
    }
}

std::vector<UsedKey> KeysInPackages() {
    std::vector<UsedKey> keys;
    const fs::path dir = AssetsDir() / "UI";
    if (!fs::is_directory(dir))
        return keys;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // A package's components live in its package.json and in files of their own.
        std::vector<fs::path> files{entry.path() / "package.json"};
        if (const fs::path components = entry.path() / "components"; fs::is_directory(components))
            for (const auto& component : fs::directory_iterator(components))
                if (component.path().extension() == ".json")
                    files.push_back(component.path());
        for (const fs::path& file : files) {
            if (!fs::is_regular_file(file))
                continue;
            const std::string where = fs::relative(file, RepoDir()).string();
            const eng::Json json = eng::Json::parse(ReadFile(file), nullptr, false);
            EXPECT_FALSE(json.is_discarded()) << where << " is not valid JSON";
            if (!json.is_discarded())
                KeysInJson(json, where, keys);
        }
    }
    return keys;
}

// The locale-key columns of one table, read with the table loader itself.
struct TextColumnsRow : TableBase {
    std::string a, b, c;
    int Key() const override { return 0; }
};

template <int Table> struct TableTexts : TextColumnsRow {
    static const TableColumns<TableTexts>& Columns() {
        using C = TableColumns<TableTexts>;
        static const C columns =
            Table == 0 ? C{C::Field("_Title", &TextColumnsRow::a)}
                       : C{C::Field("Name", &TextColumnsRow::a), C::Field("Desc", &TextColumnsRow::b),
                           C::Field("achievement", &TextColumnsRow::c)};
        return columns;
    }
};

template <class Row> void KeysInTable(const char* name, std::vector<UsedKey>& keys) {
    if (!eng::Resources::Resolve(std::string("cfg/") + name))
        return;
    const auto rows = LoadLocalTable::ProcessTable<Row>(name);
    ASSERT_TRUE(rows.has_value()) << "table " << name;
    for (std::size_t i = 0; i < rows->size(); ++i) {
        for (const std::string* text : {&(*rows)[i].a, &(*rows)[i].b, &(*rows)[i].c}) {
            if (!text->empty())
                keys.push_back({*text, std::string("cfg/") + name + " row " + std::to_string(i + 3)});
        }
    }
}

std::vector<UsedKey> KeysInTables() {
    std::vector<UsedKey> keys;
    const fs::path previous = eng::Resources::Root();
    eng::Resources::SetRoot(AssetsDir());
    KeysInTable<TableTexts<0>>("facelayer", keys);
    KeysInTable<TableTexts<1>>("Task", keys);
    eng::Resources::SetRoot(previous);
    return keys;
}

// --- The locale files ------------------------------------------------------------------------

struct LocaleFile {
    std::string code;
    std::map<std::string, std::string, std::less<>> entries;
};

const std::vector<LocaleFile>& LocaleFiles() {
    static const std::vector<LocaleFile> files = [] {
        std::vector<LocaleFile> all;
        for (const auto& [language, code] : MutilLge::Key2Simple) {
            const fs::path file = AssetsDir() / "cfg" / "locales" / (code + ".txt");
            all.push_back({code, MutilLge::ParseLocale(ReadFile(file))});
        }
        return all;
    }();
    return files;
}

// The placeholder numbers a text uses.
std::set<int> Placeholders(std::string_view text) {
    std::set<int> numbers;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{')
            continue;
        std::size_t j = i + 1;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        if (j > i + 1 && j < text.size() && text[j] == '}')
            numbers.insert(std::stoi(std::string(text.substr(i + 1, j - i - 1))));
    }
    return numbers;
}

TEST(LocaleFiles, FindsTheKeysOfLocalisationCallsInSource) {
    const char* source = R"src(
        // MText_(label, "注释里的文本");
        /* SetTitle("块注释"); */
        void Wnd::ChangeLge() {
            SetTitle("设置！");
            MText_(GetChild("_DescLab"), "选择你的性别开始");
            MTextFormat(*desc, "获得{0}道具!", FormatTextOr("[color=#6402FE]【{0}】[/color]", title));
            Pop2Txt::Get(offxy, LocalisedText("可以用" "手势调整"), 0.5f, root, 0);
            const std::string title = FormatText(Localised("{0}惊喜{1}"), {"👉👉", "💡💡"});
            auto text = MutilLge::GetValue("广告没有准备好,请保证网络通畅");
            auto other = Other::GetValue("不是本地化");
            MText_(lab, childName);
            static constexpr std::string_view Level = LgeKey("Lv.{0}");
            Log("没查到：");
        }
    )src";
    std::vector<std::string> keys;
    for (const UsedKey& used : KeysInSource(source, "sample"))
        keys.push_back(used.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"设置！", "选择你的性别开始", "获得{0}道具!", "可以用手势调整",
                                              "{0}惊喜{1}", "广告没有准备好,请保证网络通畅", "Lv.{0}"}));
}

TEST(LocaleFiles, FindsTheTextsThatPackagesLocalise) {
    const eng::Json package = eng::Json::parse(R"json({
        "components": { "Wnd": { "children": [
            { "kind": "text", "name": "title", "text": "设置！" },
            { "kind": "text", "name": "_Coin", "text": "1200" },
            { "kind": "text", "name": "raw", "text": "不翻译", "localise": false },
            { "kind": "text", "name": "forced", "text": "Lv.{0}", "localise": true },
            { "kind": "component", "name": "_SaveBtn", "title": "保存[大]" },
            { "kind": "loader", "name": "icon", "url": "ui://Game/缩略图_空" },
            { "kind": "text", "name": "_State", "text": "正常",
              "pages": { "_Model": { "text": { "alternative": "替代", "plain": "x" } } } }
        ] } } })json");
    std::vector<UsedKey> found;
    KeysInJson(package, "sample", found);
    std::vector<std::string> keys;
    for (const UsedKey& used : found)
        keys.push_back(used.key);
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> expected{"设置！", "Lv.{0}", "保存[大]", "正常", "替代"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
}

TEST(LocaleFiles, EveryLanguageHasAWellFormedFileWithOneLinePerKey) {
    for (const auto& [language, code] : MutilLge::Key2Simple) {
        SCOPED_TRACE(code);
        const fs::path file = AssetsDir() / "cfg" / "locales" / (code + ".txt");
        ASSERT_TRUE(fs::is_regular_file(file));
        const std::string text = ReadFile(file);
        EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF")) << "byte-order mark";
        std::set<std::string> seen;
        for (std::string_view line : table::SplitLines(text)) {
            SCOPED_TRACE(std::string(line));
            // Exactly one "=": a second one would cut the value short.
            ASSERT_EQ(std::count(line.begin(), line.end(), '='), 1);
            const std::string_view key = line.substr(0, line.find('='));
            const std::string_view value = line.substr(line.find('=') + 1);
            EXPECT_FALSE(key.empty());
            EXPECT_EQ(table::TrimBlanks(key), key) << "blanks around the key";
            EXPECT_EQ(table::TrimBlanks(value), value) << "blanks around the value";
            EXPECT_FALSE(value.empty());
            EXPECT_TRUE(seen.insert(std::string(key)).second) << "duplicate key";
        }
    }
}

TEST(LocaleFiles, AllLanguagesTranslateTheSameKeys) {
    const LocaleFile* source = nullptr;
    for (const LocaleFile& file : LocaleFiles()) {
        if (file.code == "zh-CHS")
            source = &file;
    }
    ASSERT_NE(source, nullptr);
    ASSERT_FALSE(source->entries.empty());
    for (const LocaleFile& file : LocaleFiles()) {
        SCOPED_TRACE(file.code);
        for (const auto& [key, value] : source->entries)
            EXPECT_TRUE(file.entries.contains(key)) << "missing: " << key;
        for (const auto& [key, value] : file.entries)
            EXPECT_TRUE(source->entries.contains(key)) << "not in zh-CHS: " << key;
    }
}

TEST(LocaleFiles, EveryValueKeepsThePlaceholdersOfItsKey) {
    for (const LocaleFile& file : LocaleFiles()) {
        SCOPED_TRACE(file.code);
        for (const auto& [key, value] : file.entries) {
            SCOPED_TRACE(key);
            const std::set<int> wanted = Placeholders(key);
            EXPECT_EQ(Placeholders(value), wanted);
            // The value formats with as many arguments as the key has placeholders.
            const std::vector<std::string> args(
                wanted.empty() ? 0 : static_cast<std::size_t>(*wanted.rbegin()) + 1, "x");
            EXPECT_TRUE(FormatText(value, args).has_value());
        }
    }
}

TEST(LocaleFiles, LanguagesInOtherScriptsAreTranslatedNotCopied) {
    // Every language but the three written with Chinese characters: a value holding one is an
    // untranslated copy of its key.
    for (const LocaleFile& file : LocaleFiles()) {
        if (file.code == "zh-CHS" || file.code == "zh-TW" || file.code == "ja")
            continue;
        SCOPED_TRACE(file.code);
        for (const auto& [key, value] : file.entries)
            EXPECT_FALSE(tk::IsLocaleKey(value)) << key << "=" << value;
    }
}

TEST(LocaleFiles, EveryKeyTheAppUsesIsInEveryFile) {
    std::vector<UsedKey> used = KeysInCode();
    const std::vector<UsedKey> packages = KeysInPackages();
    const std::vector<UsedKey> tables = KeysInTables();
    used.insert(used.end(), packages.begin(), packages.end());
    used.insert(used.end(), tables.begin(), tables.end());
    for (const LocaleFile& file : LocaleFiles()) {
        SCOPED_TRACE(file.code);
        for (const UsedKey& key : used)
            EXPECT_TRUE(file.entries.contains(key.key))
                << "missing \"" << key.key << "\" used at " << key.where;
    }
}

} // namespace
} // namespace mivo
