/*
 * Checks a table manager that loads its records on first use and then serves them from memory, as
 * a whole array or one by one through a key map. The test's own manager decides the table name and
 * whether the manager is open, and its count of name requests shows how many loads were tried. A
 * failed load leaves the manager unloaded, so the next access tries again. The fixture points the
 * resource root at the test tables and restores it afterwards.
 */
#include "data/TableBaseManager.h"

#include "engine/Resources.h"
#include "tests/data/TableTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace mivo {
namespace {

using test::ErrorLog;
using test::FaceRow;

// A manager whose table name and whether it is open are set by the test, and that counts how
// often the loader asked for the name.
class CountingManager : public TableBaseManager<FaceRow> {
public:
    bool open = true;
    std::string name = "face";
    // Mutable because GetTableName is const and still has to count.
    mutable int nameRequests = 0;

    bool Open() const override { return open; }
    std::string GetTableName() const override {
        ++nameRequests;
        return name;
    }
    using TableBaseManager::array;
};

class TableBaseManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = eng::Resources::Root();
        eng::Resources::SetRoot(std::filesystem::path(MIVO_TEST_FIXTURES) / "tables");
    }
    void TearDown() override { eng::Resources::SetRoot(previous_); }

private:
    std::filesystem::path previous_;
};

TEST_F(TableBaseManagerTest, LoadsOnFirstUseOnceAndKeepsTheRecords) {
    CountingManager manager;
    // IsFilter is true as long as no table has been loaded.
    EXPECT_TRUE(manager.IsFilter());
    const std::vector<FaceRow>* records = manager.GetData_();
    ASSERT_NE(records, nullptr);
    EXPECT_FALSE(manager.IsFilter());
    EXPECT_EQ(records->size(), 4u);
    EXPECT_EQ(manager.GetData_(), records);
    EXPECT_NE(manager.GetSingleData_(1), nullptr);
    // Three accesses asked for the name once, so the later two used the loaded records.
    EXPECT_EQ(manager.nameRequests, 1);
}

TEST_F(TableBaseManagerTest, ASharedKeyFindsTheLaterRecordWhileAllRecordsStay) {
    CountingManager manager;
    const FaceRow* five = manager.GetSingleData_(5);
    ASSERT_NE(five, nullptr);
    // Records 1 and 2 of the array share the ID 5. The key map keeps the later one, while the
    // array still holds both.
    EXPECT_EQ(five->Name_, "眼睛2");
    const std::vector<FaceRow>* records = manager.GetData_();
    ASSERT_NE(records, nullptr);
    EXPECT_EQ((*records)[1].Name_, "眼睛1");
    EXPECT_EQ((*records)[2].Name_, "眼睛2");
    EXPECT_EQ(manager.GetSingleData_(2)->Name_, "身体1");
    EXPECT_EQ(manager.GetSingleData_(3), nullptr);
}

TEST_F(TableBaseManagerTest, AClosedManagerAnswersNothingWithoutLookingForItsTable) {
    CountingManager manager;
    manager.open = false;
    EXPECT_EQ(manager.GetData_(), nullptr);
    EXPECT_EQ(manager.GetSingleData_(1), nullptr);
    EXPECT_TRUE(manager.IsFilter());
    // The open check comes before the name request, so a closed manager does not even start a
    // load.
    EXPECT_EQ(manager.nameRequests, 0);
}

TEST_F(TableBaseManagerTest, AFailedLoadYieldsNothingAndIsTriedAgainLater) {
    ErrorLog log;
    CountingManager manager;
    manager.name = "missing";
    EXPECT_EQ(manager.GetData_(), nullptr);
    EXPECT_EQ(manager.GetSingleData_(1), nullptr);
    EXPECT_TRUE(manager.IsFilter());
    manager.name = "face";
    ASSERT_NE(manager.GetData_(), nullptr);
    EXPECT_EQ(manager.GetSingleData_(1)->Name_, "背景1");
    // The two failed accesses and the successful one each asked for the name; the last lookup
    // found the table loaded.
    EXPECT_EQ(manager.nameRequests, 3);
}

TEST_F(TableBaseManagerTest, TheKeyMapFollowsTheLoadedArray) {
    CountingManager manager;
    manager.SetDataMap(); // nothing loaded yet: nothing to index, nothing loaded either
    EXPECT_TRUE(manager.IsFilter());
    ASSERT_NE(manager.GetData_(), nullptr);
    // Growing the vector can move its records, so pointers taken earlier may dangle until
    // SetDataMap indexes the array anew.
    manager.array->push_back(FaceRow{});
    manager.array->back().ID_ = 77;
    manager.SetDataMap();
    ASSERT_NE(manager.GetSingleData_(77), nullptr);
    // The lookup returns the address of the record inside the array, not of a copy.
    EXPECT_EQ(manager.GetSingleData_(77), &manager.array->back());
}

} // namespace
} // namespace mivo
