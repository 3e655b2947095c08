#include "forms/cJestro.h"

using namespace vcl;

TFrmFormat* FrmFormat = nullptr;

TFrmFormat::TFrmFormat(TComponent* Owner) : TForm(Owner) {
  SetName("FrmFormat");
  SetCaption("Format - ");
  SetBorderStyle(bsDialog);
  SetFormStyle(fsStayOnTop);
  SetBounds(73, 25, 334, 327);
  OnShow = Bind(this, &TFrmFormat::FormShow);
}

void TFrmFormat::FormShow(TObject* /*Sender*/) { FrmFormat->SetCaption("Format - [C:]"); }
