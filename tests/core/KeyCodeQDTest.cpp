#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/KeyCodeQD.h"

namespace {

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
    for (int i = 0; i < KeyCodeQD::capacity; ++i) ASSERT_TRUE(queue.Push(i, 100 + i));
    EXPECT_FALSE(queue.Push(999, 999));
    EXPECT_EQ(queue.Count(), KeyCodeQD::capacity);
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
            if (queue.Push(i, -i)) accepted.push_back(i);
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
                break;
            }
            (void)queue.LcdBlank();
        }
    });
    producer.join();
    consumer.join();
    EXPECT_EQ(received, accepted);
}

}  // namespace
