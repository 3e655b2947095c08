/*
 * Declares the dialog whose constructor creates the controls and binds the public handlers to
 * form, button and timer events, so an instance needs no further wiring.
 */
#pragma once
// The imitation of the disk-format dialog: a timed progress script and a refused Cancel.

#include "vcl/vcl.h"

class TFrmFormat : public vcl::TForm {
 public:
  explicit TFrmFormat(vcl::TComponent* Owner);

  vcl::TLabel* Label1;
  vcl::TComboBox* CBSize;
  vcl::TRadioGroup* RadioGroup1;
  vcl::TButton* Button1;
  vcl::TButton* Button2;
  vcl::TGroupBox* GroupBox1;
  vcl::TProgressBar* PBFormat;
  vcl::TLabel* Label2;
  vcl::TEdit* Edit1;
  vcl::TCheckBox* CB1;
  vcl::TCheckBox* CB2;
  vcl::TCheckBox* CB3;
  vcl::TTimer* Timer1;
  vcl::TLabel* LblStatus;

  void Button2Click(vcl::TObject* Sender);
  void FormShow(vcl::TObject* Sender);
  void Timer1Timer(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void Button1Click(vcl::TObject* Sender);

 private:
  // Runs on each tick and sets the "Cancel" caption that blocks closing; UnlockControls puts
  // "&Close" back.
  void LockControls();
  void UnlockControls();
};

extern TFrmFormat* FrmFormat;
