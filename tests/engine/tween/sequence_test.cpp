/*
 * Checks how a sequence places tweens, intervals and callbacks on one timeline and plays them
 * through loops, nesting, killing and completion. Tests build the sequence between frames, step
 * the world by 0.1 s a frame and compare values and a journal. Journal entries carry the frame
 * number, so they show both the order of callbacks and the frame each ran in. Building has to come
 * before the first frame, since a started sequence takes no additions.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "tests/engine/tween/tween_fixture.h"

namespace engine {
namespace {

struct SequenceFixture : test::TweenFixture {
    // Journals `what` with the frame it happened in.
    std::function<void()> At(std::string what) {
        // The frame number is read when the callback runs, not when it is made. The callback holds
        // the fixture by pointer and must not outlive it.
        return [this, what = std::move(what)] {
            journal.push_back(what + "@" + std::to_string(world.time().frameCount));
        };
    }
    // Linear easing makes the expected values plain fractions of the duration.
    Tween Linear(float& v, float end, float duration) {
        return FloatTween(v, end, duration).SetEase(Ease::Linear);
    }
};

using Sequences = SequenceFixture;

TEST_F(Sequences, AppendJoinInsertIntervalsAndCallbacksLandAtTheirTimes) {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    Sequence s = Sequence::Create(world);
    s.Append(Linear(x, 1.f, 0.3f).OnStart(At("x start")).OnComplete(At("x end")))  // 0 .. 0.3
        .Join(Linear(y, 1.f, 0.5f).OnComplete(At("y end")))                        // 0 .. 0.5
        .AppendInterval(0.2f)                                                      // end 0.7
        .AppendCallback(At("cb 0.7"))
        .Insert(0.2f, FloatTween(z, 1.f, 0.2f).OnStart(At("z start")))
        .InsertCallback(0.1f, At("cb 0.1"));
    s.OnComplete(At("sequence end"));
    // The interval starts at 0.5, where the longer joined tween ends, not at 0.3. The insertions
    // lie inside the timeline and do not lengthen it.
    EXPECT_FLOAT_EQ(s.Duration(), 0.7f);
    Run(2);
    EXPECT_NEAR(x, 2.f / 3.f, 1e-5f);
    EXPECT_NEAR(y, 0.4f, 1e-5f);
    // At 0.2 s z is only at its own time zero: it has started but not moved.
    EXPECT_EQ(z, 0.f);
    Run(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"x start@1", "cb 0.1@1", "z start@2", "x end@3", "y end@5",
                                                 "cb 0.7@7", "sequence end@7"}));
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(z, 1.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, RestartLoopsRewindChildrenAndReplayFromTheSameStarts) {
    Object& star = world.CreateObject("star");
    Transform& t = star.transform();
    Sequence s = Sequence::Create(world);
    s.Insert(0.f, ScaleTo(t, 0.f, 0.1f, Ease::Linear))
        .Insert(0.1f, ScaleTo(t, 1.f, 0.3f, Ease::Linear))
        .AppendInterval(0.1f)
        .SetLoops(3);
    std::vector<float> seen;
    for (int i = 0; i < 15; ++i) {
        Run(1);
        seen.push_back(t.localScale().x);
    }
    // A loop is 0.1 + 0.3 + 0.1 = 0.5 s, or five frames: at 0, up in thirds to 1, then held. Three
    // loops fill the 15 frames.
    const std::vector<float> loop = {0.f, 1.f / 3.f, 2.f / 3.f, 1.f, 1.f};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i], loop[i % loop.size()], 1e-4f) << "frame " << i + 1;
    }
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, YoyoLoopsPlayTheTimelineBackwardsAndRunCallbacksBothWays) {
    float x = 0.f;
    float y = 0.f;
    Sequence s = Sequence::Create(world);
    s.Append(Linear(x, 1.f, 0.2f)).AppendCallback(At("mid")).Append(Linear(y, 1.f, 0.2f));
    s.SetLoops(2, LoopType::Yoyo).OnComplete(At("sequence end"));
    Run(4);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(y, 1.f);
    Run(1);
    // At 0.5 s the second loop is 0.1 s into its way back, at 0.3 on the timeline, which is half
    // of y.
    EXPECT_NEAR(y, 0.5f, 1e-4f);
    EXPECT_EQ(x, 1.f);
    Run(3);
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(y, 0.f);
    // The callback sits at 0.2 and is passed again at 0.8 - 0.2 = 0.6 s.
    EXPECT_EQ(journal, (std::vector<std::string>{"mid@2", "mid@6", "sequence end@8"}));
}

TEST_F(Sequences, NestedSequencesEasedSequencesAndChildrenDrivenOnlyByTheirParent) {
    float a = 0.f;
    float b = 0.f;
    Sequence inner = Sequence::Create(world);
    inner.Append(Linear(a, 1.f, 0.2f)).AppendCallback(At("inner cb"));
    Sequence outer = Sequence::Create(world);
    outer.AppendInterval(0.1f).Append(inner).Append(Linear(b, 1.f, 0.1f).OnComplete(At("b end")));
    // 0.1 of interval, 0.2 of inner sequence and 0.1 for b.
    EXPECT_FLOAT_EQ(outer.Duration(), 0.4f);
    inner.Pause();
    inner.Kill();
    EXPECT_TRUE(inner.IsActive()) << "a nested sequence is controlled through its parent";
    Run(2);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    Run(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner cb@3", "b end@4"}));
    EXPECT_FALSE(inner.IsActive());

    // Easing a sequence remaps its whole timeline.
    float c = 0.f;
    Sequence eased = Sequence::Create(world);
    eased.Append(Linear(c, 1.f, 1.f)).SetEase(Ease::InQuad);
    Run(5);
    // Half way through, InQuad maps 0.5 to 0.25 of the timeline, and the linear child shows just
    // that.
    EXPECT_NEAR(c, 0.25f, 1e-4f);
}

TEST_F(Sequences, KillingASequenceKillsWhatItHoldsAndATargetKillsTheSequence) {
    float a = 0.f;
    Tween child = Linear(a, 1.f, 1.f).OnKill(At("child kill"));
    Sequence s = Sequence::Create(world);
    s.Append(child).OnKill(At("sequence kill"));
    Run(2);
    s.Kill();
    EXPECT_FALSE(child.IsActive());
    Run(2);
    EXPECT_NEAR(a, 0.2f, 1e-4f);
    // The child's own OnKill does not run when its sequence is killed. Only the sequence's
    // callback does.
    EXPECT_EQ(journal, (std::vector<std::string>{"sequence kill@2"}));

    Object& panel = world.CreateObject("panel");
    Sequence owned = Sequence::Create(world);
    owned.Append(ScaleTo(panel.transform(), 2.f, 1.f)).SetTarget(panel);
    Run(1);
    world.Destroy(panel);
    EXPECT_FALSE(owned.IsActive());
    // These frames run after the panel is gone and must not reach its transform.
    Run(2);
}

TEST_F(Sequences, AdditionsAfterTheStartOrOfPlayedTweensAreRefused) {
    LogCapture log;
    float a = 0.f;
    Tween played = Linear(a, 1.f, 1.f);
    Sequence s = Sequence::Create(world);
    Run(1);
    Sequence late = Sequence::Create(world);
    late.Append(played);
    s.AppendCallback([] {});
    late.Append(late);
    // One warning each for a tween that has already played, a sequence that has had its first
    // frame, and a sequence added to itself.
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 3u);
    EXPECT_TRUE(played.IsActive()) << "the refused tween plays on by itself";
    EXPECT_FLOAT_EQ(late.Duration(), 0.f);
}

TEST_F(Sequences, ALongStepOrCompleteRunsEveryCallbackInOrder) {
    Sequence s = Sequence::Create(world);
    s.AppendCallback(At("0"))
        .AppendInterval(0.1f)
        .AppendCallback(At("1"))
        .AppendInterval(0.1f)
        .AppendCallback(At("2"));
    // Callbacks run by their time on the timeline, not in the order they were added, so this one
    // comes between 0 and 1.
    s.InsertCallback(0.05f, At("half")).SetLoops(2).OnComplete(At("end"));
    // One step of 5 s covers both loops of 0.2 s, yet no callback is skipped and all run in that
    // frame.
    Run(1, 5.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"0@1", "half@1", "1@1", "2@1", "0@1", "half@1", "1@1", "2@1",
                                                 "end@1"}));

    journal.clear();
    float v = 0.f;
    Sequence c = Sequence::Create(world);
    c.Append(Linear(v, 1.f, 1.f)).AppendCallback(At("after")).OnComplete(At("end"));
    Run(2);
    // Completing runs the callbacks that are left at once, between frames, so they carry the
    // number of the last frame.
    c.Complete();
    EXPECT_EQ(v, 1.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"after@3", "end@3"}));
    EXPECT_FALSE(c.IsActive());
}

}  // namespace
}  // namespace engine
