/*
 * Runs the about box's hidden animation. The second double-click on the picture swaps the credit
 * labels for Label4, which one timer slides left before bringing in Label5; double-clicking Label5
 * starts a second timer for Label6. The labels' positions hold the progress, and OK resets it all
 * for the next showing.
 */
#include "forms/cAbout.h"

using namespace vcl;

TAboutBox* AboutBox = nullptr;
std::uint8_t IconClicks = 0;

namespace {
constexpr int kStartLeft = 280;
constexpr int kLabel4Stop = 15;
constexpr int kLabel5Stop = 65;
constexpr int kLabel6Stop = 100;
}  // namespace

void TAboutBox::ProgramIconDblClick(TObject* /*Sender*/) {
  if (IconClicks == 1) {
    Comments->Hide();
    Label1->Hide();
    Label2->Hide();
    Label3->Hide();
    TimerUle->SetEnabled(true);
    Label4->Show();
  } else {
    ++IconClicks;
  }
}

// At 100 ms a tick, Label4 takes 265 ticks from 280 to 15, about 26.5 s; that same tick shows
// Label5 and moves it to 279.
void TAboutBox::TimerUleTimer(TObject* /*Sender*/) {
  if (Label4->Left() > kLabel4Stop) Label4->SetLeft(Label4->Left() - 1);
  if (Label4->Left() == kLabel4Stop) {
    Label5->Show();
    if (Label5->Left() > kLabel5Stop)
      Label5->SetLeft(Label5->Left() - 1);
    else
      TimerUle->SetEnabled(false);
  }
}

void TAboutBox::OKButtonClick(TObject* /*Sender*/) {
  Comments->Show();
  Label1->Show();
  Label2->Show();
  Label3->Show();
  TimerUle->SetEnabled(false);
  TimerL->SetEnabled(false);
  Label4->Hide();
  Label4->SetLeft(kStartLeft);
  Label5->Hide();
  Label5->SetLeft(kStartLeft);
  Label6->Hide();
  Label6->SetLeft(kStartLeft);
  IconClicks = 0;
}

void TAboutBox::FormCreate(TObject* /*Sender*/) {
  IconClicks = 0;
}

void TAboutBox::Label5DblClick(TObject* /*Sender*/) {
  Label6->Show();
  TimerL->SetEnabled(true);
}

void TAboutBox::TimerLTimer(TObject* /*Sender*/) {
  if (Label6->Left() > kLabel6Stop)
    Label6->SetLeft(Label6->Left() - 1);
  else
    TimerL->SetEnabled(false);
}
