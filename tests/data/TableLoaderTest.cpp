/*
 * Feeds small tab-separated tables to the loader and checks the records and the logged errors. A
 * table is a line of titles, a line of column names, then one line per record; the names are
 * matched to members through the static Columns() of the record type. Most tests pass the text
 * straight to ParseTable, while the last ones go through ProcessTable and a resource root that
 * their fixture swaps and restores. Loading goes on past a bad cell, so a test has to look at both
 * the returned rows and ErrorLog to see what happened.
 */
#include "data/TableLoader.h"

#include "engine/Resources.h"
#include "tests/data/TableTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mivo {
namespace {

using test::AllTypesRow;
using test::ErrorLog;
using test::FaceRow;
using test::Shade;

// These are the two heading lines, so the first record appended to them is row 3 in error
// messages.
constexpr const char* FaceHeader = "编号\t名称\tX\tY\t层\t性别\t小图\t大图\t排序\n"
                                   "_ID\t_Name\t_X\t_Y\t_FaceLayer\t_Sex\t_ImgFileSM\t_ImgFile\t_Sort\n";

// A failed parse is reported here and turned into an empty vector, so the caller's size assertion
// stops the test before it indexes a missing row.
std::vector<FaceRow> Faces(std::string_view text) {
    std::optional<std::vector<FaceRow>> rows = LoadLocalTable::ParseTable<FaceRow>(text, "face");
    EXPECT_TRUE(rows.has_value());
    return rows.value_or(std::vector<FaceRow>{});
}

void ExpectSameFaces(const std::vector<FaceRow>& a, const std::vector<FaceRow>& b) {
    // Unequal sizes end this helper before the loop can read past the shorter vector, but the
    // calling test carries on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].ID_, b[i].ID_);
        EXPECT_EQ(a[i].Name_, b[i].Name_);
        EXPECT_EQ(a[i].X_, b[i].X_);
        EXPECT_EQ(a[i].Y_, b[i].Y_);
        EXPECT_EQ(a[i].FaceLayer_, b[i].FaceLayer_);
        EXPECT_EQ(a[i].Sex_, b[i].Sex_);
        EXPECT_EQ(a[i].ImgFileSM_, b[i].ImgFileSM_);
        EXPECT_EQ(a[i].ImgFile_, b[i].ImgFile_);
        EXPECT_EQ(a[i].Sort_, b[i].Sort_);
    }
}

// The record with ID 3 stands before the one with ID 1, so a loader that sorted by key would fail
// here. The second record leaves both image cells empty.
TEST(TableLoader, LoadsEveryColumnOfEveryRecordInFileOrder) {
    ErrorLog log;
    const auto faces = Faces(std::string(FaceHeader) + "3\t眼睛1\t-12\t40\t7\t2\tsm/e1\tbig/e1\t5\n"
                                                       "1\t头发1\t0\t-3\t4\t0\t\t\t1\n");
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].ID_, 3);
    EXPECT_EQ(faces[0].Name_, "眼睛1");
    EXPECT_EQ(faces[0].X_, -12);
    EXPECT_EQ(faces[0].Y_, 40);
    EXPECT_EQ(faces[0].FaceLayer_, 7);
    EXPECT_EQ(faces[0].Sex_, 2);
    EXPECT_EQ(faces[0].ImgFileSM_, "sm/e1");
    EXPECT_EQ(faces[0].ImgFile_, "big/e1");
    EXPECT_EQ(faces[0].Sort_, 5);
    EXPECT_EQ(faces[1].ID_, 1);
    EXPECT_EQ(faces[1].Name_, "头发1");
    EXPECT_EQ(faces[1].ImgFile_, "");
    EXPECT_EQ(faces[1].Key(), 1);
    EXPECT_TRUE(log.Errors().empty());
}

// The same two records are written with LF, with CR LF among stray blank lines, and with bare CR
// and no final line ending. The title line is not compared with the columns, so a lone "c" can
// stand in for it.
TEST(TableLoader, CrLfAndBlankLinesLoadLikeLfOnly) {
    const auto plain =
        Faces(std::string(FaceHeader) + "1\ta\t1\t2\t3\t0\tx\ty\t9\n2\tb\t4\t5\t6\t1\t\t\t8\n");
    const auto windows =
        Faces("\r\n编号\t名称\r\n\r\n_ID\t_Name\t_X\t_Y\t_FaceLayer\t_Sex\t_ImgFileSM\t_ImgFile\t_Sort\r\n"
              "\r\n1\ta\t1\t2\t3\t0\tx\ty\t9\r\n\r\n\n\r2\tb\t4\t5\t6\t1\t\t\t8\r\n\r\n");
    const auto bareCr =
        Faces(std::string("c\r_ID\t_Name\t_X\t_Y\t_FaceLayer\t_Sex\t_ImgFileSM\t_ImgFile\t_Sort\r") +
              "1\ta\t1\t2\t3\t0\tx\ty\t9\r2\tb\t4\t5\t6\t1\t\t\t8");
    ASSERT_EQ(plain.size(), 2u);
    ExpectSameFaces(plain, windows);
    ExpectSameFaces(plain, bareCr);
}

// Three lines that are not blank are the minimum. The second case has more than three physical
// lines but still fails, because blank ones are removed before counting.
TEST(TableLoader, TooFewLinesLogTheLineCountErrorAndYieldNoTable) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"two lines", "编号\n_ID\n"},
        {"two lines among blank ones", "\n\n编号\r\n\r\n_ID\r\n\n"},
        {"one line", "_ID\t_Name"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorLog log;
        EXPECT_FALSE(LoadLocalTable::ParseTable<FaceRow>(c.text, "face").has_value());
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], "表格文件行数错误，【1】属性名称【2】变量名称【3-...】值：face");
    }
}

TEST(TableLoader, AHeaderWithoutRecordsIsAnEmptyTableOnlyWithAThirdLine) {
    ErrorLog log;
    // A third line that holds only a tab is a record whose cells are all empty.
    const auto rows = LoadLocalTable::ParseTable<FaceRow>("c\n_ID\t_Name\n\t\n", "face");
    ASSERT_TRUE(rows.has_value());
    // The tab keeps the third line from being dropped as blank, which meets the three-line
    // minimum. Its empty cells leave ID_ at its default of 0.
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].ID_, 0);
    EXPECT_TRUE(log.Errors().empty());
}

TEST(TableLoader, EmptyHeaderCellsShiftTheLaterColumnsLeft) {
    ErrorLog log;
    // The empty header cell is dropped, so _Name is column 2 and _X column 3, while the record
    // holds the name in column 3.
    const auto faces = Faces("c\n_ID\t\t_Name\t_X\n7\t\tBob\t5\n");
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].ID_, 7);
    EXPECT_EQ(faces[0].Name_, "");
    EXPECT_EQ(faces[0].X_, 0);
    // Only "Bob" is an error, because it reaches the integer _X as column 3. The 5 in column 4 has
    // no header name left and is ignored without a message.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "表数据错误: Row=3 Column=3 Name=_X Want=Int32 Get=Bob");
}

TEST(TableLoader, ShortRecordsFillOnlyTheirLeadingMembers) {
    const auto rows =
        LoadLocalTable::ParseTable<AllTypesRow>("c\nInt\tShort\tTiny\tSingle\tText\n5\t6\n", "t");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 1u);
    const AllTypesRow& row = (*rows)[0];
    EXPECT_EQ(row.Int, 5);
    EXPECT_EQ(row.Short, 6);
    // No cell reaches Tiny, Single or Text, so these are the defaults of AllTypesRow; a missing
    // cell does not reset a member to zero.
    EXPECT_EQ(row.Tiny, 22);
    EXPECT_EQ(row.Single, 0.5f);
    EXPECT_EQ(row.Text, "default");
}

TEST(TableLoader, EmptyCellsKeepTheDefaultAndCellsAreNotTrimmed) {
    // The record splits into an empty cell, " a " and another empty cell. The outer two leave -1
    // and 22 in place, and the text keeps its blanks, whereas numeric cells may have blanks around
    // them.
    const auto rows = LoadLocalTable::ParseTable<AllTypesRow>("c\nInt\tText\tTiny\n\t a \t\n", "t");
    ASSERT_TRUE(rows.has_value());
    const AllTypesRow& row = (*rows)[0];
    EXPECT_EQ(row.Int, -1);
    EXPECT_EQ(row.Text, " a ");
    EXPECT_EQ(row.Tiny, 22);
}

TEST(TableLoader, ABadCellIsLoggedWithItsRowColumnNameAndWantedType) {
    ErrorLog log;
    const auto faces = Faces("c\n_ID\t_Name\t_X\nabc\tfirst\t4\n2\tsecond\t1.5\n");
    ASSERT_EQ(faces.size(), 2u);
    // The record keeps its default in the bad cell and the later cells still load.
    EXPECT_EQ(faces[0].ID_, 0);
    EXPECT_EQ(faces[0].Name_, "first");
    EXPECT_EQ(faces[0].X_, 4);
    EXPECT_EQ(faces[1].ID_, 2);
    EXPECT_EQ(faces[1].X_, 0);
    ASSERT_EQ(log.Errors().size(), 2u);
    // Row and column numbers start at 1 and the two heading lines are counted, so the first record
    // is row 3 and the second is row 4.
    EXPECT_EQ(log.Errors()[0], "表数据错误: Row=3 Column=1 Name=_ID Want=Int32 Get=abc");
    EXPECT_EQ(log.Errors()[1], "表数据错误: Row=4 Column=3 Name=_X Want=Int32 Get=1.5");
}

// A long line is refused before its cells are split, a long bad cell is quoted only in part,
// and each bound holds at its value.
TEST(TableLoader, LongLinesAreSkippedAndLongCellsQuotedInPart) {
    ErrorLog log;
    // The ID and its tab take two bytes. The first record is therefore 2 + 4094 = 4096 bytes and
    // fits, while the second is 2 + 4095 = 4097 and is skipped without stopping the third.
    const std::string longest(table::MaxLineBytes - 2, 'a');
    const std::string tooLong(table::MaxLineBytes - 1, 'b');
    const auto faces = Faces("c\n_ID\t_Name\n1\t" + longest + "\n2\t" + tooLong + "\n3\tthird\n");
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].Name_, longest);
    EXPECT_EQ(faces[1].ID_, 3);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "表格 face 第 4 行太长（4097 字节，最多 4096 字节），已跳过");

    log.Clear();
    const std::string cell(table::MaxLineBytes, '9');
    // An overlong line of column names cannot be skipped like a record, since nothing could be
    // bound without it, so the whole table is refused. "_ID" and the tab add 4 bytes to 4096,
    // giving the 4100 in the message.
    EXPECT_FALSE(LoadLocalTable::ParseTable<FaceRow>("c\n_ID\t" + cell + "\n1\n", "face").has_value());
    EXPECT_EQ(log.Errors().at(0), "表格 face 第 2 行太长（4100 字节，最多 4096 字节），表格无法使用");

    log.Clear();
    // The line is short enough to be split, so this is an ordinary bad cell. Its quote is cut
    // after 200 bytes and followed by the full length.
    Faces("c\n_ID\n" + std::string(300, 'x') + "\n");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "表数据错误: Row=3 Column=1 Name=_ID Want=Int32 Get=" + std::string(200, 'x') +
                                   "… (300 bytes)");
}

TEST(TableLoader, RowNumbersCountRecordsNotPhysicalLines) {
    ErrorLog log;
    Faces("c\n\n_ID\n\n1\n\n\nx\n");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "表数据错误: Row=4 Column=1 Name=_ID Want=Int32 Get=x");
}

TEST(TableLoader, EveryValueTypeParsesItsCellsAndNamesItselfInErrors) {
    // The cases sit on both sides of each limit: 65535 fits Short and 65536 does not, and 1e50
    // overflows Single but fits Double. "-0" is valid for an unsigned type although "-1" is not.
    // Shade takes a name in its exact case or a number.
    const struct {
        const char* column;
        const char* cell;
        bool ok;
    } cases[] = {
        {"Int", "42", true},
        {"Int", " -17 ", true},
        {"Int", "+8", true},
        {"Int", "2147483647", true},
        {"Int", "-2147483648", true},
        {"Int", "2147483648", false},
        {"Int", "99999999999999999999999", false},
        {"Int", "1.0", false},
        {"Int", "0x10", false},
        {"Int", "1 2", false},
        {"Int", "-", false},
        {"Int", "--1", false},
        {"Short", "65535", true},
        {"Short", "65536", false},
        {"Short", "-1", false},
        {"Short", "-0", true},
        {"Tiny", "255", true},
        {"Tiny", "256", false},
        {"Single", "1.5", true},
        {"Single", "-0.25", true},
        {"Single", " 3 ", true},
        {"Single", "2.5e2", true},
        {"Single", ".5", true},
        {"Single", "+1.", true},
        {"Single", "1,5", false},
        {"Single", "inf", false},
        {"Single", "nan", false},
        {"Single", "1e", false},
        {"Single", "1e50", false},
        {"Single", "0x1p3", false},
        {"Double", "1e50", true},
        {"Double", "abc", false},
        {"Tone", "Dark", true},
        {"Tone", " Light ", true},
        {"Tone", "7", true},
        {"Tone", "dark", false},
        {"Tone", "Medium", false},
    };
    // Error messages name the wanted type, not the column. For the enumeration that is the name of
    // the enum itself, Shade.
    const struct {
        const char* column;
        const char* want;
    } wants[] = {{"Int", "Int32"},     {"Short", "UInt16"},  {"Tiny", "Byte"},
                 {"Single", "Single"}, {"Double", "Double"}, {"Tone", "Shade"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- '" + c.cell + "'");
        // A fresh log for each case keeps the error of one case out of the count of the next.
        ErrorLog log;
        const std::string text = std::string("c\n") + c.column + "\n" + c.cell + "\n";
        const auto rows = LoadLocalTable::ParseTable<AllTypesRow>(text, "t");
        ASSERT_TRUE(rows.has_value());
        if (c.ok) {
            // Accepted cells are checked only for the absence of errors; the next test compares
            // the stored values.
            EXPECT_TRUE(log.Errors().empty());
            continue;
        }
        std::string want;
        for (const auto& w : wants) {
            if (std::string_view(w.column) == c.column)
                want = w.want;
        }
        ASSERT_EQ(log.Errors().size(), 1u);
        // Each table holds one column and one record, so a failure is reported at row 3, column 1.
        EXPECT_EQ(log.Errors()[0], std::string("表数据错误: Row=3 Column=1 Name=") + c.column +
                                       " Want=" + want + " Get=" + c.cell);
    }
}

TEST(TableLoader, ParsedValuesArriveInTheirMembers) {
    // The fractions are exact in binary, so they can be compared with ==. The second record shows
    // that a written 0 replaces a default such as the -1 of Int, unlike an empty cell, and that
    // the number 1 selects Light.
    const auto rows = LoadLocalTable::ParseTable<AllTypesRow>(
        "c\nInt\tShort\tTiny\tSingle\tDouble\tTone\n-5\t65535\t255\t-2.5e1\t0.125\tDark\n0\t0\t0\t0\t0\t1\n",
        "t");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].Int, -5);
    EXPECT_EQ((*rows)[0].Short, 65535);
    EXPECT_EQ((*rows)[0].Tiny, 255);
    EXPECT_EQ((*rows)[0].Single, -25.0f);
    EXPECT_EQ((*rows)[0].Double, 0.125);
    EXPECT_EQ((*rows)[0].Tone, Shade::Dark);
    EXPECT_EQ((*rows)[1].Int, 0);
    EXPECT_EQ((*rows)[1].Single, 0.0f);
    EXPECT_EQ((*rows)[1].Tone, Shade::Light);
}

// The order matters: "a""b" first becomes "a"b" and then loses its outer quotes, leaving a"b.
// Outer quotes go only when something stands between them, so four quotes collapse to two and stay
// that way, and a pair collapses to a single quote that also stays.
TEST(TableLoader, StringCellsCollapseDoubledQuotesThenLoseOuterQuotes) {
    const struct {
        const char* cell;
        const char* text;
    } cases[] = {
        {"\"a\"\"b\"", "a\"b"},
        {"\"\"", "\""},
        {"\"x\"", "x"},
        {"\"", "\""},
        {"\"\"\"\"", "\"\""},
        {"\"\"\"", "\"\""},
        {"plain", "plain"},
        {"a\"b", "a\"b"},
        {"\"ab", "\"ab"},
        {"\"a b\"", "a b"},
        {"say \"\"hi\"\"", "say \"hi\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // The cell is checked on its own and again through a whole table, so a string column must
        // apply the same unquoting.
        EXPECT_EQ(table::UnquoteCell(c.cell), c.text);
        const auto rows =
            LoadLocalTable::ParseTable<AllTypesRow>(std::string("c\nText\n") + c.cell + "\n", "t");
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ((*rows)[0].Text, c.text);
    }
}

// A record whose column "Value" is bound both as a property and as a field.
struct PropertyRow : TableBase {
    int Value = 0;
    int viaSetter = 0;
    // The factor of ten shows which route a cell took: 4 arrives as 40 through the setter and as 4
    // through the field.
    void SetValue(int v) { viaSetter = v * 10; }
    int Key() const override { return Value; }
    static const TableColumns<PropertyRow>& Columns() {
        using C = TableColumns<PropertyRow>;
        // The field is listed before the property, so the property does not win by being first in
        // the list.
        static const C columns{C::Field("Value", &PropertyRow::Value),
                               C::Property("Value", &PropertyRow::SetValue)};
        return columns;
    }
};

TEST(TableLoader, PropertiesWinOverFieldsAndUnknownColumnsAreIgnoredSilently) {
    ErrorLog log;
    // Names match by exact case, so "value" is as unknown as "Unknown". If it were bound to the
    // integer, its "zzz" would log an error.
    const auto rows = LoadLocalTable::ParseTable<PropertyRow>("c\nUnknown\tValue\tvalue\nzzz\t4\tzzz\n", "t");
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ((*rows)[0].viaSetter, 40);
    // The default of 0 shows that the cell went to the setter alone and was not also stored in the
    // field.
    EXPECT_EQ((*rows)[0].Value, 0);
    EXPECT_TRUE(log.Errors().empty());
}

// Members of a base record are bound like the record's own.
struct DerivedRow : FaceRow {
    std::string Extra;
    static const TableColumns<DerivedRow>& Columns() {
        using C = TableColumns<DerivedRow>;
        // The first binding points to a member of FaceRow, the second to one of DerivedRow. This
        // list is the one used for DerivedRow, so a FaceRow column that should load here has to be
        // named in it.
        static const C columns{C::Field("_ID", &FaceRow::ID_), C::Field("Extra", &DerivedRow::Extra)};
        return columns;
    }
};

TEST(TableLoader, BindsMembersInheritedFromABaseRecord) {
    const auto rows = LoadLocalTable::ParseTable<DerivedRow>("c\n_ID\tExtra\n9\tmore\n", "t");
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ((*rows)[0].ID_, 9);
    EXPECT_EQ((*rows)[0].Extra, "more");
}

// The resource root is shared by the whole process, so each test gets the fixture folder and hands
// the previous root back.
class TableResources : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = eng::Resources::Root();
        eng::Resources::SetRoot(std::filesystem::path(MIVO_TEST_FIXTURES) / "tables");
    }
    void TearDown() override { eng::Resources::SetRoot(previous_); }

private:
    std::filesystem::path previous_;
};

TEST_F(TableResources, LoadsATableResourceUnderCfg) {
    ErrorLog log;
    const auto faces = LoadLocalTable::ProcessTable<FaceRow>("face");
    ASSERT_TRUE(faces.has_value());
    ASSERT_EQ(faces->size(), 4u);
    // The first name and the last ID pin the file order, as the final record has ID 2 in a table
    // of four.
    EXPECT_EQ((*faces)[0].Name_, "背景1");
    EXPECT_EQ((*faces)[3].ID_, 2);
    EXPECT_TRUE(log.Errors().empty());
    // The same table through the manager's pair of types.
    const auto viaPair = TabelLoadData::ProcessTable(TableTypes<std::vector<FaceRow>, FaceRow>{}, "face");
    ASSERT_TRUE(viaPair.has_value());
    EXPECT_EQ(viaPair->size(), 4u);
}

TEST_F(TableResources, AnEmptyNameIsLoggedAndAMissingResourceYieldsNothing) {
    ErrorLog log;
    // An empty name is refused with a message of its own and is not looked up as "cfg/".
    EXPECT_FALSE(LoadLocalTable::ProcessTable<FaceRow>("").has_value());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "表名有问题");
    log.Clear();
    // A missing table leaves the editor without parts: the log says which one it is.
    EXPECT_FALSE(LoadLocalTable::ProcessTable<FaceRow>("nosuchtable").has_value());
    // Resource names are case-sensitive.
    EXPECT_FALSE(LoadLocalTable::ProcessTable<FaceRow>("Face").has_value());
    // Each failed load logs the path it tried with the name exactly as given, so "Face" is
    // reported although "face" exists in the same folder.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0], "找不到表格文件：cfg/nosuchtable");
    EXPECT_EQ(log.Errors()[1], "找不到表格文件：cfg/Face");
}

} // namespace
} // namespace mivo
