// Counted references on peers: in every order in which registrations, removals and replacements
// can interleave with the SDK's own list, a peer that the SDK holds keeps a hold and every peer is
// deleted once, after its last reference; give-backs and deletions asked for inside a callback
// wait until its thread's outermost callback has returned, and a call never raises a count from
// zero.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "JNIPeer.h"

using namespace zembrix_jni;

namespace {

struct Peer {
    ClassForJNIData::Data data{nullptr, nullptr, false};
    int deletions = 0;
    std::thread::id deletedOn;
};

void CountDeletion(void* peer) {
    auto* counted = static_cast<Peer*>(peer);
    ++counted->deletions;
    counted->deletedOn = std::this_thread::get_id();
}

void LetGo(Peer& peer) { ReleasePeer(peer.data, &CountDeletion, &peer); }

// One operation of a thread, in the steps between which another thread may run.
struct Operation {
    std::string name;
    std::vector<std::function<void()>> steps;
};

// Every operation below has three steps.
constexpr std::size_t kSteps = 3;

// Runs the `count` operations that `make()` sets up afresh in every interleaving of their steps;
// `check` runs after each.
void EveryInterleaving(std::size_t count, const std::function<std::vector<Operation>()>& make,
                       const std::function<void(const std::string&)>& check) {
    const std::vector<std::size_t> lengths(count, kSteps);
    const std::size_t total = count * kSteps;
    std::vector<std::size_t> order;
    std::function<void(std::vector<std::size_t>&)> walk = [&](std::vector<std::size_t>& done) {
        if (order.size() == total) {
            std::vector<Operation> operations = make();
            std::vector<std::size_t> next(operations.size(), 0);
            std::string trace;
            for (std::size_t which : order) {
                operations[which].steps[next[which]++]();
                trace += operations[which].name + std::to_string(next[which]) + " ";
            }
            check(trace);
            return;
        }
        for (std::size_t which = 0; which < lengths.size(); ++which) {
            if (done[which] == lengths[which]) continue;
            ++done[which];
            order.push_back(which);
            walk(done);
            order.pop_back();
            --done[which];
        }
    };
    std::vector<std::size_t> done(lengths.size(), 0);
    walk(done);
}

// The bridge's registration: hold, the SDK adds, keep.
Operation Add(const void* holder, Peer& peer, std::set<const void*>& sdk) {
    auto hold = std::make_shared<std::unique_ptr<RegistrationHold>>();
    return {"add", {[=, &peer] { *hold = std::make_unique<RegistrationHold>(RegistrationHold::Add(holder, &peer, peer.data)); },
                    [&sdk, &peer] { sdk.insert(&peer); }, [hold] { (*hold)->Keep(), hold->reset(); }}};
}

// The bridge's removal: find the hold, the SDK removes only what is held, give back.
Operation Remove(const void* holder, Peer& peer, std::set<const void*>& sdk) {
    auto unhold = std::make_shared<std::unique_ptr<RemovalHold>>();
    return {"remove", {[=, &peer] { *unhold = std::make_unique<RemovalHold>(holder, &peer); },
                       [unhold, &sdk, &peer] {
                           if ((*unhold)->Held()) sdk.erase(&peer);
                       },
                       [unhold] { (*unhold)->Done(), unhold->reset(); }}};
}

// The bridge's replacement of a slot: hold the new one, the SDK replaces, keep.
Operation Replace(const void* holder, Peer* peer, const void*& slot) {
    auto hold = std::make_shared<std::unique_ptr<RegistrationHold>>();
    return {peer == nullptr ? "empty" : "set",
            {[=] {
                 *hold = std::make_unique<RegistrationHold>(
                     RegistrationHold::Replace(holder, peer, peer != nullptr ? &peer->data : nullptr));
             },
             [peer, &slot] { slot = peer; }, [hold] { (*hold)->Keep(), hold->reset(); }}};
}

TEST(PeerHolds, RegistrationsAndRemovalsInAnyOrderLeaveWhatTheSdkHoldsHeld) {
    const int holderTag = 0;
    const void* holder = &holderTag;
    // Each case: whether the peer was registered before, and the operations that then race.
    const std::vector<std::pair<bool, std::string>> cases = {
        {false, "AR"}, {true, "AR"}, {true, "RR"}, {true, "ARA"}, {true, "RAR"}, {false, "AAR"}, {true, "RRA"},
    };
    for (const auto& entry : cases) {
        const bool registered = entry.first;
        const std::string ops = entry.second;
        std::unique_ptr<Peer> peer;
        std::set<const void*> sdk;
        EveryInterleaving(
            ops.size(),
            [&] {
                sdk.clear();
                peer = std::make_unique<Peer>();
                if (registered) {
                    RegistrationHold hold = RegistrationHold::Add(holder, peer.get(), peer->data);
                    sdk.insert(peer.get());
                    hold.Keep();
                }
                std::vector<Operation> operations;
                for (char op : ops) {
                    operations.push_back(op == 'A' ? Add(holder, *peer, sdk) : Remove(holder, *peer, sdk));
                }
                return operations;
            },
            [&](const std::string& trace) {
                const bool held = sdk.count(peer.get()) != 0;
                LetGo(*peer);
                if (held) {
                    EXPECT_EQ(0, peer->deletions) << ops << ": the SDK holds a freed peer after " << trace;
                }
                { HoldsOfGoneHolder gone(holder); }
                EXPECT_EQ(1, peer->deletions) << ops << " after " << trace;
            });
    }
}

TEST(PeerHolds, ReplacementsInAnyOrderLeaveTheSlotsPeerHeld) {
    const int holderTag = 0;
    const void* holder = &holderTag;
    std::unique_ptr<Peer> a;
    std::unique_ptr<Peer> b;
    const void* slot = nullptr;
    for (const std::string ops : {"ab", "a0", "ab0", "aab", "ba0"}) {
        EveryInterleaving(
            ops.size(),
            [&] {
                a = std::make_unique<Peer>();
                b = std::make_unique<Peer>();
                slot = nullptr;
                std::vector<Operation> operations;
                for (char op : ops) {
                    operations.push_back(Replace(holder, op == 'a' ? a.get() : op == 'b' ? b.get() : nullptr, slot));
                }
                return operations;
            },
            [&](const std::string& trace) {
                LetGo(*a);
                LetGo(*b);
                for (Peer* peer : {a.get(), b.get()}) {
                    if (slot == peer) {
                        EXPECT_EQ(0, peer->deletions) << ops << ": the SDK holds a freed input after " << trace;
                    }
                }
                { HoldsOfGoneHolder gone(holder); }
                EXPECT_EQ(1, a->deletions) << ops << " after " << trace;
                EXPECT_EQ(1, b->deletions) << ops << " after " << trace;
            });
    }
}

// A callback removes an object: the SDK may still run this thread's call into it, but begins no
// other. Its hold goes back when the thread's outermost callback returns, the worker's as well as
// a Java thread's, and the deletion that follows runs on the reaper.
TEST(PeerHolds, AGiveBackInsideACallbackGoesBackWhenTheOutermostCallbackReturns) {
    const int holderTag = 0;
    Peer callee;
    for (bool worker : {false, true}) {
        SCOPED_TRACE(worker ? "worker" : "Java thread");
        Peer removed;
        RegistrationHold hold = RegistrationHold::Add(&holderTag, &removed, removed.data);
        hold.Keep();
        LetGo(removed);
        std::thread::id caller;
        const auto body = [&] {
            caller = std::this_thread::get_id();
            {
                PeerCall outer(callee.data);
                {
                    // A callback nested in another one, as when Java calls the SDK from a callback.
                    PeerCall inner(callee.data);
                    RemovalHold unhold(&holderTag, &removed);
                    ASSERT_TRUE(unhold.Held());
                    unhold.Done();
                }
                ShutDownDeferredDeletions();
                EXPECT_EQ(0, removed.deletions) << "given back below the outermost callback";
            }
            // The thread goes on, out of every callback: a worker waiting for its next image.
            ShutDownDeferredDeletions();
            EXPECT_EQ(1, removed.deletions);
        };
        if (worker) {
            std::thread(body).join();
        } else {
            body();
        }
        EXPECT_NE(caller, removed.deletedOn);
    }
    LetGo(callee);
    EXPECT_EQ(1, callee.deletions);
}

TEST(PeerHolds, ACallThatFindsNoReferenceLeftTakesNoneAndDeletesNothingAgain) {
    Peer peer;
    LetGo(peer);
    ASSERT_EQ(1, peer.deletions);
    // The SDK calls an object it no longer holds, outside and inside a callback.
    for (int depth = 0; depth < 2; ++depth) {
        Peer caller;
        std::unique_ptr<PeerCall> outer;
        if (depth > 0) outer = std::make_unique<PeerCall>(caller.data);
        {
            PeerCall call(peer.data);
            EXPECT_FALSE(call.Held());
        }
        outer.reset();
        ShutDownDeferredDeletions();
        EXPECT_EQ(1, peer.deletions) << "at depth " << depth;
        LetGo(caller);
    }
}

TEST(PeerHolds, TheLastReferenceGoneInsideACallbackIsDeletedByTheReaperAfterTheCall) {
    Peer peer;
    std::thread::id caller = std::this_thread::get_id();
    {
        PeerCall call(peer.data);
        EXPECT_TRUE(InsideCallback());
        // The Java object closes itself from its own callback.
        LetGo(peer);
        EXPECT_EQ(0, peer.deletions);
    }
    EXPECT_FALSE(InsideCallback());
    ShutDownDeferredDeletions();
    EXPECT_EQ(1, peer.deletions);
    EXPECT_NE(caller, peer.deletedOn);
    // Outside every callback the last reference deletes at once.
    Peer plain;
    LetGo(plain);
    EXPECT_EQ(1, plain.deletions);
    EXPECT_EQ(caller, plain.deletedOn);
}

} // namespace
