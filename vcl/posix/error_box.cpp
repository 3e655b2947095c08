/*
 * Builds the dialog on the stack from an image, a label and a button, sizes it around the measured
 * text and blocks in the modal loop. A file-wide pointer names the box for as long as that loop
 * runs, and the accessor hands it out.
 */
#include "vcl/posix/error_box.h"

#include <algorithm>

#include "vcl/application.h"
#include "vcl/controls.h"
#include "vcl/form.h"

namespace vcl::posix {

namespace {

#include "vcl/posix/stop_icon.inc"

TForm* shown = nullptr;

// The classic message box's measures.
constexpr int kMargin = 11;
constexpr int kIconSize = 32;
constexpr int kTextLeft = kMargin + kIconSize + 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kLeastWidth = 160;

}  // namespace

void ShowErrorBox(const std::string& caption, const std::string& text) {
  TForm box(nullptr);
  box.SetName("ErrorBox");
  box.SetCaption(caption);
  box.SetBorderStyle(bsDialog);
  box.SetPosition(poScreenCenter);

  auto* icon = new TImage(&box);
  icon->SetName("Icon");
  icon->SetPicture(TPicture::FromXpm(kStopIcon));
  icon->SetBounds(kMargin, kMargin, kIconSize, kIconSize);

  auto* message = new TLabel(&box);
  message->SetName("Message");
  message->SetCaption(text);
  const TSize extent = Application->Platform().TextExtent(message->Font(), text);
  // Centres the text on the icon: 13 pixels high gives 11 + 19 / 2 = 20.
  const int text_top = kMargin + (kIconSize - extent.Height) / 2;
  message->SetBounds(kTextLeft, text_top, extent.Width, extent.Height);

  // Text 200 wide gives 59 + 200 + 11 + 8 = 278; text 50 wide gives 128, raised to 160.
  const int width = std::max(kLeastWidth, kTextLeft + extent.Width + kMargin + 8);
  const int button_top = kMargin + kIconSize + kMargin + 4;
  auto* ok = new TButton(&box);
  ok->SetName("OK");
  ok->SetCaption("OK");
  ok->SetDefault(true);
  ok->SetCancel(true);
  ok->SetModalResult(mrOk);
  ok->SetBounds((width - kButtonWidth) / 2, button_top, kButtonWidth, kButtonHeight);
  box.SetClientSize(width, button_top + kButtonHeight + kMargin);

  // A box opened while another is up puts the outer one back when it ends. The guard is declared
  // after the box, so it runs first, on an exception too, and the pointer never outlives its form.
  TForm* const outer = shown;
  shown = &box;
  struct Restore {
    TForm* outer;
    ~Restore() { shown = outer; }
  } restore{outer};
  box.ShowModal();
}

TForm* ShownErrorBox() {
  return shown;
}

}  // namespace vcl::posix
