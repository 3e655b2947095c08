#include "forms/cAbout.h"

using namespace vcl;

TAboutBox* AboutBox = nullptr;
std::uint8_t IconClicks = 0;

TAboutBox::TAboutBox(TComponent* Owner) : TForm(Owner) {
  SetName("AboutBox");
  SetCaption("About");
  SetBorderStyle(bsDialog);
  SetClientSize(298, 213);
  SetPosition(poScreenCenter);
  OnCreate = Bind(this, &TAboutBox::FormCreate);
}

void TAboutBox::FormCreate(TObject* /*Sender*/) { IconClicks = 0; }
