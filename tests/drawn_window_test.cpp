// The drawn windows' interaction on the real forms, without a display: pointer and
// keys fed to each form's DrawnWindow as a backend would, then what the layer saw and
// the pixels where the look tells it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/startup.h"
#include "forms/cAbout.h"
#include "forms/cJestro.h"
#include "forms/cMain.h"
#include "vcl/headless/headless.h"
#include "vcl/render/canvas.h"
#include "vcl/render/fonts.h"
#include "vcl/render/offscreen.h"
#include "vcl/render/paint.h"
#include "vcl/vcl.h"

namespace {

using namespace vcl;
using render::DrawnWindow;
using render::PointerButton;

// Runs the headless platform's virtual clock but gives each control an offscreen peer, so a test
// can send events and read back pixels without a display. Text is measured with the renderer's own
// fonts, so a position a test works out from a text width matches where the text is drawn.
class DrawnPlatform : public headless::HeadlessPlatform {
 public:
  DrawnPlatform(int scale, bool frame) : scale_(scale), frame_(frame) {}
  std::unique_ptr<Peer> CreatePeer(TControl& control) override {
    return render::MakeOffscreenPeer(control, scale_, frame_);
  }
  TSize TextExtent(const TFont& font, std::string_view text) override {
    return render::TextExtent(font, text);
  }

 private:
  int scale_;
  bool frame_;
};

// The order of the members matters: `application` is built from a reference to `platform`, so
// `platform` must be declared first, which also makes it the last destroyed. StartUp() runs in the
// constructor body, when both exist. Tests build a new Program for each case, so timers, focus and
// termination don't carry over.
struct Program {
  explicit Program(int scale = 1, bool frame = false) : platform(scale, frame) { StartUp(); }
  DrawnPlatform platform;
  TApplication application{platform};
};

DrawnWindow& Window(const TForm& form) {
  DrawnWindow* window = DrawnWindow::Of(form);
  EXPECT_NE(window, nullptr);
  return *window;
}

// The cast holds because DrawnPlatform creates its peers through MakeOffscreenPeer. The host plays
// the backend's part: it records what the window asks for, such as repaints, clipboard text,
// pointer grabs, caret blinking and window moves.
render::OffscreenFormPeer& Host(const TForm& form) {
  return *static_cast<render::OffscreenFormPeer*>(form.NativePeer());
}

struct Point {
  int x, y;
};

// A point of a control, (dx, dy) from its top-left corner, in its window's buffer.
Point At(const TControl& control, int dx, int dy) {
  DrawnWindow& window = Window(*control.Form());
  // Left and Top are relative to the parent, so the loop adds each container's offset and stops
  // before the form, whose own place is on the screen. A control at (10, 20) in a group at (100,
  // 50) with dx 5 gives x = 10 + 5 + 100 = 115.
  int x = control.Left() + dx, y = control.Top() + dy;
  for (const TWinControl* p = control.Parent(); p && p != control.Form(); p = p->Parent()) {
    x += p->Left();
    y += p->Top();
  }
  // The client rectangle is already in buffer pixels, so only the layout coordinate is multiplied
  // by the scale: x = 115 at scale 2 lands 230 pixels into the client area.
  const TRect client = window.ClientRect();
  return {client.Left + x * window.Scale(), client.Top + y * window.Scale()};
}

Point Centre(const TControl& control) {
  return At(control, control.Width() / 2, control.Height() / 2);
}

// Sends the events whatever the state of the control, so tests also use it on locked controls and
// on a form behind a modal one, where the click must have no effect.
void Click(const TControl& control) {
  DrawnWindow& window = Window(*control.Form());
  const Point p = Centre(control);
  window.PointerPress(p.x, p.y, PointerButton::Left, false);
  window.PointerRelease(p.x, p.y, PointerButton::Left);
}

// The key code and the text it produces are separate, as a backend delivers them. Leaving `text`
// empty sends a key that types nothing, which is how the mnemonic cases work.
void Key(TForm& form, int key, TShiftState shift = ssNone, std::string_view text = "") {
  Window(form).KeyPress(key, shift, text);
}

void Type(TForm& form, std::string_view text) {
  for (char c : text) {
    // Key codes for letters are the capitals, so 'a' is sent as key 'A' with the text "a"; digits
    // are their own key codes. The text view points at the loop's copy of the character and is
    // valid only during the call.
    const int key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    Key(form, key, ssNone, std::string_view(&c, 1));
  }
}

// The pixel at a point of a control, (dx, dy) layout pixels from its corner.
std::uint32_t PixelOf(const TControl& control, int dx, int dy) {
  // At scale 2 a layout pixel covers a 2 x 2 block, and this reads the block's top-left pixel.
  DrawnWindow& window = Window(*control.Form());
  const Point p = At(control, dx, dy);
  return window.Image().At(p.x, p.y);
}

// The enabled timer is the sign that Install was clicked. It can be read at once, without running
// the event loop.
bool CountdownStarted() {
  return FrmMain->TimerStart->Enabled();
}

TEST(DrawnPointer, AButtonClicksOnAPressAndReleaseOnIt) {
  using Gesture = std::function<void(DrawnWindow&, Point on, Point off)>;
  const struct {
    const char* name;
    Gesture gesture;
    bool clicks;
  } cases[] = {
      {"press and release on it",
       [](DrawnWindow& w, Point on, Point) {
         w.PointerPress(on.x, on.y, PointerButton::Left, false);
         w.PointerRelease(on.x, on.y, PointerButton::Left);
       },
       true},
      {"dragged off before the release",
       [](DrawnWindow& w, Point on, Point off) {
         w.PointerPress(on.x, on.y, PointerButton::Left, false);
         w.PointerMotion(off.x, off.y);
         w.PointerRelease(off.x, off.y, PointerButton::Left);
       },
       false},
      {"dragged off and back",
       [](DrawnWindow& w, Point on, Point off) {
         // Leaving the button must not cancel the press for good: what counts is that the press
         // began on the button and the release is over it.
         w.PointerPress(on.x, on.y, PointerButton::Left, false);
         w.PointerMotion(off.x, off.y);
         w.PointerMotion(on.x, on.y);
         w.PointerRelease(on.x, on.y, PointerButton::Left);
       },
       true},
      {"pressed elsewhere, released on it",
       [](DrawnWindow& w, Point on, Point off) {
         // Here the release is over the button but the press was not, so the button was never
         // armed and must not click.
         w.PointerPress(off.x, off.y, PointerButton::Left, false);
         w.PointerMotion(on.x, on.y);
         w.PointerRelease(on.x, on.y, PointerButton::Left);
       },
       false},
      {"the right button",
       [](DrawnWindow& w, Point on, Point) {
         w.PointerPress(on.x, on.y, PointerButton::Right, false);
         w.PointerRelease(on.x, on.y, PointerButton::Right);
       },
       false},
      {"a double click's second press",
       [](DrawnWindow& w, Point on, Point) {
         // The press is flagged as the second of a double click. A button has to treat it as an
         // ordinary press, or quick repeated clicks would lose every other one.
         w.PointerPress(on.x, on.y, PointerButton::Left, true);
         w.PointerRelease(on.x, on.y, PointerButton::Left);
       },
       true},
  };
  // Events arrive in buffer pixels while controls are laid out in layout pixels, so scale 2 shows
  // that hit testing converts between them.
  for (const int scale : {1, 2}) {
    for (const auto& c : cases) {
      Program program(scale);
      FrmMain->Show();
      DrawnWindow& window = Window(*FrmMain);
      // The `off` point is 20 left of the button and 40 below its top, outside its 75 x 25 area in
      // both directions.
      c.gesture(window, Centre(*FrmMain->Button1), At(*FrmMain->Button1, -20, 40));
      EXPECT_EQ(CountdownStarted(), c.clicks) << c.name << " at scale " << scale;
    }
  }
}

TEST(DrawnLook, PressedDefaultAndFocusedButtonsShowInThePixels) {
  Program program;
  FrmMain->Show();
  DrawnWindow& window = Window(*FrmMain);
  // The window must be active before the pixels are read, because focus is marked only in an
  // active window, as the end of this test checks.
  window.FocusIn();
  TButton& install = *FrmMain->Button1;
  TButton& cancel = *FrmMain->Button2;
  // Install looks default: a black frame, then the raised bevel; 75 x 25 to the pixel.
  EXPECT_EQ(PixelOf(install, 0, 0), render::kShadow);
  // With the black frame on the outside, the bevel moves in by one pixel: its light edge is at (1,
  // 1) and its shadow edge at (73, 23). Cancel has no frame, so its light edge is at (0, 0) and
  // its dark inner edge takes (73, 23).
  EXPECT_EQ(PixelOf(install, 1, 1), render::kLight);
  EXPECT_EQ(PixelOf(install, 73, 23), render::kShadow);
  EXPECT_EQ(PixelOf(install, 74, 24), render::kShadow);
  EXPECT_EQ(PixelOf(cancel, 0, 0), render::kLight);
  EXPECT_EQ(PixelOf(cancel, 74, 24), render::kShadow);
  EXPECT_EQ(PixelOf(cancel, 73, 23), render::kDark);

  // Only an increase in the count is required, so the window may report the press as one damaged
  // area or several.
  const int damaged = Host(*FrmMain).damage_reports;
  const Point on = Centre(cancel);
  window.PointerPress(on.x, on.y, PointerButton::Left, false);
  EXPECT_GT(Host(*FrmMain).damage_reports, damaged);
  EXPECT_EQ(FrmMain->ActiveControl(), &cancel) << "a press focuses the button";
  EXPECT_EQ(PixelOf(cancel, 0, 0), render::kShadow) << "the focused button looks default";
  EXPECT_EQ(PixelOf(cancel, 1, 1), render::kDark) << "and pressed";
  EXPECT_EQ(PixelOf(install, 0, 0), render::kLight) << "the default button no longer does";
  // The centre is at x = 37, so 200 further right is well past the button's 75 pixels. The release
  // then happens off the button, which keeps Cancel from ending the program before the focus
  // checks.
  window.PointerMotion(on.x + 200, on.y);
  EXPECT_EQ(PixelOf(cancel, 1, 1), render::kLight) << "off the button it springs back";
  window.PointerRelease(on.x + 200, on.y, PointerButton::Left);
  // The focus rectangle: dots one past the corner, four pixels in.
  EXPECT_EQ(PixelOf(cancel, 5, 4), render::kFace ^ 0xffffff);
  // The dots alternate, so the corner pixel itself keeps the face colour while its neighbour is
  // inverted.
  EXPECT_EQ(PixelOf(cancel, 4, 4), render::kFace);
  window.FocusOut();
  EXPECT_EQ(PixelOf(cancel, 5, 4), render::kFace) << "an inactive window marks no focus";
}

TEST(DrawnKeys, ReachTheLayersRules) {
  const struct {
    const char* name;
    std::function<void()> keys;
    bool countdown;
    bool terminated;
  } cases[] = {
      {"Enter presses the default button", [] { Key(*FrmMain, VK_RETURN); }, true, false},
      {"Alt and the mnemonic", [] { Key(*FrmMain, 'I', ssAlt); }, true, false},
      {"the mnemonic alone, nothing taking text", [] { Key(*FrmMain, 'I'); }, true, false},
      {"Tab, then Space presses Cancel",
       [] {
         // Tab moves the focus from Install to Cancel. The space comes with its text, as from a
         // real keyboard, and must press the button all the same.
         Key(*FrmMain, VK_TAB);
         Key(*FrmMain, VK_SPACE, ssNone, " ");
       },
       false, true},
      {"Tab, then Enter presses the focused button",
       [] {
         // Enter goes to the focused button in place of the default one: the program ends and the
         // countdown stays off, so Install did not fire as well.
         Key(*FrmMain, VK_TAB);
         Key(*FrmMain, VK_RETURN);
       },
       false, true},
      {"Alt+F4 closes", [] { Key(*FrmMain, VK_F4, ssAlt); }, false, true},
      {"a letter with no mnemonic does nothing", [] { Key(*FrmMain, 'Q', ssNone, "q"); }, false,
       false},
  };
  for (const auto& c : cases) {
    Program program;
    FrmMain->Show();
    Window(*FrmMain).FocusIn();
    c.keys();
    EXPECT_EQ(CountdownStarted(), c.countdown) << c.name;
    EXPECT_EQ(Application->Terminated(), c.terminated) << c.name;
  }
}

// The format dialog's controls can be used until its first tick locks them.
TEST(DrawnControls, TakeTextChoicesAndChecksInTheFormatDialog) {
  Program program;
  // Expectations inside a scheduled callback pass silently if the callback never runs. The flag,
  // checked after Run(), rules that out.
  bool checked = false;
  // `platform.At` schedules a callback in virtual milliseconds and is unrelated to the free
  // function At. Install at 100 brings the dialog up at 3100 and its first tick comes at 5100, so
  // 3500 falls while the controls are usable and 6500 after they are locked.
  program.platform.At(100, [] { Click(*FrmMain->Button1); });
  program.platform.At(3500, [&] {
    TFrmFormat& f = *FrmFormat;
    Window(f).FocusIn();
    EXPECT_EQ(f.ActiveControl(), f.CBSize);
    // Typing goes to the focused combo box, at the caret the text ends with.
    Type(f, "0");
    EXPECT_EQ(f.CBSize->Text(), "258019 Mb0");
    // Copied and cut to the clipboard, a selection at a time.
    Key(f, 'C', {.Ctrl = true});
    EXPECT_EQ(Host(f).copied, "") << "nothing selected";
    Key(f, 'A', {.Ctrl = true});
    Key(f, 'C', {.Ctrl = true});
    EXPECT_EQ(Host(f).copied, "258019 Mb0");
    // End drops the selection and puts the caret last, so Shift+Left selects just the "0".
    // Ctrl+Insert copies it and Ctrl+X removes it, leaving the caret at the end for the Shift+Home
    // below to select the whole text.
    Key(f, VK_END);
    Key(f, VK_LEFT, ssShift);
    Key(f, VK_INSERT, {.Ctrl = true});
    EXPECT_EQ(Host(f).copied, "0");
    Key(f, 'X', {.Ctrl = true});
    EXPECT_EQ(f.CBSize->Text(), "258019 Mb");
    Key(f, VK_HOME, ssShift);
    Type(f, "x");
    EXPECT_EQ(f.CBSize->Text(), "x") << "typing replaces the selection";

    Click(*f.Edit1);
    EXPECT_EQ(f.ActiveControl(), f.Edit1);
    // Traced: "abc", Left puts the caret before c, Backspace removes b to give "ac", End and "d"
    // give "acd", and Home with Delete removes a to leave "cd". The caret stays at the start, so
    // the space and "n" below go in front.
    Type(f, "abc");
    Key(f, VK_LEFT);
    Key(f, VK_BACK);
    Key(f, VK_END);
    Type(f, "d");
    Key(f, VK_HOME);
    Key(f, VK_DELETE);
    EXPECT_EQ(f.Edit1->Text(), "cd");
    // Space types in an edit box; a letter that is a mnemonic there needs Alt.
    Key(f, VK_SPACE, ssNone, " ");
    Type(f, "n");
    EXPECT_EQ(f.Edit1->Text(), " ncd");
    EXPECT_TRUE(f.CB1->Checked());
    // Tabbing back into it selects all its text.
    Key(f, VK_TAB, ssShift);
    EXPECT_EQ(f.ActiveControl(), f.Button1);
    Key(f, VK_TAB);
    Type(f, "q");
    EXPECT_EQ(f.Edit1->Text(), "q");

    // The combo box's button opens its list; Escape closes it.
    const Point button = At(*f.CBSize, f.CBSize->Width() - 8, 10);
    Window(f).PointerPress(button.x, button.y, PointerButton::Left, false);
    Window(f).PointerRelease(button.x, button.y, PointerButton::Left);
    EXPECT_TRUE(Host(f).pointer_grabbed);
    // One pixel below the combo box is outside the control, where only the open list can paint the
    // window colour.
    EXPECT_EQ(PixelOf(*f.CBSize, 5, f.CBSize->Height() + 1), render::kWindow) << "the list";
    Key(f, VK_ESCAPE);
    EXPECT_FALSE(Host(f).pointer_grabbed);
    EXPECT_FALSE(Application->Terminated()) << "Escape only closed the list";

    // Radio items by a click on their caption and by arrows.
    const TRect quick = f.RadioGroup1->ItemBounds(0, render::LineHeight(f.RadioGroup1->Font()));
    const Point item = At(*f.RadioGroup1, quick.Left + 30, quick.Top + quick.Height / 2);
    Window(f).PointerPress(item.x, item.y, PointerButton::Left, false);
    Window(f).PointerRelease(item.x, item.y, PointerButton::Left);
    EXPECT_EQ(f.RadioGroup1->ItemIndex(), 0);
    // The group has three items, so Up from item 0 wraps to item 2.
    Key(f, VK_UP);
    EXPECT_EQ(f.RadioGroup1->ItemIndex(), 2) << "the arrows go round";

    // A click toggles a check box, and the mark shows.
    EXPECT_EQ(PixelOf(*f.CB2, 6, 12), render::kWindow);
    Click(*f.CB2);
    EXPECT_TRUE(f.CB2->Checked());
    EXPECT_EQ(PixelOf(*f.CB2, 6, 12), render::kText);
    checked = true;
  });
  program.platform.At(6500, [&] {
    TFrmFormat& f = *FrmFormat;
    // Both controls are locked by now, so the click moves no focus to the edit box and the text
    // keeps the "q" typed at 3500. Likewise the check box stays checked, where a working click
    // would have cleared it.
    Click(*f.Edit1);
    Type(f, "zz");
    EXPECT_EQ(f.Edit1->Text(), "q") << "locked while formatting";
    Click(*f.CB2);
    EXPECT_TRUE(f.CB2->Checked());
    Application->Terminate();
  });
  Application->Run();
  EXPECT_TRUE(checked);
}

TEST(DrawnControls, TheCaretBlinksInTheFocusedTextOfTheActiveWindowOnly) {
  Program program;
  bool checked = false;
  program.platform.At(100, [] { Click(*FrmMain->Button1); });
  program.platform.At(3500, [&] {
    TFrmFormat& f = *FrmFormat;
    TComboBox& combo = *f.CBSize;
    // Samples the column just after the text, where the caret stands when it is at the end: the
    // text colour when shown, the window colour when blinked off.
    const auto caret = [&] {
      return PixelOf(
          combo, render::TextLeft(combo) + render::TextExtent(combo.Font(), combo.Text()).Width, 8);
    };
    EXPECT_FALSE(Host(f).caret_blinks) << "not yet the active window";
    Window(f).FocusIn();
    EXPECT_TRUE(Host(f).caret_blinks);
    EXPECT_EQ(caret(), render::kText);
    // Stands for one beat of the backend's blink timer, which this host only records as wanted.
    Window(f).BlinkCaret();
    EXPECT_EQ(caret(), render::kWindow);
    // The caret is already at the end, so End doesn't move it and the change of pixel comes from
    // showing it again.
    Key(f, VK_END);
    EXPECT_EQ(caret(), render::kText) << "a key shows it at once";
    Window(f).FocusOut();
    EXPECT_FALSE(Host(f).caret_blinks);
    Window(f).FocusIn();
    Click(*f.Button1);
    EXPECT_FALSE(Host(f).caret_blinks) << "a button has the focus";
    checked = true;
    Application->Terminate();
  });
  Application->Run();
  EXPECT_TRUE(checked);
}

TEST(DrawnFrame, CaptionMovesTheWindowAndTheCloseBoxCloses) {
  for (const int scale : {1, 2}) {
    Program program(scale, true);
    FrmMain->Show();
    DrawnWindow& window = Window(*FrmMain);
    // The frame drawn by the program adds 6 to the width and 25 to the height, in layout pixels: a
    // 365 x 93 client makes a window of 371 x 118, or 742 x 236 at scale 2.
    EXPECT_EQ(window.Size().Width, (FrmMain->ClientWidth() + 6) * scale);
    EXPECT_EQ(window.Size().Height, (FrmMain->ClientHeight() + 25) * scale);
    // These points are in the window's own buffer, frame included, so they are scaled by hand
    // instead of going through At. A press on the caption only asks the host to start a move.
    window.PointerPress(40 * scale, 10 * scale, PointerButton::Left, false);
    EXPECT_EQ(Host(*FrmMain).moves_started, 1);
    // The close box, pressed and dragged off, then released on it.
    const int right = window.Size().Width;
    const Point close{right - 12 * scale, 10 * scale};
    window.PointerPress(close.x, close.y, PointerButton::Left, false);
    EXPECT_EQ(window.Image().At(close.x - 6 * scale, close.y - 5 * scale), render::kShadow)
        << "pressed, its edge is sunken";
    // As with a button, a release away from the close box must cancel it; the same press released
    // in place then closes the form and ends the program.
    window.PointerMotion(close.x - 100 * scale, close.y);
    window.PointerRelease(close.x - 100 * scale, close.y, PointerButton::Left);
    EXPECT_FALSE(Application->Terminated());
    window.PointerPress(close.x, close.y, PointerButton::Left, false);
    window.PointerRelease(close.x, close.y, PointerButton::Left);
    EXPECT_TRUE(Application->Terminated()) << "at scale " << scale;
  }
}

TEST(DrawnPlacement, CentresTheWholeWindowAndTellsTheLayerOfRealMovesOnly) {
  const struct {
    int scale;
    bool frame;
    TRect screen;
    render::FrameExtents extents;
    TRect outer;    // where the backend puts the frame, screen pixels
    int left, top;  // what the layer holds, layout pixels
  } cases[] = {
      // 365 x 93 inside a frame of 6 x 25 drawn by the program.
      {1, true, {0, 0, 1024, 768}, {}, {326, 325, 371, 118}, 326, 325},
      // A window manager's frame of 4 around and 20 above.
      {1, false, {0, 0, 1024, 768}, {4, 20, 4, 4}, {325, 325, 373, 117}, 325, 325},
      // Twice the pixels; a second screen to the right.
      {2, true, {2048, 0, 2560, 1600}, {}, {2956, 682, 742, 236}, 1478, 341},
  };
  for (const auto& c : cases) {
    Program program(c.scale, c.frame);
    FrmMain->Show();
    DrawnWindow& window = Window(*FrmMain);
    // Half of what the whole window leaves free, rounded down: (1024 - 371) / 2 = 326, and with
    // the manager's frame (1024 - 373) / 2 = 325. At scale 2 the place must be whole layout
    // pixels: 2048 + (2560 - 742) / 2 = 2957 becomes 2956, which is 2 x 1478.
    EXPECT_EQ(window.CentreOn(c.screen, c.extents), c.outer);
    EXPECT_EQ(FrmMain->Left(), c.left);
    EXPECT_EQ(FrmMain->Top(), c.top);
    window.FrameMoved(c.outer.Left, c.outer.Top);
    EXPECT_EQ(FrmMain->Left(), c.left) << "the window's own place is no move";
    // Screen pixels are turned back into layout pixels: at scale 2 a move of 20 pixels left
    // changes the form's Left by 10.
    window.FrameMoved(c.outer.Left - 10 * c.scale, c.outer.Top + 4 * c.scale);
    EXPECT_EQ(FrmMain->Left(), c.left - 10);
    EXPECT_EQ(FrmMain->Top(), c.top + 4);
  }
}

// The whole prank through the drawn windows, in virtual time: the about box's double
// clicks, and the setup window behind it getting nothing while it is up.
TEST(DrawnPointer, DoubleClicksAndAModalWindow) {
  Program program;
  program.platform.At(100, [] { Click(*FrmMain->Button1); });
  // The dialog appears at 3100 and its 21 ticks of 2000 ms end at 45,100, so by now the run is
  // over and Button2 closes it.
  program.platform.At(60'000, [] {
    EXPECT_TRUE(FrmFormat->Button2->Enabled());
    Click(*FrmFormat->Button2);
  });
  program.platform.At(61'000, [] { Click(*FrmMain->BitBtn1); });
  program.platform.At(62'000, [] {
    ASSERT_TRUE(AboutBox->Showing());
    Click(*FrmMain->Button2);
    EXPECT_FALSE(Application->Terminated()) << "the setup window is behind the about box";
    DrawnWindow& about = Window(*AboutBox);
    const Point icon = Centre(*AboutBox->ProgramIcon);
    // Each pass is a full double click as a backend reports it: an ordinary press and release,
    // then a press flagged as double and its release. It takes two of them to hide the label.
    for (int i = 0; i < 2; ++i) {
      about.PointerPress(icon.x, icon.y, PointerButton::Left, false);
      about.PointerRelease(icon.x, icon.y, PointerButton::Left);
      about.PointerPress(icon.x, icon.y, PointerButton::Left, true);
      about.PointerRelease(icon.x, icon.y, PointerButton::Left);
    }
    EXPECT_FALSE(AboutBox->Label1->Visible()) << "the second double click starts the slide";
    // Enter closes the about box, after which the click on Button2 that was ignored above works.
    Key(*AboutBox, VK_RETURN);
  });
  program.platform.At(63'000, [] {
    EXPECT_FALSE(AboutBox->Showing());
    Click(*FrmMain->Button2);
  });
  // A fallback that stops the loop if the click at 63,000 did not. The clock would then have
  // reached 64,000 and the last expectation would fail.
  program.platform.At(64'000, [] { Application->Terminate(); });
  Application->Run();
  EXPECT_LT(program.platform.Now(), 64'000) << "Close on the setup window ended the program";
}

}  // namespace
