#include "forms/cMain.h"

#include "forms/cAbout.h"
#include "forms/cJestro.h"
#include "forms/cTrans.h"

using namespace vcl;

TFrmMain* FrmMain = nullptr;
std::uint8_t StartTicks = 0;

void TFrmMain::FormCreate(TObject* /*Sender*/) {
  StartTicks = 0;
  FreeLibrary(GetModuleHandleA("OleAut32"));
}

void TFrmMain::Button1Click(TObject* /*Sender*/) {
  Label2->Hide();
  Label1->Font().SetSize(13);
  Label1->Font().SetColor(clRed);
  Label1->SetAlignment(taCenter);
  Label1->SetCaption("THIS PROGRAM WILL FORMAT YOUR HARDDISK!!!");
  // The countdown starts before Cancel goes: a timer that cannot start leaves the
  // window closable, and Install tries again.
  TimerStart->SetEnabled(true);
  Button2->SetEnabled(false);
}

void TFrmMain::TimerStartTimer(TObject* /*Sender*/) {
  if (StartTicks < 2) {
    ++StartTicks;
    return;
  }
  FrmMain->Hide();
  // Stopped before the modal show, or its ticks would re-enter from the dialog's loop.
  TimerStart->SetEnabled(false);
  FrmTrans->Show();
  FrmFormat->ShowModal();
  FrmTrans->Close();
  FrmMain->Show();
  ShowFinalScreen();
}

void TFrmMain::ShowFinalScreen() {
  Label1->Hide();
  Label2->Show();
  Label2->SetCaption("I hope that would entertained you.... heh..heh..heh...");
  BitBtn1->Show();
  BitBtn1->SetFocus();
  Button1->Hide();
  Button2->SetEnabled(true);
  Button2->SetCaption("&Close");
  Image1->Show();
}

void TFrmMain::Button2Click(TObject* /*Sender*/) {
  Close();
}

void TFrmMain::FormClose(TObject* /*Sender*/, TCloseAction& Action) {
  if (!Button2->Enabled()) Action = caNone;
}

void TFrmMain::BitBtn1Click(TObject* /*Sender*/) {
  AboutBox->ShowModal();
}
