// The soft-deleted list: its raw order, live count and live positions against a plain
// vector under random additions at both ends, insertions, removals, moves, swaps,
// rearrangements and deleted marks changed by the entries themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include "model/LiveList.h"
#include "model/SceneObject.h"

namespace pelio {
namespace {

// Drives a live list and a vector of raw pointers through the same edits and compares them in
// ExpectSame, once for each kind of live look-up. The list owns the items and the vector only
// holds their addresses, so an edit must reach both before the next comparison. Deleted marks are
// not mirrored: they are read from the items, which leaves the list's own count and live positions
// as the things under test. The last test reads one list from several threads.
class Item : public CSceneObject {
 public:
  Item() : CSceneObject(nullptr, ObjectType::KeyFrame) {}
};

// A failed ASSERT returns from this function only, so the caller runs on. Live positions count the
// entries not marked deleted: with A, deleted B and C in the raw list, C has live position 1.
template <class List>
void ExpectSame(const List& list, const std::vector<Item*>& reference) {
  ASSERT_EQ(list.RawCount(), static_cast<int>(reference.size()));
  std::vector<Item*> live;
  for (size_t i = 0; i < reference.size(); ++i) {
    ASSERT_EQ(list.RawAt(static_cast<int>(i)), reference[i]) << "raw " << i;
    if (!reference[i]->IsDeleted()) live.push_back(reference[i]);
  }
  ASSERT_EQ(list.LiveCount(), static_cast<int>(live.size()));
  for (size_t i = 0; i < live.size(); ++i) {
    ASSERT_EQ(list.LiveAt(static_cast<int>(i)), live[i]) << "live " << i;
    ASSERT_EQ(list.LiveIndexOf(live[i]), static_cast<int>(i));
  }
  EXPECT_EQ(list.LiveAt(static_cast<int>(live.size())), nullptr);
  EXPECT_EQ(list.LiveAt(-1), nullptr);
  for (Item* item : reference) {
    if (item->IsDeleted()) {
      EXPECT_EQ(list.LiveIndexOf(item), -1);
    }
  }
  std::vector<Item*> walked;
  for (const auto& entry : list) walked.push_back(entry.get());
  EXPECT_EQ(walked, reference);
}

template <class List>
void RandomEdits(unsigned seed) {
  std::mt19937 rng(seed);
  List list;
  std::vector<Item*> reference;
  Item snapshot;  // outside the list, like a history snapshot
  // n is a divisor and must be above 0, hence the checks for an empty list and the n + 1 for
  // insert positions.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int step = 0; step < 600; ++step) {
    const int n = static_cast<int>(reference.size());
    switch (pick(10)) {
      case 0:
      case 1:
        reference.insert(reference.begin(), list.PushFront(std::make_unique<Item>()));
        break;
      case 2:
        reference.push_back(list.PushBack(std::make_unique<Item>()));
        break;
      case 3: {
        const int at = pick(n + 1);
        reference.insert(reference.begin() + at, list.Insert(at, std::make_unique<Item>()));
        break;
      }
      case 4:
        if (n > 0) {
          const int at = pick(n);
          list.Erase(at);
          reference.erase(reference.begin() + at);
        }
        break;
      case 5:
        if (n > 0) {
          // Marked by the entry, by copying a snapshot into it and by a reset.
          Item* item = reference[static_cast<size_t>(pick(n))];
          switch (pick(3)) {
            case 0:
              item->SetDeletedFlag(!item->IsDeleted());
              break;
            case 1:
              snapshot.SetDeletedFlag(!item->IsDeleted());
              item->CopyCommonFrom(snapshot);
              break;
            default:
              item->Reset();
              break;
          }
        }
        break;
      case 6:
        if (n > 0) {
          const int from = pick(n);
          const int to = pick(n);
          Item* item = reference[static_cast<size_t>(from)];
          // The target is the index after the item has been taken out: moving B in A B C D to 3
          // gives A C D B. The return value is the old index.
          ASSERT_EQ(list.MoveToRawIndex(item, to), from);
          reference.erase(reference.begin() + from);
          reference.insert(reference.begin() + to, item);
        }
        break;
      case 7:
        if (n > 0) {
          const int a = pick(n);
          const int b = pick(n);
          list.SwapRaw(a, b);
          std::swap(reference[static_cast<size_t>(a)], reference[static_cast<size_t>(b)]);
        }
        break;
      case 8: {
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), rng);
        // order names the old raw index for each new position: {2, 0, 1} turns A B C into C A B.
        ASSERT_TRUE(list.Arrange(order));
        std::vector<Item*> arranged;
        for (int i : order) arranged.push_back(reference[static_cast<size_t>(i)]);
        reference = arranged;
        break;
      }
      default:
        // Only a draw of 9 comes here, so a clear happens about once in 400 steps and the list has
        // time to grow.
        if (pick(40) == 0) {
          list.Clear();
          reference.clear();
        }
        break;
    }
    // A change to the snapshot alone never reaches the list.
    snapshot.SetDeletedFlag(!snapshot.IsDeleted());
    // Comparing at every seventh step lets changes pile up between look-ups, so one look-up has to
    // catch up with several of them.
    if (step % 7 == 0) ExpectSame(list, reference);
  }
  ExpectSame(list, reference);
}

TEST(LiveListTest, IndexedListMatchesAPlainVectorUnderRandomEdits) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    RandomEdits<CLiveList<Item, LiveLookup::kIndexed>>(seed);
  }
}

TEST(LiveListTest, ScannedListMatchesAPlainVectorUnderRandomEdits) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    RandomEdits<CLiveList<Item, LiveLookup::kScanned>>(seed);
  }
}

// The refused orders are too short, repeat an index, go past the end, go below 0 or are too long.
// The list has to keep its order after each.
TEST(LiveListTest, ArrangeRefusesAnythingButAPermutation) {
  CLiveList<Item> list;
  std::vector<Item*> reference;
  for (int i = 0; i < 3; ++i) reference.push_back(list.PushBack(std::make_unique<Item>()));
  const std::vector<std::vector<int>> refused = {{0, 1}, {0, 1, 1}, {0, 1, 3}, {-1, 0, 1}, {0, 1, 2, 0}};
  for (const auto& order : refused) {
    EXPECT_FALSE(list.Arrange(order));
    ExpectSame(list, reference);
  }
}

// Every third item is marked in order of addition; the reversal then matches the list, where the
// item pushed last comes first.
TEST(LiveListTest, ManyAdditionsAtTheFrontKeepTheirOrder) {
  CLiveList<Item> list;
  std::vector<Item*> added;
  for (int i = 0; i < 5000; ++i) added.push_back(list.PushFront(std::make_unique<Item>()));
  for (size_t i = 0; i < added.size(); i += 3) added[i]->SetDeletedFlag(true);
  std::reverse(added.begin(), added.end());
  ExpectSame(list, added);
}

// The editor paints from the lists while a worker saves or generates from them, and
// generation reads them from two threads: the first look-ups after a change, made at
// once on several threads, all see the same live entries.
TEST(LiveListTest, ReadersOnSeveralThreadsAfterAChangeSeeTheSameEntries) {
  CLiveList<Item> list;
  std::vector<Item*> all;
  for (int i = 0; i < 4000; ++i) all.push_back(list.PushBack(std::make_unique<Item>()));
  for (int round = 0; round < 20; ++round) {
    // Each round toggles another third, so the live set shrinks over three rounds and grows back
    // over the next three.
    for (size_t i = static_cast<size_t>(round % 3); i < all.size(); i += 3)
      all[i]->SetDeletedFlag(!all[i]->IsDeleted());
    std::vector<Item*> live;
    for (Item* item : all)
      if (!item->IsDeleted()) live.push_back(item);
    // Each thread counts in its own element, so the counters need no lock, and they are read after
    // the joins.
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
      // t is captured by value because the loop changes it while the threads run.
      readers.emplace_back([&, t] {
        for (size_t i = 0; i < live.size(); ++i)
          if (list.LiveAt(static_cast<int>(i)) != live[i]) ++wrong[static_cast<size_t>(t)];
      });
    }
    for (std::thread& reader : readers) reader.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(wrong[static_cast<size_t>(t)], 0) << "round " << round << ", thread " << t;
  }
}

}  // namespace
}  // namespace pelio
