#include "engine/physics/detail/BroadPhase.h"
#include "engine/physics/detail/OrientedBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

using namespace Engine::Detail;

namespace {

using Pairs = std::vector<std::pair<int, int>>;

Pairs Sorted(Pairs pairs) {
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Every pair of overlapping bounds, found by trying them all, in order.
Pairs AllOverlaps(const std::vector<Bounds2D>& bounds) {
    Pairs pairs;
    for (int i = 0; i < static_cast<int>(bounds.size()); ++i) {
        for (int j = i + 1; j < static_cast<int>(bounds.size()); ++j) {
            if (bounds[static_cast<std::size_t>(i)].Overlaps(bounds[static_cast<std::size_t>(j)])) {
                pairs.emplace_back(i, j);
            }
        }
    }
    return pairs;
}

// Of `pairs`, those whose filters meet: one of the two a trigger, and the
// layers meeting.
Pairs Meeting(const Pairs& pairs, const std::vector<SweepBroadPhase::Filter>& filters) {
    Pairs meeting;
    for (const auto& [i, j] : pairs) {
        const auto& a = filters[static_cast<std::size_t>(i)];
        const auto& b = filters[static_cast<std::size_t>(j)];
        if ((a.trigger || b.trigger) && (a.meets & b.layerBit) != 0) {
            meeting.emplace_back(i, j);
        }
    }
    return meeting;
}

// A box of a kept sweep as a test keeps it: placed or not, its bounds and filter.
struct SweptBox {
    bool placed = false;
    Bounds2D bounds;
    SweepBroadPhase::Filter filter;
    int layer = 0;
};

// Every pair of placed boxes that overlap and meet, found by trying them all, in order.
Pairs MeetingOverlaps(const std::vector<SweptBox>& boxes) {
    Pairs exact;
    std::vector<SweepBroadPhase::Filter> filters;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        filters.push_back(boxes[static_cast<std::size_t>(i)].filter);
        for (int j = i + 1; j < static_cast<int>(boxes.size()); ++j) {
            const SweptBox& a = boxes[static_cast<std::size_t>(i)];
            const SweptBox& b = boxes[static_cast<std::size_t>(j)];
            if (a.placed && b.placed && a.bounds.Overlaps(b.bounds)) {
                exact.emplace_back(i, j);
            }
        }
    }
    return Meeting(exact, filters);
}

// The sweep finds exactly the pairs whose bounds overlap, touching ones
// included, over boxes that move between steps, a few or all of them, and
// whose number changes (the order kept from the step before is only a start).
TEST(BroadPhase, TheSweepFindsEveryOverlapOfMovingBoxes) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0.0f, 400.0f);
    std::uniform_real_distribution<float> extent(1.0f, 30.0f);
    std::uniform_real_distribution<float> nudge(-3.0f, 3.0f);
    std::vector<Bounds2D> bounds;
    SweepBroadPhase sweep;
    const std::size_t counts[] = {120, 120, 120, 90, 90, 121, 121};
    for (int step = 0; step < 7; ++step) {
        const bool fewMove = step == 1 || step == 4;
        bounds.resize(counts[step]);
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            if (fewMove) {
                const float dx = i % 7 == 0 ? nudge(random) : 0.0f;
                bounds[i] = {{bounds[i].min.x + dx, bounds[i].min.y}, {bounds[i].max.x + dx, bounds[i].max.y}};
                continue;
            }
            const Engine::Vector2 min{place(random), place(random) * 0.25f};
            bounds[i] = {min, {min.x + extent(random), min.y + extent(random)}};
        }
        bounds[1] = {{bounds[0].max.x, bounds[0].min.y}, {bounds[0].max.x + 5, bounds[0].max.y}}; // touching
        const Pairs exact = AllOverlaps(bounds);
        ASSERT_FALSE(exact.empty());
        Pairs fromSweep;
        sweep.Pairs(bounds, fromSweep);
        EXPECT_EQ(Sorted(fromSweep), exact) << "step " << step;

        // With filters: three layers, where 0 and 1 meet each other only and
        // 2 meets everything, every third box not a trigger.
        const std::uint32_t meets[3] = {0b110, 0b101, 0b111};
        std::vector<SweepBroadPhase::Filter> filters(bounds.size());
        for (std::size_t i = 0; i < filters.size(); ++i) {
            filters[i] = {1u << (i % 3), meets[i % 3], (i / 3) % 3 != 0};
        }
        const Pairs exactMeeting = Meeting(exact, filters);
        ASSERT_FALSE(exactMeeting.empty());
        ASSERT_LT(exactMeeting.size(), exact.size());
        Pairs filtered;
        sweep.Pairs(bounds, filters, filtered);
        EXPECT_EQ(Sorted(filtered), exactMeeting) << "step " << step;
    }
}

// The filtered sweep against every pair, over crowds where the boxes of a
// layer that meets only some others (or none, or only triggers) are passed
// over: random symmetric layer matrices, some layers meeting themselves,
// some nothing, triggers mixed in, layers numbered up to 31.
TEST(BroadPhase, TheFilteredSweepFindsThePairsThatMeetInAnyLayerMatrix) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(0.0f, 300.0f);
    std::uniform_real_distribution<float> extent(0.0f, 40.0f);
    std::uniform_int_distribution<int> coin(0, 3);
    SweepBroadPhase sweep;
    for (int round = 0; round < 40; ++round) {
        const int layerCount = 1 + round % 5;
        int layers[5];
        for (int l = 0; l < layerCount; ++l) {
            layers[l] = (7 * l + round) % 32;
        }
        std::uint32_t meets[32] = {};
        for (int l = 0; l < layerCount; ++l) {
            for (int m = l; m < layerCount; ++m) {
                if (coin(random) != 0) {
                    meets[layers[l]] |= 1u << layers[m];
                    meets[layers[m]] |= 1u << layers[l];
                }
            }
        }
        std::vector<Bounds2D> bounds(static_cast<std::size_t>(20 + 9 * (round % 7)));
        std::vector<SweepBroadPhase::Filter> filters(bounds.size());
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            // Most boxes crowd one layer, as the enemies of a lane do.
            const int layer = layers[coin(random) == 0 ? static_cast<std::size_t>(i) % layerCount : 0];
            const Engine::Vector2 min{place(random), place(random) * 0.1f};
            bounds[i] = {min, {min.x + extent(random), min.y + extent(random)}};
            filters[i] = {1u << layer, meets[layer], coin(random) != 0 || round % 3 == 0};
        }
        const Pairs exact = Meeting(AllOverlaps(bounds), filters);
        Pairs filtered;
        sweep.Pairs(bounds, filters, filtered);
        EXPECT_EQ(Sorted(filtered), exact) << "round " << round;
    }
}

// The order carried over from the last call through each box's last index
// gives the pairs of a sweep that starts afresh, in the same order: over
// boxes that come and go and change places in the list, that move a little
// or all over the field, with hints that name nothing, the same box twice or
// a place past the last list.
TEST(BroadPhase, TheOrderCarriedOverByLastIndexGivesTheFreshSweepsPairs) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(0.0f, 500.0f);
    std::uniform_real_distribution<float> extent(1.0f, 40.0f);
    std::uniform_real_distribution<float> nudge(-4.0f, 4.0f);
    std::uniform_int_distribution<int> die(0, 5);
    struct Box {
        int name;
        Bounds2D bounds;
        SweepBroadPhase::Filter filter;
    };
    const auto make = [&](int name) {
        const Engine::Vector2 min{place(random), place(random) * 0.1f};
        const std::uint32_t layer = name % 2 == 0 ? 1u : 2u; // two sides that meet each other only
        return Box{name, {min, {min.x + extent(random), min.y + extent(random)}}, {layer, 3u ^ layer, true}};
    };
    std::vector<Box> boxes;
    int named = 0;
    for (; named < 60; ++named) {
        boxes.push_back(make(named));
    }
    std::vector<int> lastIndex; // by name, in the last call (-1: not in it)
    SweepBroadPhase carried;
    for (int step = 0; step < 24; ++step) {
        const bool scatter = step % 8 == 5;
        for (Box& box : boxes) {
            const float dx = scatter ? place(random) - box.bounds.min.x : nudge(random);
            box.bounds = {{box.bounds.min.x + dx, box.bounds.min.y}, {box.bounds.max.x + dx, box.bounds.max.y}};
        }
        if (step % 3 == 1) { // some go, some come, and the list is shuffled
            std::erase_if(boxes, [&](const Box&) { return die(random) == 0; });
            for (int added = die(random); added > 0; --added) {
                boxes.push_back(make(named++));
            }
            std::shuffle(boxes.begin(), boxes.end(), random);
        } else if (step % 3 == 2 && boxes.size() > 2) {
            std::swap(boxes.front(), boxes.back());
        }
        std::vector<Bounds2D> bounds;
        std::vector<SweepBroadPhase::Filter> filters;
        std::vector<int> previous;
        for (const Box& box : boxes) {
            bounds.push_back(box.bounds);
            filters.push_back(box.filter);
            const auto name = static_cast<std::size_t>(box.name);
            previous.push_back(name < lastIndex.size() ? lastIndex[name] : -1);
        }
        if (step % 4 == 3 && previous.size() > 3) {
            previous[0] = previous[1]; // the same box twice
            previous[2] = 1000;        // past the last list
            previous[3] = -1;          // nothing
        }
        lastIndex.assign(static_cast<std::size_t>(named), -1);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            lastIndex[static_cast<std::size_t>(boxes[i].name)] = static_cast<int>(i);
        }
        Pairs fresh;
        SweepBroadPhase().Pairs(bounds, filters, fresh);
        ASSERT_FALSE(fresh.empty()) << "step " << step;
        Pairs fromCarried;
        carried.Pairs(bounds, filters, previous, fromCarried);
        EXPECT_EQ(fromCarried, fresh) << "step " << step;
    }
}

// The kept sweep against every pair, over owners that come and go (the last
// one taking the number of one that went, as a world's colliders do), boxes
// that move a little, jump across the field, hide and come back, and filters
// that change: layers of a random symmetric matrix that changes too, some
// meeting themselves, some nothing, triggers mixed in.
TEST(BroadPhase, TheKeptSweepFindsThePairsThatMeetAsBoxesComeMoveAndGo) {
    std::mt19937 random(13);
    std::uniform_real_distribution<float> place(0.0f, 400.0f);
    std::uniform_real_distribution<float> extent(0.0f, 40.0f);
    std::uniform_real_distribution<float> nudge(-4.0f, 4.0f);
    std::uniform_int_distribution<int> die(0, 9);
    const int layers[4] = {0, 13, 14, 31};
    std::uint32_t matrix[32] = {};
    const auto drawMatrix = [&] {
        std::fill(std::begin(matrix), std::end(matrix), 0u);
        for (int l = 0; l < 4; ++l) {
            for (int m = l; m < 4; ++m) {
                if (die(random) < 6) {
                    matrix[layers[l]] |= 1u << layers[m];
                    matrix[layers[m]] |= 1u << layers[l];
                }
            }
        }
    };
    struct Box {
        bool placed = false;
        Bounds2D bounds;
        SweepBroadPhase::Filter filter;
        int layer = 0;
    };
    std::vector<Box> boxes; // by owner
    KeptSweep sweep;
    const auto filter = [&](std::uint32_t owner) {
        Box& box = boxes[owner];
        box.filter = {1u << box.layer, matrix[box.layer], box.filter.trigger};
        sweep.SetFilter(owner, box.layer, box.filter.trigger, matrix[box.layer]);
    };
    const auto add = [&] {
        boxes.push_back(Box{});
        boxes.back().layer = layers[die(random) % 4];
        boxes.back().filter.trigger = die(random) < 7;
        sweep.Add();
        filter(static_cast<std::uint32_t>(boxes.size() - 1));
    };
    const auto scatter = [&](Box& box) {
        const Engine::Vector2 min{place(random), place(random) * 0.1f};
        box.bounds = {min, {min.x + extent(random), min.y + extent(random)}};
    };
    drawMatrix();
    for (int i = 0; i < 70; ++i) {
        add();
    }
    for (int step = 0; step < 40; ++step) {
        if (step % 10 == 9) { // a new layer matrix: every filter is set again
            drawMatrix();
            for (std::uint32_t owner = 0; owner < boxes.size(); ++owner) {
                filter(owner);
            }
        }
        for (std::uint32_t owner = 0; owner < boxes.size(); ++owner) {
            Box& box = boxes[owner];
            const int roll = die(random);
            if (roll == 0 && step % 5 != 4) {
                box.placed = false;
                sweep.Hide(owner);
                continue;
            }
            if (roll == 1) {
                box.layer = layers[die(random) % 4];
                box.filter.trigger = !box.filter.trigger;
                filter(owner);
            }
            if (!box.placed || roll == 2 || step % 8 == 5) {
                scatter(box);
            } else {
                const float dx = nudge(random);
                box.bounds = {{box.bounds.min.x + dx, box.bounds.min.y}, {box.bounds.max.x + dx, box.bounds.max.y}};
            }
            box.placed = true;
            sweep.Place(owner, box.bounds);
        }
        if (step % 3 == 1) { // some go (the last owner takes the number), some come
            for (std::uint32_t owner = 0; owner < boxes.size();) {
                if (die(random) != 0) {
                    ++owner;
                    continue;
                }
                sweep.Remove(owner);
                boxes[owner] = boxes.back();
                boxes.pop_back();
            }
            for (int added = die(random); added > 0; --added) {
                add();
            }
        }
        ASSERT_EQ(sweep.Count(), boxes.size());
        Pairs exact;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            for (int j = i + 1; j < static_cast<int>(boxes.size()); ++j) {
                const Box& a = boxes[static_cast<std::size_t>(i)];
                const Box& b = boxes[static_cast<std::size_t>(j)];
                if (a.placed && b.placed && a.bounds.Overlaps(b.bounds)) {
                    exact.emplace_back(i, j);
                }
            }
        }
        std::vector<SweepBroadPhase::Filter> filters;
        for (const Box& box : boxes) {
            filters.push_back(box.filter);
        }
        exact = Meeting(exact, filters);
        ASSERT_FALSE(exact.empty()) << "step " << step;
        Pairs fromSweep;
        sweep.Pairs(fromSweep);
        EXPECT_EQ(Sorted(fromSweep), exact) << "step " << step;
    }
}

// The same on a coarse grid, where boxes of one group and of groups that meet
// share left edges, touch at edges and corners, are flat or points, and one
// long box reaches past many short ones; boxes change group, hide and come
// back between steps.
TEST(BroadPhase, TheKeptSweepFindsPairsOfBoxesThatShareEdges) {
    std::mt19937 random(29);
    std::uniform_int_distribution<int> grid(0, 12);
    std::uniform_int_distribution<int> size(0, 3);
    std::uniform_int_distribution<int> die(0, 9);
    // Layer 1 meets itself and 2, layer 2 meets 1 and 3, layer 3 meets nothing
    // else; layer 0 meets everything but 3.
    const std::uint32_t matrix[4] = {0x7u, 0x7u, 0xbu, 0x4u};
    using Box = SweptBox;
    std::vector<Box> boxes(40);
    KeptSweep sweep;
    const auto filter = [&](std::uint32_t owner) {
        Box& box = boxes[owner];
        box.filter = {1u << box.layer, matrix[box.layer], box.filter.trigger};
        sweep.SetFilter(owner, box.layer, box.filter.trigger, matrix[box.layer]);
    };
    for (std::uint32_t owner = 0; owner < boxes.size(); ++owner) {
        sweep.Add();
        boxes[owner].layer = die(random) % 4;
        boxes[owner].filter.trigger = die(random) < 8;
        filter(owner);
    }
    for (int step = 0; step < 60; ++step) {
        for (std::uint32_t owner = 0; owner < boxes.size(); ++owner) {
            Box& box = boxes[owner];
            const int roll = die(random);
            if (roll == 0) {
                box.placed = false;
                sweep.Hide(owner);
                continue;
            }
            if (roll == 1) {
                box.layer = die(random) % 4;
                box.filter.trigger = die(random) < 8;
                filter(owner);
            }
            const Engine::Vector2 min{static_cast<float>(grid(random)), static_cast<float>(grid(random) / 3)};
            const float wide = owner == 0 ? 10.0f : static_cast<float>(size(random));
            box.bounds = {min, {min.x + wide, min.y + static_cast<float>(size(random) / 2)}};
            box.placed = true;
            sweep.Place(owner, box.bounds);
        }
        const Pairs exact = MeetingOverlaps(boxes);
        ASSERT_FALSE(exact.empty()) << "step " << step;
        Pairs fromSweep;
        sweep.Pairs(fromSweep);
        EXPECT_EQ(Sorted(fromSweep), exact) << "step " << step;
    }
}

// Boxes stepping along a grid, a unit at a time, so that from one step to the
// next their edges come to lie on and pass each other's edges, and the pairs
// start and end as edges pass: the pairs are those of every overlapping pair
// after each step, also when a box now and then jumps far, hides and comes
// back, or changes filter, and when one goes.
TEST(BroadPhase, TheKeptSweepFollowsEdgesStepByStepOntoAndPastEachOther) {
    std::mt19937 random(41);
    std::uniform_int_distribution<int> die(0, 19);
    std::uniform_int_distribution<int> grid(0, 40);
    // Layer 0 meets 1, 1 meets 0 and 2, 2 meets 1 and itself.
    const std::uint32_t matrix[3] = {0b010u, 0b101u, 0b110u};
    using Box = SweptBox;
    std::vector<Box> boxes(36);
    KeptSweep sweep;
    const auto filter = [&](std::uint32_t owner) {
        Box& box = boxes[owner];
        box.filter = {1u << box.layer, matrix[box.layer], box.filter.trigger};
        sweep.SetFilter(owner, box.layer, box.filter.trigger, matrix[box.layer]);
    };
    const auto scatter = [&](Box& box) {
        const Engine::Vector2 min{static_cast<float>(grid(random)), static_cast<float>(grid(random) % 3)};
        box.bounds = {min, {min.x + static_cast<float>(die(random) % 4), min.y + static_cast<float>(die(random) % 2)}};
    };
    for (std::uint32_t owner = 0; owner < boxes.size(); ++owner) {
        sweep.Add();
        boxes[owner].layer = die(random) % 3;
        boxes[owner].filter.trigger = die(random) < 12;
        filter(owner);
    }
    std::size_t overlapping = 0;
    for (int step = 0; step < 200; ++step) {
        for (std::uint32_t owner = 0; owner < boxes.size(); ++owner) {
            Box& box = boxes[owner];
            const int roll = die(random);
            if (roll == 0) {
                box.placed = false;
                sweep.Hide(owner);
                continue;
            }
            if (roll == 1) {
                box.layer = die(random) % 3;
                filter(owner);
            }
            if (!box.placed || roll == 2) {
                scatter(box); // far, past many edges
            } else if (roll < 12) {
                const float dx = static_cast<float>(roll % 3) - 1.0f;
                const float dy = roll == 11 ? (box.bounds.min.y > 0.0f ? -1.0f : 1.0f) : 0.0f;
                box.bounds = {{box.bounds.min.x + dx, box.bounds.min.y + dy},
                              {box.bounds.max.x + dx, box.bounds.max.y + dy}};
            } else {
                continue; // left where it was
            }
            box.placed = true;
            sweep.Place(owner, box.bounds);
        }
        if (step % 50 == 49) { // one goes, the last one taking its number, and one comes
            const auto owner = static_cast<std::uint32_t>(die(random) % boxes.size());
            sweep.Remove(owner);
            boxes[owner] = boxes.back();
            boxes.pop_back();
            boxes.emplace_back();
            sweep.Add();
            filter(static_cast<std::uint32_t>(boxes.size() - 1));
        }
        const Pairs exact = MeetingOverlaps(boxes);
        overlapping += exact.size();
        Pairs fromSweep;
        sweep.Pairs(fromSweep);
        ASSERT_EQ(Sorted(fromSweep), exact) << "step " << step;
    }
    EXPECT_GT(overlapping, 200u); // the pairs were there to find
}

// A box that comes into view, or jumps, past many edges lands where a pass
// of one edge at a time puts it, among edges of its own values: a point
// between two boxes that touch meets both, and so do the boxes at either end
// of the row when it lands on their edges.
TEST(BroadPhase, TheKeptSweepPlacesAnEdgeThatPassesManyAmongItsEqualEdges) {
    std::vector<SweptBox> boxes(21);
    KeptSweep sweep;
    const std::uint32_t meets[2] = {0b10u, 0b01u}; // layers 0 and 1 meet, neither itself
    for (std::uint32_t owner = 0; owner < boxes.size(); ++owner) {
        SweptBox& box = boxes[owner];
        box.layer = owner == 20 ? 1 : 0;
        box.filter = {1u << box.layer, meets[box.layer], true};
        sweep.Add();
        sweep.SetFilter(owner, box.layer, true, meets[box.layer]);
        if (owner < 20) { // a row of boxes, each touching the next
            const float left = 2.0f * static_cast<float>(owner);
            box.bounds = {{left, 0}, {left + 2, 1}};
            box.placed = true;
            sweep.Place(owner, box.bounds);
        }
    }
    const auto step = [&] {
        Pairs pairs;
        sweep.Pairs(pairs);
        return Sorted(pairs);
    };
    EXPECT_EQ(step(), Pairs{});
    const Bounds2D landings[] = {{{10, 0}, {10, 1}}, {{38, 0}, {40, 1}}, {{0, 0}, {0, 0}}, {{20, 1}, {20, 1}},
                                 {{-5, 0}, {41, 1}}, {{40, 0}, {40, 0}}, {{-1, 0}, {-1, 1}}};
    Pairs all;
    for (int owner = 0; owner < 20; ++owner) {
        all.emplace_back(owner, 20);
    }
    const Pairs expected[] = {{{4, 20}, {5, 20}}, {{18, 20}, {19, 20}}, {{0, 20}}, {{9, 20}, {10, 20}}, all,
                              {{19, 20}},         {}};
    for (std::size_t k = 0; k < std::size(landings); ++k) {
        boxes[20].bounds = landings[k];
        boxes[20].placed = true;
        sweep.Place(20, landings[k]);
        const Pairs found = step();
        EXPECT_EQ(found, expected[k]) << "landing " << k;
        EXPECT_EQ(found, MeetingOverlaps(boxes)) << "landing " << k;
    }
}

// Boxes that overlap and are hidden in the same step meet no more; one hidden
// and placed again before the step, or both placed again, meet again.
TEST(BroadPhase, TheKeptSweepDropsThePairsOfBoxesHiddenTogether) {
    KeptSweep sweep;
    const Bounds2D at[3] = {{{0, 0}, {4, 4}}, {{2, 2}, {6, 6}}, {{10, 0}, {12, 2}}};
    for (std::uint32_t owner = 0; owner < 3; ++owner) {
        sweep.Add();
        sweep.SetFilter(owner, owner == 0 ? 1 : 2, true, owner == 0 ? 0b100u : 0b010u); // layers 1 and 2 meet
        sweep.Place(owner, at[owner]);
    }
    const auto step = [&sweep] {
        Pairs pairs;
        sweep.Pairs(pairs);
        return Sorted(pairs);
    };
    const Pairs met{{0, 1}};
    EXPECT_EQ(step(), met);
    sweep.Hide(0);
    sweep.Hide(1);
    EXPECT_EQ(step(), Pairs{});
    sweep.Place(0, at[0]);
    sweep.Place(1, at[1]);
    EXPECT_EQ(step(), met);
    sweep.Hide(1);
    sweep.Place(1, at[1]);
    EXPECT_EQ(step(), met);
    sweep.Hide(0);
    EXPECT_EQ(step(), Pairs{});
}

// A box whose filter changed finds its pairs by it in the next step, also
// when a box removed before that step gave it another number: the last box
// takes the removed one's, and with it what is still to be found of it.
TEST(BroadPhase, TheKeptSweepFindsTheNewFilterOfABoxRenumberedBeforeTheStep) {
    KeptSweep sweep;
    const Bounds2D at{{0, 0}, {4, 4}};               // all three overlap
    const std::uint32_t meets[3] = {0b010u, 0b001u}; // layers 0 and 1 meet, neither itself
    const int layers[3] = {0, 1, 1};
    for (std::uint32_t owner = 0; owner < 3; ++owner) {
        sweep.Add();
        sweep.SetFilter(owner, layers[owner], true, meets[layers[owner]]);
        sweep.Place(owner, at);
    }
    const auto step = [&sweep] {
        Pairs pairs;
        sweep.Pairs(pairs);
        return Sorted(pairs);
    };
    EXPECT_EQ(step(), (Pairs{{0, 1}, {0, 2}}));
    for (const bool removedFirst : {false, true}) {
        // The last box moves to layer 0, where it meets the middle one only.
        if (removedFirst) {
            sweep.Remove(0);
        }
        sweep.SetFilter(static_cast<std::uint32_t>(sweep.Count() - 1), 0, true, meets[0]);
        if (!removedFirst) {
            sweep.Remove(0);
        }
        EXPECT_EQ(step(), (Pairs{{0, 1}})) << (removedFirst ? "removed, then marked" : "marked, then removed");
        // Back to three boxes: the new one on layer 1 meets the one on layer 0.
        sweep.Add();
        sweep.SetFilter(2, 1, true, meets[1]);
        sweep.Place(2, at);
        const Pairs three = step();
        EXPECT_EQ(three.size(), 2u);
        sweep.SetFilter(0, 1, true, meets[1]);
        sweep.SetFilter(1, 0, true, meets[0]);
        sweep.SetFilter(2, 1, true, meets[1]);
        EXPECT_EQ(step(), (Pairs{{0, 1}, {1, 2}}));
        sweep.SetFilter(0, 0, true, meets[0]);
        sweep.SetFilter(1, 1, true, meets[1]);
        EXPECT_EQ(step(), (Pairs{{0, 1}, {0, 2}}));
    }
}

TEST(OrientedBoxes, SeparatingAxesDecideOverlapExactly) {
    struct Case {
        const char* name;
        OrientedBox a;
        OrientedBox b;
        bool overlaps;
    };
    const OrientedBox square{{0, 0}, {1, 0}, {0, 1}};
    const OrientedBox diamond{{0, 0}, {1, 1}, {-1, 1}}; // a square turned 45 degrees, half diagonal 2
    const Case cases[] = {
        {"apart", square, {{3, 0}, {1, 0}, {0, 1}}, false},
        {"edges touch", square, {{2, 0}, {1, 0}, {0, 1}}, true},
        {"inside", square, {{0.2f, 0.1f}, {0.1f, 0}, {0, 0.1f}}, true},
        {"diamond corner into the square", square, {{2.9f, 0}, {1, 1}, {-1, 1}}, true},
        {"diamond beside a corner, bounds overlapping", square, {{2.9f, 2.9f}, {1, 1}, {-1, 1}}, false},
        {"mirrored axes", diamond, {{0, 0}, {-1, -1}, {1, -1}}, true},
        {"flat box across", square, {{0, 0}, {5, 0}, {0, 0}}, true},
        {"points", {{1, 1}, {0, 0}, {0, 0}}, {{1, 2}, {0, 0}, {0, 0}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps) << c.name;
        EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps) << c.name << " (swapped)";
    }
}

// The separating axes tried one at a time, each sum written out in the
// order the test makes it.
bool OverlapsAxisByAxis(const OrientedBox& a, const OrientedBox& b) {
    using Engine::Vector2;
    if (!a.Bounds().Overlaps(b.Bounds())) {
        return false;
    }
    const Vector2 apart = b.centre - a.centre;
    const auto dot = [](Vector2 p, Vector2 q) { return p.x * q.x + p.y * q.y; };
    for (const Vector2 half : {a.halfX, a.halfY, b.halfX, b.halfY}) {
        const Vector2 axis{-half.y, half.x};
        const float reach = std::fabs(dot(a.halfX, axis)) + std::fabs(dot(a.halfY, axis)) +
                            std::fabs(dot(b.halfX, axis)) + std::fabs(dot(b.halfY, axis));
        if (std::fabs(dot(apart, axis)) > reach) {
            return false;
        }
    }
    return true;
}

// Boxes of every kind the physics places (a lane's unit, turned, mirrored,
// flat, touching, reaching past the finite range or not finite at all) are
// told apart or overlapping as the axes tried one by one tell them.
TEST(OrientedBoxes, TheAxesTestedTogetherDecideAsEachTestedAlone) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(-4.0f, 4.0f);
    std::uniform_int_distribution<int> kind(0, 9);
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // A coordinate: mostly any, else one that makes edges meet, a zero of
    // either sign, one past the finite range when doubled, or not finite.
    const auto any = [&]() {
        switch (kind(random)) {
        case 0:
            return 1.0f;
        case 1:
            return -0.0f;
        case 2:
            return 0.0f;
        case 3:
            return 3e38f;
        case 4:
            return random() % 8 == 0 ? (random() % 2 == 0 ? kInfinity : std::nanf("")) : 0.5f;
        default:
            return value(random);
        }
    };
    int overlapping = 0;
    for (int round = 0; round < 20000; ++round) {
        OrientedBox boxes[2];
        for (OrientedBox& box : boxes) {
            box.centre = {any(), any()};
            if (round % 3 == 0) { // unturned, as a lane's units are
                box.halfX = {any(), 0.0f};
                box.halfY = {0.0f, any()};
            } else {
                box.halfX = {any(), any()};
                box.halfY = {any(), any()};
            }
        }
        const bool expected = OverlapsAxisByAxis(boxes[0], boxes[1]);
        overlapping += expected ? 1 : 0;
        ASSERT_EQ(Overlaps(boxes[0], boxes[1]), expected) << "round " << round;
        ASSERT_EQ(Overlaps(boxes[1], boxes[0]), OverlapsAxisByAxis(boxes[1], boxes[0])) << "round " << round;
    }
    // Both answers came often enough to tell.
    EXPECT_GT(overlapping, 2000);
    EXPECT_LT(overlapping, 18000);
}

} // namespace
