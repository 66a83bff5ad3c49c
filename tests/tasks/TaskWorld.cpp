/*
 * Builds the surroundings the task system needs and takes them down again. Init saves the
 * language, resource root and red count, points the resources at a directory of the test's own,
 * and connects stage, cameras, recorder and window root to the stepped engine. Start then adds the
 * task manager, which Keeper and Record rely on, so it has to run before them. The destructor
 * undoes this in an order that keeps each object alive while others may still use it.
 */
#include "tests/tasks/TaskWorld.h"

#include <fstream>
#include <sstream>

namespace mivo::test {

namespace fs = std::filesystem;

// Writes twelve tab-separated columns in header order, which is not the field order of TaskRow:
// the reward comes before the target here. The name, StarNum and UICoexist columns are the same
// for each row.
std::string TaskTable(const std::vector<TaskRow>& rows) {
    std::ostringstream text;
    text << "编号\t名称\t描述\t类型\t星级\t每日\t奖励\t目标\t文字参数\t界面共存\t等级\t成就\n";
    text << "ID\tName\tDesc\tbType\tStarNum\tIsDaily\tReward\tIntParams\tStrParams\tUICoexist\tlv\tachievemen"
            "t\n";
    for (const TaskRow& row : rows)
        text << row.id << "\t每日视频\t" << row.desc << "\t" << static_cast<int>(row.type) << "\t0\t"
             << row.daily << "\t" << row.reward << "\t" << row.target << "\t" << row.str << "\t0\t" << row.lv
             << "\t" << row.achievement << "\n";
    return text.str();
}

TaskWorld::TaskWorld(const std::vector<TaskRow>& rows, int width, int height, const std::string& language) {
    Init(&rows, width, height, language);
}

TaskWorld::TaskWorld(int width, int height, const std::string& language) {
    Init(nullptr, width, height, language);
}

void TaskWorld::Init(const std::vector<TaskRow>* rows, int width, int height, const std::string& language) {
    savedRedNum_ = TaskDataMgr::RedNum_;
    previousLanguage_ = eng::Application::SystemLanguage();
    eng::Application::SetSystemLanguage(language);
    LgeMgr::Reset();
    MutilLge::Reset();
    tk::Packages::Clear();
    // The app's packages and locale files, with the test's own table beside them.
    const fs::path assets = engine.Dir().Root() / "assets";
    const fs::path real = MIVO_TEST_ASSETS;
    fs::create_directories(assets / "cfg");
    fs::create_directory_symlink(real / "UI", assets / "UI");
    fs::create_directory_symlink(real / "cfg" / "locales", assets / "cfg" / "locales");
    if (rows != nullptr)
        std::ofstream(assets / "cfg" / "Task.txt") << TaskTable(*rows);
    else
        fs::copy_file(real / "cfg" / "Task.txt", assets / "cfg" / "Task.txt");
    previousRoot_ = eng::Resources::Root();
    eng::Resources::SetRoot(assets);
    // Drops a table loaded under the previous root, so that the next load reads the Task.txt set
    // up above.
    TaskManager::Unload();

    AppParam::SetScreen(width, height, 0);
    stage.SetScreenSize(width, height);
    stage.Attach(engine.GetPlayer());
    cameras.SetScreenSize(width, height);
    eng::RenderTarget::Screen().Resize(width, height);
    renderer = std::make_unique<tk::StageRenderer>(stage);
    eng::Camera::InstallRenderStep(engine.GetPlayer());
    recorder = std::make_unique<BusRecorder>(std::initializer_list<MsgID>{
        MsgID::TaskRed, MsgID::PlayLoopBeizer, MsgID::InCome, MsgID::ShowVideo, MsgID::OnShare, MsgID::Play,
        MsgID::PlayClipSound, MsgID::GetCoin, MsgID::AdsPos});
    root->InitMgr();
    // Both get 16 ms, the same step that Frames gives the engine, so their time keeps pace with
    // it.
    step_ = engine.GetPlayer().AddStep(eng::FramePhase::Update, [this] {
        bus->OnUpdate(16);
        root->OnUpdate(16);
    });
    touch.frame = [this] { Frames(1); };
}

TaskWorld::~TaskWorld() {
    // The step captures this object and calls bus and root, so it goes before they are destroyed.
    // The manager and root then go before the bus they send through.
    engine.GetPlayer().RemoveStep(step_);
    tasks.reset();
    root.reset();
    recorder.reset();
    bus.reset();
    TaskManager::Unload();
    tk::Packages::Clear();
    AppParam::Clear();
    eng::Resources::SetRoot(previousRoot_);
    eng::Application::SetSystemLanguage(previousLanguage_);
    LgeMgr::Reset();
    MutilLge::Reset();
    TaskDataMgr::RedNum_ = savedRedNum_;
}

TaskMgr& TaskWorld::Start() {
    // The callback reads today at each call, so a test can move the date after Start and the
    // manager sees the new one.
    tasks = std::make_unique<TaskMgr>([this] { return today; });
    tasks->InitMgr();
    return *tasks;
}

TaskMgr& TaskWorld::Restart() {
    // Pending values have to reach the store before the cache is reset, or the restarted manager
    // would not find them.
    PlayerPrefsMgr::Flush();
    tasks.reset();
    PlayerPrefsMgr::ResetCache();
    return Start();
}

TaskData& TaskWorld::Record(int id) {
    for (TaskData& record : Keeper().Data_)
        if (record.TaskID_ == id)
            return record;
    // Reports the missing id and returns an empty record, so the caller still gets a valid
    // reference.
    ADD_FAILURE() << "no record of task " << id;
    static TaskData none;
    return none;
}

} // namespace mivo::test
