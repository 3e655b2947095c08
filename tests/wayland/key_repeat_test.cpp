// A key held down types again and again, as the compositor's repeat settings say: on
// Wayland the client repeats. Its release, or the keyboard leaving, stops it.

#include <linux/input-event-codes.h>

#include "tests/contract/contract_test.h"
#include "vcl/wayland/form_window.h"
#include "vcl/wayland/wayland_platform.h"

namespace contract {
namespace {

using namespace vcl;

TEST_F(ContractTest, AHeldKeyRepeatsUntilItsRelease) {
  TForm* form = NewForm("Repeat");
  auto* edit = new TEdit(form);
  edit->SetBounds(10, 10, 100, 21);
  form->Show();
  auto& platform = static_cast<wayland::WaylandPlatform&>(driver_->Platform());
  wayland::Seat& seat = platform.TheSeat();
  // Typing starts after 300 ms, then 20 a second.
  seat.SetRepeat(20, 300);

  driver_->After(100, [&] {
    seat.KeyboardEnter(platform.WindowOf(*form)->Surface());
    seat.Key(KEY_A, true);
  });
  driver_->After(100 + 600, [&] { seat.Key(KEY_A, false); });
  RunFor(1200);

  // One at the press, one at 300 ms, then one every 50 ms until the release at 600 ms;
  // none after it.
  EXPECT_GE(edit->Text().size(), 3u) << edit->Text();  // a busy machine drops some
  EXPECT_LE(edit->Text().size(), 9u) << edit->Text();
  EXPECT_EQ(edit->Text().find_first_not_of('a'), std::string::npos) << edit->Text();
  seat.SetRepeat(25, 600);
}

}  // namespace
}  // namespace contract
