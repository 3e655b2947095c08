#pragma once
// While the screen cover is up, the modal window must stay viewable and within reach,
// or the cover steps down. The rule every backend follows: the backend tells what it
// sees of the window after each change and when the grace period it runs ends, and
// carries out the steps it gets back.

namespace vcl {

class TModalWatch {
 public:
  struct Seen {
    bool hidden = false;        // iconified, rolled up, on another desktop, unmapped
    bool out_of_reach = false;  // its title bar or buttons on no monitor
  };
  struct Steps {
    bool bring_back = false;      // ask the window manager to show it again
    bool move_back = false;       // move it into its nearest monitor
    bool start_deadline = false;  // give the window manager a grace period
    bool stop_deadline = false;
    bool operator==(const Steps&) const = default;
  };

  // After any change to the window, its desktop or the monitors. A hidden window is
  // asked back once; a window out of reach is moved back at most once a period.
  Steps Checked(Seen seen);
  // The grace period is over: a window still hidden or out of reach is lost, and one
  // out of reach is moved again.
  Steps DeadlinePassed(Seen seen);
  // The cover stays down while the window is lost.
  bool Lost() const { return lost_; }
  void Reset() { lost_ = deadline_ = false; }

 private:
  bool lost_ = false;
  bool deadline_ = false;
};

}  // namespace vcl
