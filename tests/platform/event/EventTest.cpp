/*
 * Pins down what an event promises when its subscriber list changes, above all while it is being
 * raised. Handlers append to the shared list g_calls, so comparing that list checks both who ran
 * and in what order. A Listener can run an extra action from inside its handler, which is how the
 * tests subscribe and unsubscribe in the middle of a raise. Later tests cover handlers that throw,
 * owners that are destroyed without unsubscribing, and heap use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/event/Event.h"
#include "platform/scene/World.h"
#include "support/alloc/AllocationCounter.h"

using namespace tw;

namespace {

std::vector<std::string> g_calls;

// A subscriber whose handler can be told to change the subscriptions while the event is raised.
struct Listener {
    std::string name;
    Event<int>* event = nullptr;
    std::function<void()> during;
    void OnValue(int v) {
        // Logged before the extra action runs, so a handler that unsubscribes itself still leaves
        // its entry for that raise.
        g_calls.push_back(name + ":" + std::to_string(v));
        if (during) during();
    }
    void Other(int v) { g_calls.push_back(name + " other:" + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Event<int> event;
    Listener a{"a", &event, {}}, b{"b", &event, {}}, c{"c", &event, {}};
};

TEST_F(EventTest, HandlersRunInSubscriptionOrder) {
    EXPECT_FALSE(event.HasSubscribers());
    event.Raise(0);  // nobody listens: nothing happens
    event.Subscribe(&b, &Listener::OnValue);
    event.Subscribe(&a, &Listener::OnValue);
    // A lambda cannot be named again for removal, so the owner passed with it is the handle by
    // which UnsubscribeAll finds it.
    event.Subscribe(&a, [](int v) { g_calls.push_back("lambda:" + std::to_string(v)); });
    event.Subscribe(&c, &Listener::OnValue);
    event.Raise(7);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:7", "a:7", "lambda:7", "c:7"}));
    EXPECT_EQ(event.SubscriberCount(), 4u);
}

TEST_F(EventTest, UnsubscribingDuringARaiseTakesEffectAtOnce) {
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&b, &Listener::OnValue);
    event.Subscribe(&c, &Listener::OnValue);
    a.during = [&] { event.Unsubscribe(&c, &Listener::OnValue); };  // another, later in the list
    b.during = [&] { event.Unsubscribe(&b, &Listener::OnValue); };  // itself
    event.Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1"})) << "c was removed before its turn";
    g_calls.clear();
    a.during = {};
    event.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:2"}));
}

TEST_F(EventTest, HandlersAddedDuringARaiseRunFromTheNextRaise) {
    event.Subscribe(&a, &Listener::OnValue);
    a.during = [&] {
        event.Subscribe(&b, &Listener::OnValue);
        // Enough new handlers to force the list to grow while it is walked.
        for (int i = 0; i < 64; ++i)
            event.Subscribe(&c, [](int) {});
        // Removes the 64 handlers added just above, before any of them has run. Of all the
        // additions b alone remains, so the count afterwards is 2: a and b.
        event.UnsubscribeAll(&c);
        a.during = {};
    };
    event.Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1"}));
    EXPECT_EQ(event.SubscriberCount(), 2u) << "added and removed within one raise: gone";
    event.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "a:2", "b:2"}));
}

TEST_F(EventTest, AMethodSubscribedTwiceRunsTwiceAndUnsubscribesOneAtATime) {
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&a, &Listener::Other);
    event.Subscribe(&a, &Listener::OnValue);
    event.Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "a other:1", "a:1"}));
    g_calls.clear();
    // Removes one of the two matching subscriptions, the later one: value, other, value becomes
    // value, other, which is the order the next raise shows.
    event.Unsubscribe(&a, &Listener::OnValue);
    event.Unsubscribe(&b, &Listener::OnValue);  // never subscribed: nothing changes
    event.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:2", "a other:2"}));
}

TEST_F(EventTest, UnsubscribeAllRemovesEverythingAnOwnerAdded) {
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&b, &Listener::OnValue);
    event.Subscribe(&a, &Listener::Other);
    event.Subscribe(&a, [](int) { g_calls.push_back("lambda"); });
    // Runs in second place, so a has been called once by then. Its two remaining handlers, Other
    // and the lambda, are dropped before their turn, which leaves b as the one subscriber.
    b.during = [&] { event.UnsubscribeAll(&a); };
    event.Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1"}));
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

TEST_F(EventTest, AThrowingHandlerLeavesTheEventUsable) {
    // The exception passes through Raise to the caller. The steps after it check that the event is
    // not left stuck in the middle of a raise: removal, a new subscription and another raise must
    // all work as usual.
    event.Subscribe(&a, [](int) { throw std::runtime_error("boom"); });
    EXPECT_THROW(event.Raise(1), std::runtime_error);
    event.UnsubscribeAll(&a);
    event.Subscribe(&b, &Listener::OnValue);
    event.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:2"}));
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

struct Receiver : Component {
    int received = 0;
    void OnValue(int v) { received += v; }
};

TEST_F(EventTest, DestroyedComponentsAreNeverCalled) {
    World world;
    Node* node = world.CreateScene("s").CreateRoot("n");
    Receiver* gone = node->AddComponent<Receiver>();
    Receiver* kept = node->AddComponent<Receiver>();
    event.Subscribe(gone, &Receiver::OnValue);
    event.Subscribe(kept, &Receiver::OnValue);
    event.Subscribe(gone, [](int) { g_calls.push_back("lambda of the destroyed"); });
    event.Raise(1);
    // Both subscriptions owned by this component go with it, the method and the lambda, so the
    // count falls from 3 to 1.
    world.DestroyImmediate(gone);  // left without unsubscribing
    EXPECT_EQ(event.SubscriberCount(), 1u);
    event.Raise(2);
    // 1 from the first raise and 2 from the second; the destroyed component's lambda was logged
    // for the first raise only.
    EXPECT_EQ(kept->received, 3);
    EXPECT_EQ(g_calls, std::vector<std::string>{"lambda of the destroyed"});
}

TEST_F(EventTest, RaisingAllocatesNothing) {
    World world;
    Receiver* r = world.CreateScene("s").CreateRoot("n")->AddComponent<Receiver>();
    Event<int> quiet;
    int sum = 0;
    quiet.Subscribe(r, &Receiver::OnValue);
    quiet.Subscribe(&sum, [&sum](int v) { sum += v; });
    quiet.Raise(1);  // the first raise may size the lists
    tw::test::AllocationScope allocations;
    for (int i = 0; i < 100; ++i)
        quiet.Raise(1);
    // Taking a subscription out and putting it back must also manage without the heap, so it stays
    // inside the counted scope.
    quiet.Unsubscribe(r, &Receiver::OnValue);
    quiet.Subscribe(r, &Receiver::OnValue);
    EXPECT_EQ(allocations.Count(), 0u);
    // One raise to warm up plus the hundred counted ones, each adding 1. Nothing is raised after
    // the new subscription.
    EXPECT_EQ(r->received, 101);
    EXPECT_EQ(sum, 101);
}

}  // namespace
