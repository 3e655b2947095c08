// The rule that keeps the modal window viewable and within reach while the screen
// cover is up, or steps the cover down.

#include "vcl/modal_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vcl::TModalWatch;
using Seen = TModalWatch::Seen;
using Steps = TModalWatch::Steps;

// The three observations the cases are built from. No flag set means the window is viewable and
// within reach.
constexpr Seen kFine{};
constexpr Seen kHidden{.hidden = true};
constexpr Seen kOff{.out_of_reach = true};

// One call on the watch: seen goes in, steps and lost are what must come out.
struct Event {
  bool deadline;  // the grace period ended; else a change was seen
  Seen seen;
  Steps steps;
  bool lost;
};

// Both requests start the grace period along with the step they ask for.
constexpr Steps kBringBack{.bring_back = true, .start_deadline = true};
constexpr Steps kMoveBack{.move_back = true, .start_deadline = true};
// Expected when the window is fine again while a period is still running; with none running the
// answer is kNothing.
constexpr Steps kStop{.stop_deadline = true};
constexpr Steps kNothing{};

// The two losses differ. A hidden window is asked back once, and after the period no deadline
// runs, so its return yields no stop. A window out of reach is moved back again at each deadline,
// which starts another period, so its return must stop one. In both, Lost turns true at a deadline
// that still finds the window missing, and false once it is seen fine.
TEST(ModalWatchTest, EachWayOfLosingTheWindowIsAnsweredAndTheCoverStepsDownOnlyWhileItLasts) {
  struct Case {
    const char* what;
    std::vector<Event> events;
  };
  const Case cases[] = {
      {"in view all along", {{false, kFine, kNothing, false}}},
      {"hidden, back within the period",
       {{false, kHidden, kBringBack, false},
        {false, kHidden, kNothing, false},  // asked once only
        {false, kFine, kStop, false}}},
      {"hidden for good: lost once the period ends, asked no more, found when back",
       {{false, kHidden, kBringBack, false},
        {true, kHidden, kNothing, true},
        {false, kHidden, kNothing, true},
        {false, kFine, kNothing, false}}},
      {"moved off, moved back at once",
       {{false, kOff, kMoveBack, false}, {false, kFine, kStop, false}}},
      {"moved off again and again by a manager that keeps it there: moved back each period",
       {{false, kOff, kMoveBack, false},
        {false, kOff, kNothing, false},
        {true, kOff, kMoveBack, true},
        {false, kOff, kNothing, true},
        {true, kOff, kMoveBack, true},
        {false, kFine, kStop, false}}},
      {"once lost to a hiding, a move off is still answered",
       {{false, kHidden, kBringBack, false},
        {true, kHidden, kNothing, true},
        {false, {.hidden = true, .out_of_reach = true}, kMoveBack, true}}},
      {"hidden and off at once",
       {{false,
         {.hidden = true, .out_of_reach = true},
         {.bring_back = true, .move_back = true, .start_deadline = true},
         false}}},
      {"the period ends with the window back",
       {{false, kOff, kMoveBack, false}, {true, kFine, kNothing, false}}},
  };
  for (const Case& c : cases) {
    // A watch remembers earlier events, so each case starts with a new one and its events run in
    // order.
    TModalWatch watch;
    int at = 0;
    for (const Event& event : c.events) {
      // The same observation can mean different steps: a repeated kOff does nothing on a check but
      // asks for another move when the period ends.
      const Steps steps =
          event.deadline ? watch.DeadlinePassed(event.seen) : watch.Checked(event.seen);
      EXPECT_EQ(steps, event.steps) << c.what << ", event " << at;
      EXPECT_EQ(watch.Lost(), event.lost) << c.what << ", event " << at;
      ++at;
    }
  }
}

}  // namespace
