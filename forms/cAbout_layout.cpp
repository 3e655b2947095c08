// The about box as laid out: components in stacking order with their initial properties.

#include "forms/cAbout.h"
#include "res/pictures.h"

using namespace vcl;

// Builds the component tree and binds the events. Panel1 holds the picture and the labels, so
// their coordinates count from its corner, not the form's; the button and timers belong to the
// form. Owners free what they own, which is why the class keeps plain pointers and deletes
// nothing.
TAboutBox::TAboutBox(TComponent* Owner) : TForm(Owner) {
  SetName("AboutBox");
  SetCaption("About");
  SetBorderStyle(bsDialog);
  SetClientSize(298, 213);
  SetPosition(poScreenCenter);
  SetColor(clBtnFace);
  // FormCreate only clears the click count, so it relies on none of the controls made below.
  OnCreate = Bind(this, &TAboutBox::FormCreate);

  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetBounds(8, 8, 281, 161);
  Panel1->SetBevels(bvRaised, bvLowered, 1);
  Panel1->SetTabOrder(0);

  ProgramIcon = new TImage(Panel1);
  ProgramIcon->SetName("ProgramIcon");
  ProgramIcon->SetBounds(8, 8, 65, 65);
  ProgramIcon->SetPicture(TPicture::FromXpm(res::Smiley()));
  ProgramIcon->SetStretch(true);
  ProgramIcon->OnDblClick = Bind(this, &TAboutBox::ProgramIconDblClick);

  ProductName = new TLabel(Panel1);
  ProductName->SetName("ProductName");
  // Zero width and height are enough here: with auto-size left on, the label takes its size from
  // its font and caption.
  ProductName->SetBounds(80, 16, 0, 0);
  ProductName->Font().SetName("Times New Roman");
  ProductName->Font().SetHeight(-15);
  ProductName->Font().SetStyle(fsBoldItalic);
  ProductName->Font().SetColor(clBlue);
  ProductName->SetCaption("Drollix");

  Version = new TLabel(Panel1);
  Version->SetName("Version");
  Version->SetBounds(80, 40, 0, 0);
  Version->SetCaption("Version 1.02");

  Copyright = new TLabel(Panel1);
  Copyright->SetName("Copyright");
  Copyright->SetBounds(80, 64, 0, 0);
  Copyright->SetCaption("Copyright (c) 1999 Jaro Stelvik");

  Comments = new TLabel(Panel1);
  Comments->SetName("Comments");
  Comments->SetBounds(8, 80, 0, 0);
  // Sized to its one line first; wrapping then keeps that width.
  Comments->SetCaption("Created by :");
  Comments->SetWordWrap(true);

  Label1 = new TLabel(Panel1);
  Label1->SetName("Label1");
  Label1->SetBounds(32, 104, 0, 0);
  Label1->SetCaption("Jaro Stelvik");

  Label2 = new TLabel(Panel1);
  Label2->SetName("Label2");
  Label2->SetBounds(32, 120, 0, 0);
  Label2->SetCaption("e-mail     : jstelvik@example.net");

  Label3 = new TLabel(Panel1);
  Label3->SetName("Label3");
  Label3->SetBounds(32, 136, 0, 0);
  Label3->SetCaption("http://www.example.net/~jstelvik/");

  Label4 = new TLabel(Panel1);
  Label4->SetName("Label4");
  Label4->SetAutoSize(false);
  // Left 280 must equal kStartLeft, where OKButtonClick returns the label, or later runs would
  // start elsewhere. The panel is 281 wide, so the label begins at its right edge and slides into
  // view.
  Label4->SetBounds(280, 88, 239, 22);
  Label4->Font().SetName("Times New Roman");
  Label4->Font().SetHeight(-19);
  Label4->Font().SetColor(clLime);
  Label4->SetTransparent(true);
  Label4->SetCaption("This program is dedicated to:");
  Label4->SetVisible(false);

  Label5 = new TLabel(Panel1);
  Label5->SetName("Label5");
  Label5->SetAutoSize(false);
  Label5->SetBounds(280, 104, 174, 28);
  Label5->Font().SetName("Times New Roman");
  Label5->Font().SetHeight(-24);
  Label5->Font().SetStyle(fsBoldItalic);
  Label5->Font().SetColor(clRed);
  // Label5 covers rows 104 to 131 and Label4 rows 88 to 109, so they share rows 104 to 109; an
  // opaque background would blot out the bottom of Label4.
  Label5->SetTransparent(true);
  Label5->SetCaption("Reti Velna (Ule)");
  Label5->SetVisible(false);
  Label5->OnDblClick = Bind(this, &TAboutBox::Label5DblClick);

  Label6 = new TLabel(Panel1);
  Label6->SetName("Label6");
  Label6->SetAutoSize(false);
  Label6->SetBounds(280, 136, 103, 22);
  Label6->Font().SetName("Times New Roman");
  Label6->Font().SetHeight(-19);
  Label6->Font().SetStyle(fsBoldItalic);
  Label6->Font().SetColor(clBlue);
  Label6->SetTransparent(true);
  Label6->SetCaption("I love you");
  Label6->SetVisible(false);

  OKButton = new TButton(this);
  OKButton->SetName("OKButton");
  // Centred across the form: (298 - 75) / 2 is 111.5, cut to 111.
  OKButton->SetBounds(111, 180, 75, 25);
  OKButton->SetCaption("OK");
  OKButton->SetDefault(true);
  // Closes the box when it is shown modally; OnClick still runs and restores the labels for the
  // next showing.
  OKButton->SetModalResult(mrOk);
  OKButton->SetTabOrder(1);
  OKButton->OnClick = Bind(this, &TAboutBox::OKButtonClick);

  TimerUle = new TTimer(this);
  TimerUle->SetName("TimerUle");
  TimerUle->SetInterval(100);
  TimerUle->OnTimer = Bind(this, &TAboutBox::TimerUleTimer);

  TimerL = new TTimer(this);
  TimerL->SetName("TimerL");
  // Label6 travels from 280 to 100 in 180 ticks, about 18 s; the tick after that stops the timer.
  TimerL->SetInterval(100);
  TimerL->OnTimer = Bind(this, &TAboutBox::TimerLTimer);
}
