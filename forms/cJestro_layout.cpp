// The format dialog as laid out: components in creation order with their initial properties.

#include "forms/cJestro.h"

using namespace vcl;

// Each component is owned by the form or by GroupBox1, which frees it, so the pointers kept in the
// class are not deleted by hand.
TFrmFormat::TFrmFormat(TComponent* Owner) : TForm(Owner) {
  SetName("FrmFormat");
  SetCaption("Format - ");
  SetBorderStyle(bsDialog);
  // The dialog has to stay above the maximised cover window that is shown just before it.
  SetFormStyle(fsStayOnTop);
  SetLeft(73);
  SetTop(25);
  SetClientSize(334, 327);
  OnShow = Bind(this, &TFrmFormat::FormShow);
  OnClose = Bind(this, &TFrmFormat::FormClose);

  Label1 = new TLabel(this);
  Label1->SetName("Label1");
  Label1->SetBounds(8, 8, 44, 13);
  Label1->SetCaption("Ca&pacity:");

  LblStatus = new TLabel(this);
  LblStatus->SetName("LblStatus");
  LblStatus->SetBounds(8, 280, 54, 13);
  // Same text as the first tick sets, so the label reads correctly during the two seconds before
  // that tick.
  LblStatus->SetCaption("Initializing...");

  CBSize = new TComboBox(this);
  CBSize->SetName("CBSize");
  CBSize->SetBounds(8, 24, 233, 21);
  CBSize->SetItemHeight(13);
  // FormShow replaces this text with the drive's capacity.
  CBSize->SetText("CBSize");
  CBSize->SetTabOrder(0);

  RadioGroup1 = new TRadioGroup(this);
  RadioGroup1->SetName("RadioGroup1");
  RadioGroup1->SetBounds(8, 56, 233, 81);
  RadioGroup1->SetCaption("Format Type");
  RadioGroup1->SetItems({"&Quick (Erase)", "&Full", "Copy sytem files &only"});
  // Indices count from 0, so 1 preselects "&Full".
  RadioGroup1->SetItemIndex(1);
  RadioGroup1->SetTabOrder(1);

  Button1 = new TButton(this);
  Button1->SetName("Button1");
  Button1->SetBounds(248, 24, 75, 25);
  Button1->SetCaption("&Start");
  Button1->SetTabOrder(2);
  Button1->OnClick = Bind(this, &TFrmFormat::Button1Click);

  Button2 = new TButton(this);
  Button2->SetName("Button2");
  Button2->SetBounds(248, 56, 75, 25);
  Button2->SetCaption("&Close");
  // FormClose also refuses while this button is disabled, which covers the gap between the first
  // show and the first tick, when the caption is still "&Close".
  Button2->SetEnabled(false);
  Button2->SetTabOrder(3);
  Button2->OnClick = Bind(this, &TFrmFormat::Button2Click);

  GroupBox1 = new TGroupBox(this);
  GroupBox1->SetName("GroupBox1");
  GroupBox1->SetBounds(8, 144, 233, 129);
  GroupBox1->SetCaption("Other Options");
  GroupBox1->SetTabOrder(4);

  // Children of the group box are placed relative to it, and their tab order starts again at 0.
  Label2 = new TLabel(GroupBox1);
  Label2->SetName("Label2");
  Label2->SetBounds(8, 16, 29, 13);
  Label2->SetCaption("Label:");

  Edit1 = new TEdit(GroupBox1);
  Edit1->SetName("Edit1");
  Edit1->SetBounds(8, 32, 209, 21);
  Edit1->SetTabOrder(0);

  CB1 = new TCheckBox(GroupBox1);
  CB1->SetName("CB1");
  CB1->SetBounds(8, 64, 97, 17);
  CB1->SetCaption("&No label");
  CB1->SetState(cbChecked);
  CB1->SetTabOrder(1);

  CB2 = new TCheckBox(GroupBox1);
  CB2->SetName("CB2");
  CB2->SetBounds(8, 84, 193, 17);
  CB2->SetCaption("&Display summary when finished");
  CB2->SetTabOrder(2);

  CB3 = new TCheckBox(GroupBox1);
  CB3->SetName("CB3");
  CB3->SetBounds(8, 104, 153, 17);
  CB3->SetCaption("Copy &system files");
  CB3->SetTabOrder(3);

  PBFormat = new TProgressBar(this);
  PBFormat->SetName("PBFormat");
  PBFormat->SetBounds(8, 296, 313, 25);
  // Timer1Timer compares the position with 85 and 100 and moves in steps of 5, so a change of
  // range must be matched there.
  PBFormat->SetRange(0, 100);
  PBFormat->SetPosition(0);
  PBFormat->SetTabOrder(5);

  Timer1 = new TTimer(this);
  Timer1->SetName("Timer1");
  // The script takes 21 ticks, so one run lasts 21 * 2000 ms = 42 s.
  Timer1->SetInterval(2000);
  Timer1->OnTimer = Bind(this, &TFrmFormat::Timer1Timer);
}
