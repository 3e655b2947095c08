/*
 * Works through the global Application, so a TApplication must already exist; each main builds one
 * first and calls Run only afterwards.
 */
#include "app/startup.h"

#include "forms/cAbout.h"
#include "forms/cJestro.h"
#include "forms/cMain.h"
#include "forms/cTrans.h"
#include "res/pictures.h"

using namespace vcl;

void StartUp() {
  Application->Initialize();
  Application->SetTitle("Format");
  Application->SetIcon(TPicture::FromXpm(res::Heart()));
  Application->CreateForm(FrmMain);
  Application->CreateForm(FrmFormat);
  Application->CreateForm(AboutBox);
  Application->CreateForm(FrmTrans);
}
