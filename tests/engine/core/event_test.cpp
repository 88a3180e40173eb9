/*
 * Pins down how an event keeps and runs its handlers: their order, duplicates, changes made while
 * a call is running, and one-shot calls. Handlers are registered either with Add, which Remove
 * undoes, or with Subscribe, whose Subscription disconnects them when reset or destroyed. Each
 * handler appends to a list or raises a counter, so the tests compare the exact order or number of
 * runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event.h"

namespace engine {
namespace {

struct Listener {
    std::vector<std::string>* out;
    std::string name;
    void OnValue(int v) { out->push_back(name + std::to_string(v)); }
};

TEST(Event, MemberHandlersAddedTwiceRunTwiceAndAreRemovedOnce) {
    std::vector<std::string> out;
    Event<int> e;
    Listener a{&out, "a"};
    Listener b{&out, "b"};
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Add(&a, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1", "a1"}));
    out.clear();
    // Takes away one of a's two registrations, so a still runs once in the next call.
    e.Remove(&a, &Listener::OnValue);
    e.Remove(&b, &Listener::OnValue);
    e.Remove(&b, &Listener::OnValue);  // removing what is not there is harmless
    e.Invoke(2);
    EXPECT_EQ(out, (std::vector<std::string>{"a2"}));
    EXPECT_EQ(e.count(), 1u);
}

TEST(Event, AddingAndRemovingDuringACall) {
    std::vector<std::string> out;
    Event<> e;
    Subscription late;
    Subscription second;
    Subscription first = e.Subscribe([&] {
        out.push_back("first");
        second.Reset();                                      // not reached yet: skipped
        late = e.Subscribe([&] { out.push_back("late"); });  // runs from the next call on
    });
    second = e.Subscribe([&] { out.push_back("second"); });
    Subscription third = e.Subscribe([&] {
        out.push_back("third");
        first.Reset();  // already ran: this call is unaffected
    });
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"first", "third"}));
    out.clear();
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"third", "late"}));
}

TEST(Event, SubscriptionIsRaiiAndSurvivesTheEvent) {
    int calls = 0;
    Subscription outlives;
    {
        Event<> e;
        {
            Subscription s = e.Subscribe([&] { ++calls; });
            e.Invoke();
        }
        e.Invoke();
        outlives = e.Subscribe([&] { ++calls; });
        Subscription moved = std::move(outlives);
        EXPECT_FALSE(outlives.connected());
        outlives = std::move(moved);
    }
    // Only the call made inside the inner scope counted; by the second Invoke the subscription had
    // been destroyed.
    EXPECT_EQ(calls, 1);
    outlives.Reset();  // the event is gone; nothing to do
}

TEST(Event, InvokeAndClearIsOneShot) {
    int calls = 0;
    Event<> e;
    Subscription keep;
    Subscription s = e.Subscribe([&] {
        ++calls;
        keep = e.Subscribe([&] { calls += 10; });  // added during the call: stays for later
    });
    e.InvokeAndClear();
    EXPECT_EQ(calls, 1);
    // The first handler is gone, so only the one added during the previous call runs: 1 + 10 = 11.
    e.InvokeAndClear();
    EXPECT_EQ(calls, 11);
    EXPECT_TRUE(e.empty());
}

void FreeHandler(int& counter) {
    ++counter;
}

TEST(Event, FreeFunctionsAndReferenceArguments) {
    Event<int&> e;
    int counter = 0;
    e.Add(&FreeHandler);
    e.Add(&FreeHandler);
    e.Invoke(counter);
    e.Remove(&FreeHandler);
    e.Invoke(counter);
    // Two registrations run in the first call and one after the removal. The argument is a
    // reference, so the handlers raise the caller's own counter.
    EXPECT_EQ(counter, 3);
}

}  // namespace
}  // namespace engine
