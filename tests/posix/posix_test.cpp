// The shared parts of our own backends: the scale a density asks for, keys on any layout,
// and timers that keep their cadence.

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <thread>
#include <vector>

#include "vcl/posix/desktop.h"
#include "vcl/posix/event_loop.h"
#include "vcl/posix/keymap.h"

namespace {

using namespace std::chrono_literals;
using vcl::posix::EventLoop;

// Each row pairs the text of a density with the whole scale it must give. 144, one and a half
// times 96, is the first to give 2, while 143.9 still gives 1. Blanks around the number are
// accepted, but a trailing unit, a value that is not finite, zero, a negative or a huge number
// gives 1.
TEST(ScaleOfDpi, OnlyASensibleDensityScales) {
  const struct {
    const char* dpi;
    int scale;
  } cases[] = {{"96", 1},    {"120", 1},  {"143.9", 1}, {"144", 2}, {" 192\t", 2},
               {"192.0", 2}, {"0", 1},    {"-192", 1},  {"nan", 1}, {"inf", 1},
               {"1e9", 1},   {"2001", 1}, {"", 1},      {"abc", 1}, {"192dpi", 1}};
  for (const auto& [dpi, scale] : cases) EXPECT_EQ(vcl::posix::ScaleOfDpi(dpi), scale) << dpi;
}

class KeymapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag keeps libxkbcommon from taking rule names out of the environment, so the user's own
    // keyboard settings cannot change the result.
    context_ = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    // The order of the list gives the layout indices used below: 0 is "us" and 1 is "ru".
    const xkb_rule_names names{"evdev", "pc105", "us,ru", "", ""};
    keymap_ = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // A skip here leaves state_ null and the test body unrun, but GoogleTest still calls TearDown,
    // whose unref calls accept null.
    if (!keymap_) GTEST_SKIP() << "no keyboard descriptions on this machine";
    state_ = xkb_state_new(keymap_);
  }
  void TearDown() override {
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
  }
  // The mask call replaces the whole state, so a second Hold lets go of the first modifier. The
  // layout has to be passed again each time, or holding a key would fall back to layout 0.
  void Hold(const char* modifier) {
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_, modifier);
    xkb_state_update_mask(state_, 1u << index, 0, 0, 0, 0, layout_);
  }
  // Remembers the layout for later Hold calls and releases any held modifier, so it has to come
  // before Hold.
  void UseLayout(xkb_layout_index_t layout) {
    layout_ = layout;
    xkb_state_update_mask(state_, 0, 0, 0, 0, 0, layout);
  }

  // XKB keycodes are the evdev codes plus 8: the A key is 30 in evdev and 38 here.
  static constexpr unsigned kA = 38, kTab = 23, kOne = 10, kReturn = 36, kLeft = 113;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  xkb_layout_index_t layout_ = 0;
};

TEST_F(KeymapTest, LettersKeepTheirCodesOnACyrillicLayoutAndTypeItsText) {
  UseLayout(1);
  const vcl::posix::KeyPress typed = vcl::posix::TranslateKey(state_, kA);
  EXPECT_EQ(typed.key, 'A');  // the key of "a" on the Latin layout types "ф"
  EXPECT_EQ(typed.text, "ф");
  Hold(XKB_MOD_NAME_ALT);
  const vcl::posix::KeyPress mnemonic = vcl::posix::TranslateKey(state_, kA);
  EXPECT_EQ(mnemonic.key, 'A');
  EXPECT_TRUE(mnemonic.shift.Alt);
  EXPECT_EQ(mnemonic.text, "");  // Alt types nothing
}

// No layout is chosen, so this runs on layout 0, the Latin one.
TEST_F(KeymapTest, TheLayersKeysAndEditingKeys) {
  EXPECT_EQ(vcl::posix::TranslateKey(state_, kReturn).key, vcl::VK_RETURN);
  EXPECT_EQ(vcl::posix::TranslateKey(state_, kReturn).text, "");
  EXPECT_EQ(vcl::posix::TranslateKey(state_, kLeft).key, vcl::VK_LEFT);
  EXPECT_EQ(vcl::posix::TranslateKey(state_, kOne).key, '1');
  Hold(XKB_MOD_NAME_SHIFT);
  // With Shift held, XKB reports a different symbol for Tab (ISO_Left_Tab), which must still come
  // out as VK_TAB with the Shift flag set.
  const vcl::posix::KeyPress back = vcl::posix::TranslateKey(state_, kTab);
  EXPECT_EQ(back.key, vcl::VK_TAB);
  EXPECT_TRUE(back.shift.Shift);
  EXPECT_EQ(vcl::posix::TranslateKey(state_, kOne).text, "!");
}

// Runs the loop until `until` ticks are seen or a second has passed.
std::vector<EventLoop::Clock::duration> Ticks(EventLoop& loop, std::chrono::milliseconds interval,
                                              std::size_t until,
                                              const std::function<void(std::size_t)>& each) {
  // Taken before the timer starts, so a tick's recorded time can never be shorter than the
  // interval unless the timer fires early.
  const auto start = EventLoop::Clock::now();
  std::vector<EventLoop::Clock::duration> seen;
  const auto id = loop.StartTimer(interval, [&] {
    seen.push_back(EventLoop::Clock::now() - start);
    // Runs inside the tick but after its time is stored: a handler that sleeps delays the ticks
    // after it, not its own entry.
    each(seen.size());
  });
  while (seen.size() < until && EventLoop::Clock::now() - start < 1s)
    loop.WaitAndDispatch(start + 1s);
  // The callback refers to locals of this function, so the timer must be gone before it returns.
  loop.StopTimer(id);
  return seen;
}

TEST(EventLoop, ATickLateByMoreThanAnIntervalDropsTheMissedOnesAndKeepsThePhase) {
  EventLoop loop;
  // The second tick's handler holds the loop for two and a half intervals.
  const auto seen = Ticks(loop, 40ms, 5, [](std::size_t n) {
    // The second tick is due at 80 ms, so this sleep ends at 180 ms or a little later.
    if (n == 2) std::this_thread::sleep_for(100ms);
  });
  ASSERT_EQ(seen.size(), 5u);
  // Due at 40 and 80 ms; the handler returns at 180 ms: one late tick for all that were
  // missed, then 200, 240 ms again, on the cadence from the start.
  const auto phase = [](EventLoop::Clock::duration at) { return at % 40ms; };
  EXPECT_GE(seen[0], 40ms);
  EXPECT_GE(seen[1], 80ms);
  EXPECT_GE(seen[2], 180ms);
  EXPECT_LT(seen[2], 200ms) << "the late tick waited for the next due time";
  for (std::size_t i = 3; i < seen.size(); ++i) {
    // For i = 3 the bound is 40 * 5 = 200 ms and for i = 4 it is 240 ms: the index is two behind
    // because the ticks due at 120 and 160 ms came as one.
    EXPECT_GE(seen[i], 40ms * (i + 2)) << "tick " << i + 1;
    // A timer that counted anew from the late tick at 180 ms would fire at 220 ms, and 220 % 40 =
    // 20 fails here; 205 ms gives 5 and passes.
    EXPECT_LT(phase(seen[i]), 20ms) << "tick " << i + 1 << " off its cadence";
  }
}

TEST(EventLoop, ATimerStoppedAndStartedInItsOwnTickStartsAFreshInterval) {
  EventLoop loop;
  const auto start = EventLoop::Clock::now();
  std::vector<EventLoop::Clock::duration> seen;
  // Declared apart from the call because the handlers capture it by reference: they stop whichever
  // timer it names at that moment.
  EventLoop::TimerId id = 0;
  id = loop.StartTimer(30ms, [&] {
    seen.push_back(EventLoop::Clock::now() - start);
    // The handler goes on using its captures after stopping its own timer, so the loop has to keep
    // the running callback alive until it returns.
    loop.StopTimer(id);
    if (seen.size() < 3)
      id = loop.StartTimer(50ms, [&] {
        seen.push_back(EventLoop::Clock::now() - start);
        loop.StopTimer(id);
      });
  });
  while (seen.size() < 2 && EventLoop::Clock::now() - start < 1s) loop.WaitAndDispatch(start + 1s);
  ASSERT_EQ(seen.size(), 2u);
  // The first time is stored before the new timer starts, so the gap covers the full new interval
  // of 50 ms, not what was left of the old 30 ms cadence.
  EXPECT_GE(seen[1] - seen[0], 50ms);
}

}  // namespace
