/*
 * Checks when coroutines started on a component resume, in what order, and what ends them. The
 * fixture drives a World on a virtual clock: Frames advances it, sequences and probes write
 * "what@frame" lines into a Trace, and the tests compare the whole list, so a wrong order or frame
 * shows up. Guard objects inside the sequences count the destruction of their locals. Coroutine
 * lambdas capture nothing and take what they need as parameters, because parameters live in the
 * coroutine's own frame while the lambda object may be gone by the first resume.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "support/alloc/AllocationCounter.h"

using namespace tw;

namespace {

// Everything the sequences and probes of a test did, in order, tagged with the frame it happened in.
struct Trace {
    // Has to be set before the first Add, which reads the frame number through it.
    World* world = nullptr;
    std::vector<std::string> lines;
    void Add(const std::string& what) {
        lines.push_back(what + "@" + std::to_string(world->Time().FrameCount()));
    }
};

// Counts destructions, to show that stopping a sequence runs its locals' destructors.
struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

// The component that owns the sequences in these tests. With a trace it also records its own
// updates, and without one it stays silent. `onUpdate` lets a test run code in the middle of a
// frame's update.
class Host : public Component {
public:
    Host() = default;
    Host(Trace* trace, uint8_t ticks) : Component(ticks), trace_(trace) {}
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
        if (trace_) trace_->Add("update");
    }
    void LateUpdate() override {
        if (trace_) trace_->Add("late");
    }

private:
    Trace* trace_ = nullptr;
};

// Marks the point in the frame where rendering happens, so that sequences can be placed before or
// after it.
class RenderProbe : public WorldSystem {
public:
    explicit RenderProbe(Trace& trace) : trace_(trace) {}
    void Render(World&) override { trace_.Add("render"); }

private:
    Trace& trace_;
};

// A world at 50 frames per second on the virtual clock, with one host component.
class SequenceTest : public ::testing::Test {
protected:
    SequenceTest() {
        // Frame length and fixed step are both 0.02 s, so frame n is at n * 0.02 s whatever the
        // real time. That is why Frames can pass 0.0.
        world.Time().SetFixedFrameTime(0.02f);
        world.Time().SetFixedDeltaTime(0.02f);
        trace.world = &world;
        scene = &world.CreateScene("level", 3);
        node = scene->CreateRoot("host");
        host = node->AddComponent<Host>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.0);
    }
    uint64_t Frame() const { return world.Time().FrameCount(); }

    // Declared before the world: sequences still running when a test ends are destroyed with the world,
    // and their locals' destructors may still count into these.
    Trace trace;
    int destroyed = 0;
    World world;
    Scene* scene = nullptr;
    Node* node = nullptr;
    Host* host = nullptr;
};

// Runs up to its wait inside StartCoroutine, so the time counts from the frame in which it was
// started.
Routine AfterSeconds(Trace& trace, float seconds) {
    co_await Seconds{seconds};
    trace.Add("resumed");
}

TEST_F(SequenceTest, SecondsResumeInTheFrameThatReachesTheTime) {
    struct Case {
        float frameTime;
        int framesBefore;  // frames run before the sequence starts
        float seconds;
        uint64_t expectedFrame;
    };
    // The expected frame is framesBefore plus the duration in frames, rounded up, and at least
    // one. For example 0.71 / 0.02 = 35.5 gives 36, and 7 frames plus 60 of 1/60 s give 67.
    const Case cases[] = {
        {0.02f, 0, 0.7f, 35},      // 0.70 s exactly, not one frame late
        {0.02f, 1, 0.7f, 36},      // started at 0.02 s
        {1.0f / 60, 0, 0.5f, 30},  // 30 frames of 1/60 s
        {1.0f / 60, 7, 1.0f, 67},
        {0.02f, 0, 0.71f, 36},  // between two frames: the later one
        {0.02f, 3, 0.0f, 4},    // no time at all still waits for the next frame
        {0.02f, 3, -1.0f, 4},
        {0.02f, 3, std::numeric_limits<float>::quiet_NaN(), 4},  // a broken duration must not hang
    };
    for (const Case& c : cases) {
        World w;
        w.Time().SetFixedFrameTime(c.frameTime);
        Trace t{&w, {}};
        Component* owner = w.CreateScene("s").CreateRoot("n")->AddComponent<Host>();
        for (int i = 0; i < c.framesBefore; ++i)
            w.Frame(0.0);
        owner->StartCoroutine(AfterSeconds(t, c.seconds));
        // The limit of 80 frames makes a sequence that never resumes fail the comparison instead
        // of hanging the test.
        for (int i = 0; i < 80 && t.lines.empty(); ++i)
            w.Frame(0.0);
        EXPECT_EQ(t.lines, std::vector<std::string>{"resumed@" + std::to_string(c.expectedFrame)})
            << c.seconds << " s at " << 1.0f / c.frameTime << " frames per second after " << c.framesBefore
            << " frames";
    }
}

TEST_F(SequenceTest, NextFrameLoopsRunOncePerFrameAfterTheUpdates) {
    node->AddComponent<Host>(&trace, TickUpdate);
    host->StartCoroutine([](Trace& t) -> Routine {
        for (;;) {
            co_await NextFrame{};
            t.Add("seq");
        }
    }(trace));
    Frames(3);
    EXPECT_EQ(trace.lines,
              (std::vector<std::string>{"update@1", "seq@1", "update@2", "seq@2", "update@3", "seq@3"}));
}

TEST_F(SequenceTest, EndOfFrameResumesAfterRenderingInTheSameFrame) {
    RenderProbe render(trace);
    world.AddSystem(&render);
    Host* ticking = node->AddComponent<Host>(&trace, TickUpdate | TickLateUpdate);
    ticking->onUpdate = [&] {
        // Starts the sequence once, from inside the update of frame 1. Its first wait must end in
        // that same frame, after rendering.
        if (Frame() != 1) return;
        host->StartCoroutine([](Trace& t) -> Routine {
            for (;;) {
                co_await EndOfFrame{};
                t.Add("end");
            }
        }(trace));
    };
    Frames(3);
    // The probe is a local of this test while the world belongs to the fixture and outlives it, so
    // the probe is taken out first.
    world.RemoveSystem(&render);
    EXPECT_EQ(trace.lines,
              (std::vector<std::string>{"update@1", "late@1", "render@1", "end@1", "update@2", "late@2",
                                        "render@2", "end@2", "update@3", "late@3", "render@3", "end@3"}))
        << "once per frame, never twice in the frame that started it";
}

TEST_F(SequenceTest, UntilIsCheckedOncePerFrameAndResumesInTheFrameItHolds) {
    bool open = false;
    int checks = 0;
    Host* ticking = node->AddComponent<Host>(nullptr, TickUpdate);
    // True during frame 4 only. A check made before the updates would see the value of the frame
    // before and resume one frame late.
    ticking->onUpdate = [&] { open = Frame() == 4; };
    host->StartCoroutine([](Trace& t, bool& o, int& n) -> Routine {
        co_await Until{[&] {
            ++n;
            return o;
        }};
        t.Add("open");
    }(trace, open, checks));
    Frames(6);
    EXPECT_EQ(checks, 4) << "frames 1 to 4, and never again";
    EXPECT_EQ(trace.lines, std::vector<std::string>{"open@4"}) << "after the update that made it true";
}

TEST_F(SequenceTest, ParentResumesInTheFrameItsChildFinishes) {
    // These two are passed on by value as `c` and `i`, so the parent keeps its own copies for as
    // long as it runs.
    auto child = [](Trace& t) -> Routine {
        t.Add("child starts");
        co_await NextFrame{};
        co_await NextFrame{};
        t.Add("child ends");
    };
    auto instant = [](Trace& t) -> Routine {
        t.Add("instant");
        co_return;
    };
    host->StartCoroutine([](Trace& t, auto c, auto i) -> Routine {
        co_await i(t);
        t.Add("after instant");
        co_await c(t);
        t.Add("after child");
        // The child ended in frame 2, at 0.04 s, so this wait ends at 0.08 s, which is frame 4.
        co_await Seconds{0.04f};
        t.Add("done");
    }(trace, child, instant));
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"instant@0", "after instant@0", "child starts@0"}))
        << "a child that never waits finishes inside the co_await";
    Frames(4);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"instant@0", "after instant@0", "child starts@0",
                                                     "child ends@2", "after child@2", "done@4"}));
    EXPECT_EQ(world.Coroutines().RunningCount(), 0u);
}

TEST_F(SequenceTest, ExceptionsEndTheirSequenceAndReachTheParent) {
    LogCapture log;
    auto failing = [](bool wait) -> Routine {
        // With false it throws before any wait, while the parent is still inside its co_await.
        // With true it throws a frame later, when the scheduler resumes it. The parent must catch
        // both.
        if (wait) co_await NextFrame{};
        throw std::runtime_error("broken gear");
    };
    std::string caught;
    host->StartCoroutine([](auto f, std::string& c) -> Routine {
        try {
            co_await f(false);
        } catch (const std::exception& e) {
            c = e.what();
        }
        try {
            co_await f(true);
        } catch (const std::exception& e) {
            c += std::string(", then ") + e.what();
        }
    }(failing, caught));
    const CoroutineHandle top = host->StartCoroutine(failing(true));
    const CoroutineHandle survivor = host->StartCoroutine(AfterSeconds(trace, 0.1f));
    Frames(5);
    EXPECT_EQ(caught, "broken gear, then broken gear");
    EXPECT_FALSE(world.Coroutines().IsRunning(top));
    // Exactly one message: `top` has no parent to catch its exception, while the two caught ones
    // are not logged.
    EXPECT_EQ(log.Count("A timed sequence stopped with an exception: broken gear"), 1u);
    EXPECT_EQ(trace.lines, std::vector<std::string>{"resumed@5"}) << "the others run on";
    EXPECT_FALSE(world.Coroutines().IsRunning(survivor));
}

TEST_F(SequenceTest, StoppedSequencesNeverResumeAndDestroyTheirLocals) {
    // The name is taken by value, so the coroutine owns a copy. A reference would point to a
    // temporary that is gone after the call that started it.
    auto looping = [](Trace& t, int& d, std::string name) -> Routine {
        Guard g{&d};
        for (;;) {
            co_await NextFrame{};
            t.Add(name);
        }
    };
    const CoroutineHandle a = host->StartCoroutine(looping(trace, destroyed, "a"));
    Frames(1);
    host->StopCoroutine(a);
    // The locals are destroyed by StopCoroutine itself, before another frame runs.
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(world.Coroutines().IsRunning(a));
    host->StopCoroutine(a);  // stale handles are harmless
    Frames(2);
    EXPECT_EQ(trace.lines, std::vector<std::string>{"a@1"});

    // Stopped by a sequence that runs earlier in the same pass, and its slot reused at once: neither the
    // stopped one nor the newcomer runs in that pass.
    trace.lines.clear();
    CoroutineHandle victim;
    // The stopper has to be started first so that it runs first in the pass, and the victim's
    // handle doesn't exist yet then. It is passed by reference and filled in before the stopper
    // resumes.
    host->StartCoroutine([](Component* h, CoroutineHandle& v, Trace& t, int& d, auto loop) -> Routine {
        co_await NextFrame{};
        h->StopCoroutine(v);
        h->StartCoroutine(loop(t, d, "newcomer"));
    }(host, victim, trace, destroyed, looping));
    victim = host->StartCoroutine(looping(trace, destroyed, "victim"));
    Frames(2);
    // Three frames have run before, so these are 4 and 5. In frame 4 the victim is stopped and the
    // newcomer starts, and its first NextFrame ends in frame 5.
    EXPECT_EQ(trace.lines, std::vector<std::string>{"newcomer@5"}) << "stopped in frame 4";
}

TEST_F(SequenceTest, ASequenceStoppingItselfEndsAtItsNextWait) {
    CoroutineHandle self;
    auto child = [](Trace& t) -> Routine {
        t.Add("child must not start");
        co_return;
    };
    self = host->StartCoroutine([](Component* h, CoroutineHandle& me, Trace& t, int& d, auto c) -> Routine {
        Guard g{&d};
        // The handle is assigned only when StartCoroutine returns, so the sequence must wait once
        // before it can use `me` to stop itself.
        co_await NextFrame{};
        h->StopCoroutine(me);
        t.Add("runs on to the wait");
        // The stop takes effect here: the child is created but its body must not run, and the
        // sequence with its Guard is destroyed instead of waiting.
        co_await c(t);
        t.Add("never");
    }(host, self, trace, destroyed, child));
    Frames(3);
    EXPECT_EQ(trace.lines, std::vector<std::string>{"runs on to the wait@1"});
    EXPECT_EQ(destroyed, 1);
}

TEST_F(SequenceTest, StoppingAParentStopsItsChild) {
    auto child = [](Trace& t, int& d) -> Routine {
        Guard g{&d};
        co_await Seconds{1.0f};
        t.Add("child never resumes");
    };
    const CoroutineHandle parent = host->StartCoroutine([](Trace& t, int& d, auto c) -> Routine {
        Guard g{&d};
        co_await c(t, d);
        t.Add("parent never resumes");
    }(trace, destroyed, child));
    // A parent waiting for its child and the child itself count as two.
    EXPECT_EQ(world.Coroutines().RunningCount(), 2u);
    Frames(1);
    host->StopCoroutine(parent);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(world.Coroutines().RunningCount(), 0u);

    // From inside the child's first run, before the parent has even suspended.
    CoroutineHandle outer;
    auto stopper = [](Component* h, CoroutineHandle& o, Trace& t) -> Routine {
        // Stops the parent while the parent is still in the middle of its co_await on this child.
        // Both must end at the child's next wait, without either being destroyed while it is
        // running.
        h->StopCoroutine(o);
        co_await NextFrame{};
        t.Add("stopper never resumes");
    };
    outer = host->StartCoroutine([](Component* h, CoroutineHandle& o, Trace& t, auto s) -> Routine {
        co_await NextFrame{};  // so that `outer` is known
        co_await s(h, o, t);
        t.Add("outer never resumes");
    }(host, outer, trace, stopper));
    // 60 frames are 1.2 s, longer than the child's 1 s wait above, so a stopped sequence that was
    // still scheduled would show up in the trace.
    Frames(60);
    EXPECT_TRUE(trace.lines.empty()) << trace.lines.front();
    EXPECT_EQ(world.Coroutines().RunningCount(), 0u);
}

TEST_F(SequenceTest, OwnersTakeTheirSequencesWithThem) {
    auto waiting = [](Trace& t, int& d, std::string name) -> Routine {
        Guard g{&d};
        co_await Seconds{0.1f};
        t.Add(name);
    };
    // Each owner but one is removed in a different way before its 0.1 s are up: at the end of the
    // frame, at once, through its node, and with its scene. The survivor shows that the others'
    // sequences are not simply failing to run.
    Host* deferred = node->AddComponent<Host>();
    Host* immediate = node->AddComponent<Host>();
    Node* child = node->CreateChild("child");
    Host* below = child->AddComponent<Host>();
    Node* other = world.CreateScene("other", 4).CreateRoot("other");
    Host* elsewhere = other->AddComponent<Host>();
    Host* survivor = world.CreateScene("core", 0).CreateRoot("core")->AddComponent<Host>();

    deferred->StartCoroutine(waiting(trace, destroyed, "deferred"));
    immediate->StartCoroutine(waiting(trace, destroyed, "immediate"));
    below->StartCoroutine(waiting(trace, destroyed, "below"));
    elsewhere->StartCoroutine(waiting(trace, destroyed, "elsewhere"));
    survivor->StartCoroutine(waiting(trace, destroyed, "survivor"));

    world.Destroy(deferred);
    EXPECT_EQ(destroyed, 0) << "destruction waits for the end of the frame";
    world.DestroyImmediate(immediate);
    EXPECT_EQ(destroyed, 1);
    // The end of this frame carries out the deferred destruction, which raises the count from 1 to
    // 2.
    world.Frame(0.0);
    EXPECT_EQ(destroyed, 2);
    world.DestroyImmediate(child);
    EXPECT_EQ(destroyed, 3);
    world.UnloadScene(*other->GetScene());
    EXPECT_EQ(destroyed, 4);
    Frames(10);
    // The survivor's 0.1 s are five frames of 0.02 s. The ten frames above run well past that, so
    // a line from another sequence would have appeared too.
    EXPECT_EQ(trace.lines, std::vector<std::string>{"survivor@5"});
}

TEST_F(SequenceTest, AConditionMayDestroyItsOwnSequence) {
    Node* doomed = scene->CreateRoot("doomed");
    Host* owner = doomed->AddComponent<Host>();
    owner->StartCoroutine([](World& w, Node* n, Trace& t, int& d) -> Routine {
        Guard g{&d};
        co_await Until{[&w, n] {
            // Destroys the owner while its condition is being evaluated. Afterwards the lambda
            // touches none of its captures, and its true result must not resume the sequence.
            w.DestroyImmediate(n);
            return true;
        }};
        t.Add("never");
    }(world, doomed, trace, destroyed));
    Frames(2);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(SequenceTest, SteadyStateFramesAllocateNothing) {
    int pulses = 0;
    int starts = 0;
    bool flag = false;
    auto pulse = [](int& p) -> Routine {
        co_await NextFrame{};
        ++p;
    };
    host->StartCoroutine([](auto p, int& n) -> Routine {
        for (;;)
            co_await p(n);  // a fresh child every turn
    }(pulse, pulses));
    host->StartCoroutine([](bool& f) -> Routine {
        for (;;) {
            // Goes through three kinds of wait in turn. The flag is true in every third frame, so
            // the cycle keeps repeating during the measurement.
            co_await Until{[&f] { return f; }};
            co_await EndOfFrame{};
            co_await Seconds{0.03f};
        }
    }(flag));
    host->StartCoroutine([](Component* h, auto p, int& n) -> Routine {
        for (;;) {
            co_await NextFrame{};
            h->StartCoroutine(p(n));  // a fresh sequence every frame, as a fade per tap would be
        }
    }(host, pulse, starts));
    Host* ticking = node->AddComponent<Host>(nullptr, TickUpdate);
    ticking->onUpdate = [&] { flag = Frame() % 3 == 0; };
    // Lets every sequence go round a few times first, so that allocations made only at the start
    // stay out of the count.
    Frames(5);
    const int before = pulses;
    tw::test::AllocationScope allocations;
    Frames(200);
    // Read directly after the frames, because the checks that follow could allocate themselves.
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(pulses - before, 200) << "a child finishes and the next starts in every frame";
    // Counted from the beginning, not from the measurement. One sequence starts in each of the 205
    // frames and finishes in the next, which gives 204.
    EXPECT_GT(starts, 200);
}

}  // namespace
