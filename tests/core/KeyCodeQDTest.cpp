/*
 * Exercises a bounded queue of key code pairs, first from one thread and then across two. The
 * single-threaded tests read results back through one pop helper and check order, the empty and
 * full limits, clearing, selective removal and a display-blank flag kept beside the pairs. The
 * last two tests share a queue between threads: one wakes a blocked wait by a push or a
 * cancellation, the other runs a producer against a consumer and compares their logs after both
 * have been joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/KeyCodeQD.h"

namespace {

// Starts from -7, a value no test pushes, so a Pop that left its outputs alone would show up as
// {-7, -7} instead of the expected zero pair.
KeyCodePair PopPair(KeyCodeQD& queue, bool* taken = nullptr) {
    KeyCodePair pair{-7, -7};
    const bool ok = queue.Pop(pair.code1, pair.code2);
    if (taken != nullptr) *taken = ok;
    return pair;
}

TEST(KeyCodeQD, PairsComeOutInPushOrder) {
    KeyCodeQD queue;
    const std::vector<KeyCodePair> pushed{{1, 2}, {0x80, 0x01}, {-1, -1}, {0x10, 0x10}};
    for (const auto& p : pushed) EXPECT_TRUE(queue.Push(p.code1, p.code2));
    EXPECT_EQ(queue.Count(), 4);
    for (const auto& p : pushed) EXPECT_EQ(PopPair(queue), p);
    EXPECT_EQ(queue.Count(), 0);
}

TEST(KeyCodeQD, EmptyPopGivesFalseAndZeroPair) {
    KeyCodeQD queue;
    bool taken = true;
    EXPECT_EQ(PopPair(queue, &taken), (KeyCodePair{0, 0}));
    EXPECT_FALSE(taken);
    // Popping the only pair leaves the queue empty again.
    queue.Push(5, 6);
    EXPECT_EQ(PopPair(queue, &taken), (KeyCodePair{5, 6}));
    EXPECT_TRUE(taken);
    EXPECT_EQ(PopPair(queue, &taken), (KeyCodePair{0, 0}));
    EXPECT_FALSE(taken);
}

TEST(KeyCodeQD, FullQueueDropsThe33rdPairAndKeepsItsContent) {
    KeyCodeQD queue;
    // The two codes of a pair differ by 100, so swapped or mixed-up codes fail the check below.
    // ASSERT stops here because the later checks mean nothing unless the queue is full.
    for (int i = 0; i < KeyCodeQD::capacity; ++i) ASSERT_TRUE(queue.Push(i, 100 + i));
    EXPECT_FALSE(queue.Push(999, 999));
    EXPECT_EQ(queue.Count(), KeyCodeQD::capacity);
    // Reading everything back shows that the refused 999 pair overwrote neither the oldest nor the
    // newest entry.
    for (int i = 0; i < KeyCodeQD::capacity; ++i) EXPECT_EQ(PopPair(queue), (KeyCodePair{i, 100 + i}));
    bool taken = true;
    PopPair(queue, &taken);
    EXPECT_FALSE(taken);
}

TEST(KeyCodeQD, ClearedQueueRefillsFromTheFront) {
    KeyCodeQD queue;
    queue.Push(1, 1);
    queue.Push(2, 2);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    queue.Push(3, 3);
    EXPECT_EQ(PopPair(queue), (KeyCodePair{3, 3}));
}

TEST(KeyCodeQD, LcdBlankStartsClearAndFollowsItsSetter) {
    KeyCodeQD queue;
    EXPECT_FALSE(queue.LcdBlank());
    queue.SetLcdBlank(true);
    EXPECT_TRUE(queue.LcdBlank());
    queue.SetLcdBlank(false);
    EXPECT_FALSE(queue.LcdBlank());
}

TEST(KeyCodeQD, TakeFirstTakesOnlyAMatchingPairAndKeepsTheOrder) {
    // Matches on the first code alone. With {1,1}, {9,2}, {3,3}, {9,4} queued, two pairs match but
    // only {9,2} may go; {9,4} stays in its place.
    const auto isNine = [](int32_t c1, int32_t) { return c1 == 9; };
    const struct {
        const char* what;
        std::vector<KeyCodePair> queued;
        bool taken;
        std::vector<KeyCodePair> left;
    } cases[] = {
        {"empty queue", {}, false, {}},
        {"no match", {{1, 1}, {2, 2}}, false, {{1, 1}, {2, 2}}},
        {"match at the front", {{9, 1}, {2, 2}}, true, {{2, 2}}},
        {"match between others", {{1, 1}, {9, 2}, {3, 3}, {9, 4}}, true, {{1, 1}, {3, 3}, {9, 4}}},
        {"match at the back", {{1, 1}, {9, 3}}, true, {{1, 1}}},
    };
    for (const auto& c : cases) {
        KeyCodeQD queue;
        for (const auto& p : c.queued) queue.Push(p.code1, p.code2);
        KeyCodePair got{-7, -7};
        EXPECT_EQ(queue.TakeFirst(isNine, got.code1, got.code2), c.taken) << c.what;
        // A miss must overwrite the -7 start values with zeros, as an empty Pop does.
        EXPECT_EQ(got.code1, c.taken ? 9 : 0) << c.what;
        if (!c.taken) {
            EXPECT_EQ(got.code2, 0) << c.what;
        }
        std::vector<KeyCodePair> left;
        // Drains the queue until PopPair clears more; the zero pair of that last, failed pop is
        // not recorded.
        for (bool more = true; more;) {
            const KeyCodePair p = PopPair(queue, &more);
            if (more) left.push_back(p);
        }
        EXPECT_EQ(left, c.left) << c.what;
    }
}

// The key wait blocks on the queue: a push from another thread wakes it with the key, a
// cancellation made known by WakeWaiters ends it without one, and an empty queue waits until the
// deadline. The deadlines are hang guards far beyond what any of them needs.
TEST(KeyCodeQD, WaitForKeyWakesOnAPushOrACancellation) {
    using namespace std::chrono_literals;
    // A function rather than a value, so that each wait gets its full 60 seconds from its own
    // start.
    const auto far = [] { return std::chrono::steady_clock::now() + 60s; };
    {
        KeyCodeQD queue;
        std::thread pusher([&] { queue.Push(4, 5); });
        // The push may land before or during the wait, and both must give true. The wait does not
        // take the key, so PopPair still finds it.
        EXPECT_TRUE(queue.WaitForKey(far(), [] { return false; }));
        pusher.join();
        EXPECT_EQ(PopPair(queue), (KeyCodePair{4, 5}));
    }
    {
        KeyCodeQD queue;
        std::atomic<bool> cancelled{false};
        std::thread canceller([&] {
            // The flag must be set before the wake-up: a waiter woken first could still read false
            // and go back to sleep until the deadline.
            cancelled = true;
            queue.WakeWaiters();
        });
        EXPECT_FALSE(queue.WaitForKey(far(), [&] { return cancelled.load(); }));
        canceller.join();
    }
    {
        KeyCodeQD queue;
        queue.Push(1, 1);
        EXPECT_TRUE(queue.WaitForKey(std::chrono::steady_clock::now(), [] { return true; }))
            << "a queued key is reported even when the wait is cancelled";
        queue.Clear();
        EXPECT_FALSE(queue.WaitForKey(std::chrono::steady_clock::now() + 5ms, [] { return false; }));
    }
}

// One producer and one consumer, as the window and simulator threads use it: every pair the
// producer managed to queue arrives once, in order (ThreadSanitizer checks the locking).
TEST(KeyCodeQD, ProducerAndConsumerThreadsLoseNothingQueued) {
    KeyCodeQD queue;
    constexpr int kPairs = 20000;
    std::vector<int> accepted;
    std::vector<int> received;
    std::atomic<bool> producerDone{false};
    std::thread producer([&] {
        for (int i = 1; i <= kPairs; ++i) {
            // A full queue refuses the pair, so only the pairs that got in are logged for the
            // comparison.
            if (queue.Push(i, -i)) accepted.push_back(i);
            // Flips the flag every 64 pairs (false at 64, true at 128) while the consumer reads
            // it, so that both threads touch it at once.
            if (i % 64 == 0) queue.SetLcdBlank(i % 128 == 0);
        }
        producerDone = true;
    });
    std::thread consumer([&] {
        for (;;) {
            int32_t c1, c2;
            if (queue.Pop(c1, c2)) {
                ASSERT_EQ(c2, -c1);
                received.push_back(c1);
            } else if (producerDone && queue.Count() == 0) {
                // The failed Pop alone proves nothing, since a pair may arrive right after it.
                // Once producerDone reads true no more pushes follow, so a count of zero read
                // after it is final.
                break;
            }
            (void)queue.LcdBlank();
        }
    });
    // Each log is written by one thread without a lock; they may be compared only after both
    // joins.
    producer.join();
    consumer.join();
    EXPECT_EQ(received, accepted);
}

}  // namespace
