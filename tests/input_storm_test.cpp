// Random storms of input on every control of every window, with the program's
// invariants checked after each event, then a user who wants out.

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "forms/cAbout.h"
#include "forms/cJestro.h"
#include "forms/cMain.h"
#include "jestro_fixture.h"

using namespace vcl;
namespace person = vcl::headless;

namespace {

void Collect(TWinControl& parent, std::vector<TControl*>& out) {
  for (TControl* child : parent.Controls()) {
    out.push_back(child);
    if (child->IsWinControl()) Collect(static_cast<TWinControl&>(*child), out);
  }
}

std::vector<TControl*> EveryControl() {
  std::vector<TControl*> controls;
  for (TForm* form : Application->Forms()) {
    controls.push_back(form);
    Collect(*form, controls);
  }
  return controls;
}

// The prank is under way from Install until the closing message.
bool PrankUnderWay() {
  return !FrmMain->Button2->Enabled();
}

void CheckInvariants() {
  const int position = FrmFormat->PBFormat->Position();
  EXPECT_TRUE(position >= 0 && position <= 100 && position % 5 == 0) << "bar at " << position;
  EXPECT_LE(IconClicks, 1);
  EXPECT_TRUE(AboutBox->Label4->Left() >= 15 && AboutBox->Label4->Left() <= 280);
  EXPECT_TRUE(AboutBox->Label5->Left() >= 65 && AboutBox->Label5->Left() <= 280);
  EXPECT_TRUE(AboutBox->Label6->Left() >= 100 && AboutBox->Label6->Left() <= 280);
  // A form behind a modal one never takes input, so at most one modal loop per window.
  EXPECT_FALSE(FrmFormat->Modal() && AboutBox->Modal());
}

class Storm {
 public:
  Storm(Jestro& run, std::uint64_t seed, int events)
      : run_(run), random_(seed), events_left_(events), controls_(EveryControl()) {}

  // Runs the storm, then a user who only wants to leave; true if the program ended.
  // Half the storms start at the closing message, where the about box is.
  bool Run() {
    std::int64_t start = 0;
    if (random_() % 2) {
      run_.At(0, [] { person::Click(*FrmMain->Button1); });
      run_.At(46'000, [] { person::CloseBox(*FrmFormat); });
      start = 46'001;
    }
    run_.At(start, [this] { Step(); });
    run_.platform.At(kGiveUpMs, [] { Application->Terminate(); });
    Application->Run();
    return run_.Now() < kGiveUpMs;
  }
  struct Reached {
    bool imitation = false;
    bool about = false;
    bool dedication = false;
  };
  int Events() const { return events_done_; }
  Reached Coverage() const { return reached_; }

 private:
  static constexpr std::int64_t kGiveUpMs = 24 * 3600 * 1000;

  int Below(int n) { return int(random_() % unsigned(n)); }

  // Each step checks what the previous event did, schedules the next one, and only
  // then acts: the event may open a modal loop that the next steps run inside.
  void Step() {
    CheckInvariants();
    if (under_way_ && Application->Terminated())
      ADD_FAILURE() << "the program ended while the prank was under way";
    if (Application->Terminated() || ::testing::Test::HasFailure()) return;
    under_way_ = PrankUnderWay();
    reached_.imitation |= FrmFormat->Visible();
    reached_.about |= AboutBox->Visible();
    reached_.dedication |= AboutBox->Label4->Visible();
    run_.platform.After(events_left_ > 0 ? Below(3) * Below(1500) : 500, [this] { Step(); });
    ++events_done_;
    if (events_left_ > 0) {
      --events_left_;
      RandomEvent();
    } else {
      LeaveTheProgram();
    }
  }

  // Mostly what a person sees: the controls of the active window; now and then
  // anything at all, hidden and blocked controls included.
  TControl& PickControl() {
    TForm* active = Application->ActiveForm();
    if (active && Below(8) != 0) {
      std::vector<TControl*> mine{active};
      Collect(*active, mine);
      return *mine[std::size_t(Below(int(mine.size())))];
    }
    return *controls_[std::size_t(Below(int(controls_.size())))];
  }

  void RandomEvent() {
    TControl& control = PickControl();
    // Closes are rarer than clicks, or most storms would end in the offer.
    const int roll = Below(100);
    if (roll < 55) {
      person::Click(control);
    } else if (roll < 70) {
      person::DoubleClick(control);
    } else if (roll < 88) {
      static constexpr int kKeys[] = {VK_RETURN, VK_SPACE, VK_ESCAPE, VK_TAB, 'S', 'C',
                                      'A',       'I',      'F',       'Q',    'N'};
      person::Key(kKeys[Below(std::size(kKeys))], Below(2) ? ssAlt : ssNone);
    } else if (roll < 92) {
      person::CloseBox(*control.Form());
    } else if (roll < 94) {
      person::AltF4();
    } else if (roll < 96) {
      person::TaskbarClose();
    } else if (roll < 97) {
      run_.platform.FailTimerStarts(1);
    }  // else the person just waits
  }

  // What a pranked user does to get out: OK the about box, close the dialog once
  // it lets them, then close the setup window.
  void LeaveTheProgram() {
    if (AboutBox->Visible()) {
      person::Click(*AboutBox->OKButton);
    } else if (FrmFormat->Visible()) {
      person::CloseBox(*FrmFormat);
    } else if (FrmMain->Visible() && FrmMain->Button2->Enabled()) {
      person::CloseBox(*FrmMain);
    }
  }

  Jestro& run_;
  std::mt19937_64 random_;
  int events_left_;
  int events_done_ = 0;
  bool under_way_ = false;
  Reached reached_;
  std::vector<TControl*> controls_;
};

std::uint64_t BaseSeed() {
  const char* seed = std::getenv("JESTRO_STORM_SEED");
  return seed ? std::strtoull(seed, nullptr, 10) : 20261222;
}

}  // namespace

TEST(InputStorm, NoSequenceBreaksTheRulesOrTrapsTheUser) {
  const std::uint64_t base = BaseSeed();
  constexpr int kSequences = 5000;
  long events = 0;
  int sequences = 0;
  int imitations = 0, abouts = 0, dedications = 0;
  for (int i = 0; i < kSequences && !::testing::Test::HasFailure(); ++i, ++sequences) {
    const std::uint64_t seed = base + std::uint64_t(i);
    SCOPED_TRACE("JESTRO_STORM_SEED=" + std::to_string(seed));
    Jestro run;
    Storm storm(run, seed, 40 + int(seed % 80));
    EXPECT_TRUE(storm.Run()) << "the user could not end the program";
    events += storm.Events();
    imitations += storm.Coverage().imitation;
    abouts += storm.Coverage().about;
    dedications += storm.Coverage().dedication;
  }
  std::printf(
      "input storm: %d sequences from seed %llu, %ld events; %d reached the format dialog, "
      "%d the about box, %d the dedication\n",
      sequences, static_cast<unsigned long long>(base), events, imitations, abouts, dedications);
}
