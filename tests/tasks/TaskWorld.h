#pragma once

#include "core/AppParam.h"
#include "core/MessageCenter.h"
#include "core/TaskType.h"
#include "data/LgeMgr.h"
#include "data/MutilLge.h"
#include "data/PlayerPrefsMgr.h"
#include "data/TimeUtils.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/RenderTarget.h"
#include "tasks/ChengjiuMgr.h"
#include "tasks/TaskDataMgr.h"
#include "tasks/TaskManager.h"
#include "tasks/TaskMgr.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/LocalDate.h"
#include "tests/support/SteppedEngine.h"
#include "tests/support/TouchSimulator.h"
#include "tests/ui/WindowTestSupport.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"
#include "toolkit/StageRenderer.h"
#include "ui/UIRoot.h"

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace mivo::test {

/// One row of a test's "Task" table.
struct TaskRow {
    int id = 0;
    TaskType type{};
    int daily = 0;
    int target = 0;
    int reward = 10;
    int lv = 0;
    std::string achievement;
    std::string desc = "观看{0}个视频";
    std::string str;
};

/// The table text of the rows, with the two header lines.
std::string TaskTable(const std::vector<TaskRow>& rows);

/// Binds the achievement handlers that the app leaves unbound, as a module that uses them
/// would.
class AchievementRoutes : public MessagerBase {
public:
    explicit AchievementRoutes(ChengjiuMgr& mgr) {
        Bind(MsgID::ChengjiuTip, [&mgr](IMsg* m) { return mgr.OnTips(m); });
        Bind(MsgID::OpenChengjiu, [&mgr](IMsg* m) { return mgr.OpenChengjiu(m); });
    }
};

/// The task system on a stepped engine, with the window framework around it: a stage with its
/// cameras and renderer, the bus, a recorder for what the task system and its windows send,
/// and the window root ticked every frame. Resources are the app's own (packages, locale
/// files) with a "Task" table the test gives, or the app's table when it gives none. The
/// date the keeper sees is `today`, noon of 10 March 2025 unless the test moves it.
class TaskWorld {
public:
    explicit TaskWorld(const std::vector<TaskRow>& rows, int width = 1080, int height = 2340,
                       const std::string& language = "English");
    /// The app's own "Task" table.
    explicit TaskWorld(int width = 1080, int height = 2340, const std::string& language = "English");
    ~TaskWorld();
    TaskWorld(const TaskWorld&) = delete;
    TaskWorld& operator=(const TaskWorld&) = delete;

    /// Creates and initialises the task manager, as a start of the app would.
    TaskMgr& Start();
    /// Writes what is pending, forgets the manager and the store's cache, and starts again on
    /// the same store: a restart of the app.
    TaskMgr& Restart();
    TaskDataMgr& Keeper() { return *tasks->DataMgr_; }
    /// The record of a task.
    TaskData& Record(int id);

    void Frames(int count = 1) { engine.StepFrames(std::chrono::milliseconds(16), count); }
    void RunFor(int ms) { Frames((ms + 15) / 16); }

    QuietLog log;
    SteppedEngine engine;
    TimeUtils::Clock::time_point today = LocalNoon(2025, 3, 10);

private:
    std::filesystem::path previousRoot_;
    std::string previousLanguage_;

public:
    tk::Stage stage;
    tk::UICameras cameras;
    std::unique_ptr<tk::StageRenderer> renderer;
    std::unique_ptr<MessageCenter> bus = std::make_unique<MessageCenter>();
    std::unique_ptr<BusRecorder> recorder;
    std::unique_ptr<UIRoot> root = std::make_unique<UIRoot>();
    std::unique_ptr<TaskMgr> tasks;
    TouchSimulator touch{stage};

private:
    void Init(const std::vector<TaskRow>* rows, int width, int height, const std::string& language);
    int step_ = 0;
    int savedRedNum_ = 0;
};

} // namespace mivo::test
