/*
 * Two flags, a running deadline and a lost window, decide which steps a report yields.
 */
#include "vcl/modal_watch.h"

namespace vcl {

TModalWatch::Steps TModalWatch::Checked(Seen seen) {
  if (!seen.hidden && !seen.out_of_reach) {
    const Steps steps{.stop_deadline = deadline_};
    Reset();
    return steps;
  }
  // A running deadline mutes further trouble reports; a lost window that is only hidden is not
  // asked back again.
  if (deadline_ || (lost_ && !seen.out_of_reach)) return {};
  deadline_ = true;
  return {
      .bring_back = seen.hidden && !lost_, .move_back = seen.out_of_reach, .start_deadline = true};
}

TModalWatch::Steps TModalWatch::DeadlinePassed(Seen seen) {
  deadline_ = false;
  lost_ = seen.hidden || seen.out_of_reach;
  if (!seen.out_of_reach) return {};
  deadline_ = true;
  return {.move_back = true, .start_deadline = true};
}

}  // namespace vcl
