// Timed routines: waits on each clock, stopping, and the end-of-frame chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

namespace {

// Coroutines on a host component note the frame, time or order in which they resume, and the tests
// compare those notes with the number of frames they ran. The fixture starts the scene and runs
// one frame first; each test then starts routines, moves time on with Frames and reads the host's
// fields. Frames last 1/60 s, so each delay in seconds turns into a frame count.
class Host : public eng::Behaviour {
    TW_COMPONENT(Host)
public:
    // Stays -1 until a wait has ended, which lets a test tell "not yet" from a real frame.
    long resumedAtFrame = -1;
    double resumedAtTime = -1;
    int steps = 0;
    int invoked = 0;
    std::vector<long> chainFrames;
    int chainLeft = 0;

    eng::Routine WaitThenMark(float seconds) {
        co_await eng::WaitForSeconds{seconds};
        resumedAtFrame = eng::Time::frameCount();
        resumedAtTime = eng::Time::timeAsDouble();
    }
    // Never ends by itself. It counts before it waits, so starting it adds one and each later
    // frame adds another.
    eng::Routine CountForever() {
        while (true) {
            ++steps;
            co_await eng::NextFrame{};
        }
    }
    // Waits for the end of the frame, works, then starts a fresh copy of itself.
    eng::Routine Chain() {
        co_await eng::WaitForEndOfFrame{};
        chainFrames.push_back(eng::Time::frameCount());
        // The fresh copy runs at once to its own end-of-frame wait while this frame's end is still
        // being handled. That wait has to last until the next frame, or the whole chain would run
        // in one.
        if (--chainLeft > 0) StartCoroutine(Chain(), "Chain");
    }
    eng::Routine AfterPhysics() {
        co_await eng::WaitForFixedUpdate{};
        resumedAtFrame = eng::Time::frameCount();
    }
    eng::Routine RealWait() {
        co_await eng::WaitForSecondsRealtime{0.5};
        resumedAtFrame = eng::Time::frameCount();
    }
    // Waits for `signal`, then notes what happened and when.
    std::vector<std::string>* log = nullptr;
    long firedAtFrame = -1;
    eng::Routine AwaitSignal(eng::Signal signal, std::string name) {
        co_await signal;
        // The test has to set `log` before the signal fires, since it starts out null.
        log->push_back(name);
        resumedAtFrame = eng::Time::frameCount();
    }
    // Fires `signal` at the end of the frame after the next one, between two notes.
    eng::Routine FireLater(eng::Signal signal) {
        co_await eng::WaitForEndOfFrame{};
        co_await eng::WaitForEndOfFrame{};
        log->push_back("fire");
        firedAtFrame = eng::Time::frameCount();
        signal.Fire();
        log->push_back("fired");
    }
    bool Call(std::string_view op) override {
        if (op == "Bump") { ++invoked; return true; }
        return false;
    }
};

class RoutineTest : public testing_support::EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = scene().CreateObject("host")->AddComponent<Host>();
        engine().StartScene();
        Frames(1);
    }
};

TEST_F(RoutineTest, WaitResumesOnTheFirstFrameAtOrAfterItsGameTime) {
    double start = eng::Time::timeAsDouble();
    long startFrame = eng::Time::frameCount();
    host->StartCoroutine(host->WaitThenMark(0.2f));
    // 0.2 s is 12 frames: after 11 only about 0.183 s have passed, so the wait must still hold.
    Frames(11);
    EXPECT_EQ(host->resumedAtFrame, -1);
    Frames(1);
    EXPECT_EQ(host->resumedAtFrame, startFrame + 12);
    EXPECT_GE(host->resumedAtTime - start, 0.2 - 1e-6);
}

TEST_F(RoutineTest, GameTimeWaitsStandStillWhileTheClockIsStoppedButRealTimeWaitsDoNot) {
    host->StartCoroutine(host->WaitThenMark(0.1f));
    eng::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(host->resumedAtFrame, -1);
    host->resumedAtFrame = -1;
    Host* other = scene().CreateObject("other")->AddComponent<Host>();
    other->StartCoroutine(other->RealWait());
    // 0.5 s of real time is 30 frames; the extra one allows for rounding.
    Frames(31);
    EXPECT_GT(other->resumedAtFrame, 0);
    eng::Time::SetTimeScale(1);
    // The stopped frames counted for nothing, so the full 0.1 s, 6 frames, is still to come.
    Frames(7);
    EXPECT_GT(host->resumedAtFrame, 0);
}

TEST_F(RoutineTest, RoutinesStopByHandleByNameAndAllAtOnce) {
    auto h = host->StartCoroutine(host->CountForever(), "count");
    EXPECT_EQ(host->steps, 1) << "a routine runs at once up to its first wait";
    Frames(3);
    EXPECT_EQ(host->steps, 4);
    host->StopCoroutine(h);
    EXPECT_FALSE(h.running());
    Frames(3);
    EXPECT_EQ(host->steps, 4);

    host->StartCoroutine(host->CountForever(), "count");
    host->StopCoroutine("count");
    Frames(2);
    // The start alone took the count from 4 to 5; the stop came before any frame could add more.
    EXPECT_EQ(host->steps, 5);

    host->StartCoroutine(host->CountForever());
    host->StartCoroutine(host->CountForever());
    host->StopAllCoroutines();
    Frames(2);
    // Two starts add one each, 5 to 7, and neither routine reaches a frame.
    EXPECT_EQ(host->steps, 7);
}

TEST_F(RoutineTest, RoutinesStopWithTheirObjectDestroyedOrDeactivated) {
    host->StartCoroutine(host->CountForever());
    host->gameObject().SetActive(false);
    Frames(3);
    EXPECT_EQ(host->steps, 1);
    host->gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(host->steps, 1) << "reactivation does not restart stopped routines";

    Host* other = scene().CreateObject("other")->AddComponent<Host>();
    auto h = other->StartCoroutine(other->CountForever());
    scene().Destroy(&other->gameObject());
    Frames(2);
    // The handle is asked after its host was destroyed, so it has to outlive the routine.
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutines) {
    host->StartCoroutine(host->CountForever());
    host->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(host->steps, 3);
}

TEST_F(RoutineTest, EndOfFrameChainTakesOneStepPerFrame) {
    host->chainLeft = 4;
    long first = eng::Time::frameCount();
    host->StartCoroutine(host->Chain(), "Chain");
    // Two frames more than the four steps need, to show that the chain ends once chainLeft reaches
    // 0.
    Frames(6);
    EXPECT_EQ(host->chainFrames, (std::vector<long>{first + 1, first + 2, first + 3, first + 4}));
}

TEST_F(RoutineTest, FixedStepWaitResumesAfterTheNextPhysicsStep) {
    host->StartCoroutine(host->AfterPhysics());
    Frames(1);
    // With 1/60 s frames and 0.02 s steps, a step falls in five frames of six.
    long at = host->resumedAtFrame;
    EXPECT_GT(at, 0);
    EXPECT_LE(at, eng::Time::frameCount());
}

TEST_F(RoutineTest, ASignalsWaiterResumesInsideFireInTheSameFrame) {
    std::vector<std::string> log;
    Host* waiter = scene().CreateObject("waiter")->AddComponent<Host>();
    Host* gone = scene().CreateObject("gone")->AddComponent<Host>();
    for (Host* h : {host, waiter, gone}) h->log = &log;
    // Passed by value to each routine, so its copies must share one state for a Fire on one to
    // wake waiters on another.
    eng::Signal signal;
    // The waiter starts first, so a later pass of the frame would reach it only next frame.
    waiter->StartCoroutine(waiter->AwaitSignal(signal, "waiter"));
    auto stopped = gone->StartCoroutine(gone->AwaitSignal(signal, "stopped"));
    gone->StopCoroutine(stopped);
    const long start = eng::Time::frameCount();
    host->StartCoroutine(host->FireLater(signal));
    Frames(1);
    EXPECT_TRUE(log.empty());
    Frames(1);
    // "waiter" between the two notes proves that Fire resumes it before returning.
    EXPECT_EQ(log, (std::vector<std::string>{"fire", "waiter", "fired"}));
    EXPECT_EQ(host->firedAtFrame, start + 2);
    EXPECT_EQ(waiter->resumedAtFrame, host->firedAtFrame);
    Frames(3);
    EXPECT_EQ(log.size(), 3u) << "a stopped waiter stays stopped";
    // Fired already: a new wait goes straight on, at its start.
    waiter->StartCoroutine(waiter->AwaitSignal(signal, "late"));
    EXPECT_EQ(log.back(), "late");
    signal.Fire();
    EXPECT_EQ(log.size(), 4u) << "a second Fire resumes nothing";
}

TEST_F(RoutineTest, InvokeCallsTheNamedOperationAfterItsDelay) {
    host->Invoke("Bump", 0.15f);
    // 0.15 s is 9 frames: 8 are too few, and the 2 after them leave one spare.
    Frames(8);
    EXPECT_EQ(host->invoked, 0);
    Frames(2);
    EXPECT_EQ(host->invoked, 1);
    host->Invoke("Bump", 0.1f);
    host->CancelInvoke();
    Frames(20);
    EXPECT_EQ(host->invoked, 1);
}

}  // namespace
