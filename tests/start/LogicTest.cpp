/*
 * Sends window messages to SplashLogic and MainLogic over a bare message bus, without the
 * controller, and checks which get a result and its value. The bus is declared first so that it
 * outlives both.
 */
#include "core/MessageCenter.h"
#include "core/Msg.h"
#include "start/MainLogic.h"
#include "start/SplashLogic.h"

#include <functional>
#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(StartFlowLogic, AnswersItsWindowMessages) {
    MessageCenter bus;
    SplashLogic splash;
    MainLogic main;
    splash.InitMgr();
    main.InitMgr();
    struct Case {
        MsgID id;
        // False means Send returns null; value is then not compared.
        bool answers;
        int value;
    };
    const Case cases[] = {
        {MsgID::OpenSplash, true, 0},  {MsgID::OpenLoadingWnd, false, 0}, {MsgID::OpenMain, true, 1},
        {MsgID::OpenExitWnd, true, 1}, {MsgID::TaskRed, true, 1},         {MsgID::SetTx, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        // Both rounds must give the same answer.
        for (int time = 0; time < 2; ++time) { // the second request reopens
            IMsgRst* r = Msg::Send(c.id);
            ASSERT_EQ(r != nullptr, c.answers);
            if (r != nullptr) {
                EXPECT_EQ(r->I_(), c.value);
            }
        }
    }
}

} // namespace
} // namespace mivo
