/*
 * Plays a timed imitation of a disk format in which a capacity query is the only disk call.
 * FormShow starts Timer1, and its ticks advance the bar and choose the status text from the bar's
 * position, so the bar is the script's only progress state. Button2's caption is the shared run
 * flag: "Cancel" makes both Button2Click and FormClose refuse to close.
 */
#include "forms/cJestro.h"

#include <cstdint>
#include <string>

using namespace vcl;

TFrmFormat* FrmFormat = nullptr;

namespace {
constexpr int kDriveC = 3;
}

void TFrmFormat::Button2Click(TObject* /*Sender*/) {
  if (Button2->Caption() == "Cancel") return;
  Close();
}

void TFrmFormat::FormShow(TObject* /*Sender*/) {
  const std::int64_t capacity = DiskSize(kDriveC);
  // Integer division drops the remainder: 1500000 bytes shows as "1 Mb".
  CBSize->SetText(std::to_string(capacity / 1024 / 1024) + " Mb");
  FrmFormat->SetCaption("Format - [C:]");
  try {
    Timer1->SetEnabled(true);
  } catch (const EOutOfResources&) {
    // Without ticks no run could end and every close would be refused: leave a way
    // out. "&Start" tries the timer again.
    Button2->SetCaption("&Close");
    Button2->SetEnabled(true);
    throw;
  }
}

// From 0, ticks 1 and 2 reach 10 under "Initializing...", tick 3 reaches 15 and says
// "Formatting...", tick 17 reaches 85, tick 20 reaches 100, and tick 21 ends the run.
void TFrmFormat::Timer1Timer(TObject* /*Sender*/) {
  LockControls();
  LblStatus->SetCaption("Initializing...");
  if (PBFormat->Position() < 85) {
    PBFormat->SetPosition(PBFormat->Position() + 5);
    if (PBFormat->Position() > 10) LblStatus->SetCaption("Formatting...");
    return;
  }
  LblStatus->SetCaption("Creating file system...");
  if (PBFormat->Position() < 100) {
    PBFormat->SetPosition(PBFormat->Position() + 5);
  } else {
    Timer1->SetEnabled(false);
    UnlockControls();
    // The rewind lets "&Start" replay the script from the beginning.
    PBFormat->SetPosition(0);
  }
}

void TFrmFormat::FormClose(TObject* /*Sender*/, TCloseAction& Action) {
  if (Button2->Caption() == "Cancel" || !Button2->Enabled()) Action = caNone;
}

void TFrmFormat::Button1Click(TObject* Sender) {
  FormShow(Sender);
}

void TFrmFormat::LockControls() {
  CBSize->SetEnabled(false);
  RadioGroup1->SetEnabled(false);
  Edit1->SetEnabled(false);
  CB1->SetEnabled(false);
  CB2->SetEnabled(false);
  CB3->SetEnabled(false);
  Button1->SetEnabled(false);
  Button2->SetCaption("Cancel");
  Button2->SetEnabled(true);
}

void TFrmFormat::UnlockControls() {
  CBSize->SetEnabled(true);
  RadioGroup1->SetEnabled(true);
  Edit1->SetEnabled(true);
  CB1->SetEnabled(true);
  CB2->SetEnabled(true);
  CB3->SetEnabled(true);
  Button1->SetEnabled(true);
  Button2->SetCaption("&Close");
  LblStatus->SetCaption("");
}
