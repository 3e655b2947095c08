// The setup window as laid out: components in stacking order with their initial properties.

#include "forms/cMain.h"
#include "res/pictures.h"

using namespace vcl;

TFrmMain::TFrmMain(TComponent* Owner) : TForm(Owner) {
  SetName("FrmMain");
  SetCaption("Setup");
  SetBorderStyle(bsDialog);
  SetClientSize(365, 93);
  SetPosition(poScreenCenter);
  OnCreate = Bind(this, &TFrmMain::FormCreate);
  // FormClose refuses while Button2 is disabled, that is from Install until the final screen.
  OnClose = Bind(this, &TFrmMain::FormClose);

  Label1 = new TLabel(this);
  Label1->SetName("Label1");
  // This area reaches down to 73 and so overlaps Label2, which starts at 48. The handlers hide one
  // label before the other has to be read alone.
  Label1->SetBounds(16, 8, 241, 65);
  Label1->SetAutoSize(false);
  Label1->SetWordWrap(true);
  Label1->SetCaption("This program will be installed to your computer.");

  Label2 = new TLabel(this);
  Label2->SetName("Label2");
  Label2->SetBounds(16, 48, 241, 33);
  Label2->SetAutoSize(false);
  Label2->SetWordWrap(true);
  Label2->SetCaption(
      "Click Install to contiue the installation or click Cancel to abort the installation and "
      "exit.");

  Image1 = new TImage(this);
  Image1->SetName("Image1");
  // Lies inside Label1's area, so it is shown only after Label1 has been hidden; its bottom edge
  // at 41 stays clear of Label2.
  Image1->SetBounds(112, 8, 33, 33);
  Image1->SetPicture(TPicture::FromXpm(res::Smiley()));
  Image1->SetStretch(true);
  Image1->SetVisible(false);
  Image1->OnDblClick = Bind(this, &TFrmMain::BitBtn1Click);

  Button1 = new TButton(this);
  Button1->SetName("Button1");
  Button1->SetBounds(272, 16, 75, 25);
  Button1->SetCaption("&Install");
  Button1->SetDefault(true);
  Button1->SetTabOrder(0);
  Button1->OnClick = Bind(this, &TFrmMain::Button1Click);

  Button2 = new TButton(this);
  Button2->SetName("Button2");
  Button2->SetBounds(272, 56, 75, 25);
  Button2->SetCaption("Cancel");
  Button2->SetTabOrder(1);
  Button2->OnClick = Bind(this, &TFrmMain::Button2Click);

  BitBtn1 = new TBitBtn(this);
  BitBtn1->SetName("BitBtn1");
  // Exactly Button1's place: ShowFinalScreen shows this button and hides that one, so About takes
  // over from Install.
  BitBtn1->SetBounds(272, 16, 75, 25);
  BitBtn1->SetCaption("&About");
  BitBtn1->SetKind(bkHelp);
  BitBtn1->SetTabOrder(2);
  BitBtn1->SetVisible(false);
  BitBtn1->OnClick = Bind(this, &TFrmMain::BitBtn1Click);

  TimerStart = new TTimer(this);
  TimerStart->SetName("TimerStart");
  // Two ticks raise StartTicks to 2 and the third opens the imitation, 3 s after Install.
  TimerStart->SetInterval(1000);
  TimerStart->OnTimer = Bind(this, &TFrmMain::TimerStartTimer);
}
