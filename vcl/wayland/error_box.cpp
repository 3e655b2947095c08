/*
 * Lays out a small modal form from fixed margins and the text's measured size, then blocks in
 * ShowModal until it is dismissed. The form lives on the stack and owns the three controls made
 * with new. The label gets its caption before anything reads its size, because its own top and the
 * form's width both follow from it.
 */
#include "vcl/wayland/error_box.h"

#include <algorithm>

#include "vcl/application.h"
#include "vcl/controls.h"
#include "vcl/form.h"

namespace vcl::wayland {

namespace {

// An XPM image: 32 columns, 32 rows, 4 colours, one character a pixel. The first string must agree
// with the colour lines and rows below it, and its size with kIcon.
const char* const kStopIcon[] = {
    "32 32 4 1",
    ". c None",
    "k c #000000",
    "r c #FF0000",
    "w c #FFFFFF",
    "................................",
    ".............kkkkkk.............",
    "..........kkkkkkkkkkkk..........",
    "........kkkrrrrrrrrrrkkk........",
    ".......kkrrrrrrrrrrrrrrkk.......",
    "......kkrrrrrrrrrrrrrrrrkk......",
    ".....krrrrrrrrrrrrrrrrrrrrk.....",
    "....kkrrrrrrrrrrrrrrrrrrrrkk....",
    "...kkrrrwwwrrrrrrrrrrwwwrrrkk...",
    "...krrrrwwwwrrrrrrrrwwwwrrrrk...",
    "..kkrrrrwwwwwrrrrrrwwwwwrrrrkk..",
    "..krrrrrrwwwwwrrrrwwwwwrrrrrrk..",
    "..krrrrrrrwwwwwrrwwwwwrrrrrrrk..",
    ".kkrrrrrrrrwwwwwwwwwwrrrrrrrrkk.",
    ".kkrrrrrrrrrwwwwwwwwrrrrrrrrrkk.",
    ".kkrrrrrrrrrrwwwwwwrrrrrrrrrrkk.",
    ".kkrrrrrrrrrrwwwwwwrrrrrrrrrrkk.",
    ".kkrrrrrrrrrwwwwwwwwrrrrrrrrrkk.",
    ".kkrrrrrrrrwwwwwwwwwwrrrrrrrrkk.",
    "..krrrrrrrwwwwwrrwwwwwrrrrrrrk..",
    "..krrrrrrwwwwwrrrrwwwwwrrrrrrk..",
    "..kkrrrrwwwwwrrrrrrwwwwwrrrrkk..",
    "...krrrrwwwwrrrrrrrrwwwwrrrrk...",
    "...kkrrrwwwrrrrrrrrrrwwwrrrkk...",
    "....kkrrrrrrrrrrrrrrrrrrrrkk....",
    ".....krrrrrrrrrrrrrrrrrrrrk.....",
    "......kkrrrrrrrrrrrrrrrrkk......",
    ".......kkrrrrrrrrrrrrrrkk.......",
    "........kkkrrrrrrrrrrkkk........",
    "..........kkkkkkkkkkkk..........",
    ".............kkkkkk.............",
    "................................",
};

// The classic message box's measures.
constexpr int kMargin = 12;
constexpr int kIcon = 32;
constexpr int kButtonWidth = 75, kButtonHeight = 23;

}  // namespace

void RunErrorBox(const std::string& caption, const std::string& text) {
  TForm box(nullptr);
  box.SetCaption(caption);
  box.SetBorderStyle(bsDialog);
  box.SetPosition(poScreenCenter);

  auto* icon = new TImage(&box);
  icon->SetPicture(TPicture::FromXpm(kStopIcon));
  icon->SetBounds(kMargin, kMargin, kIcon, kIcon);

  auto* message = new TLabel(&box);
  message->SetCaption(text);
  const int text_left = kMargin + kIcon + kMargin;
  message->SetLeft(text_left);
  // Centres the text on the icon's height: a label 16 high gets 12 + (32 - 16) / 2 = 20.
  message->SetTop(kMargin + (kIcon - message->Height()) / 2);

  // Never narrower than the button with its margins, 75 + 24 = 99. A text 200 wide starts at 56
  // and gives 56 + 200 + 12 = 268, which puts the button at (268 - 75) / 2 = 96.
  const int width = std::max(text_left + message->Width() + kMargin, kButtonWidth + 2 * kMargin);
  const int button_top = kMargin + kIcon + kMargin;
  auto* ok = new TButton(&box);
  ok->SetCaption("OK");
  ok->SetDefault(true);
  ok->SetCancel(true);
  ok->SetModalResult(mrOk);
  ok->SetBounds((width - kButtonWidth) / 2, button_top, kButtonWidth, kButtonHeight);
  box.SetClientSize(width, button_top + kButtonHeight + kMargin);
  box.ShowModal();
}

}  // namespace vcl::wayland
