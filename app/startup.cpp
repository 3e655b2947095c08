#include "app/startup.h"

#include "forms/cAbout.h"
#include "forms/cJestro.h"
#include "forms/cMain.h"
#include "forms/cTrans.h"

using namespace vcl;

void StartUp() {
  Application->Initialize();
  Application->SetTitle("Format");
  Application->CreateForm(FrmMain);
  Application->CreateForm(FrmFormat);
  Application->CreateForm(AboutBox);
  Application->CreateForm(FrmTrans);
}
