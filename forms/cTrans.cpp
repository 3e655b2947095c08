#include "forms/cTrans.h"

using namespace vcl;

TFrmTrans* FrmTrans = nullptr;

TFrmTrans::TFrmTrans(TComponent* Owner) : TForm(Owner) {
  SetName("FrmTrans");
  SetCaption("FrmTrans");
  SetBorderStyle(bsNone);
  SetWindowState(wsMaximized);
  SetBounds(375, 126, 153, 65);
  OnShow = Bind(this, &TFrmTrans::FormShow);
}

void TFrmTrans::FormShow(TObject* /*Sender*/) { SetBrushStyle(TBrushStyle::bsClear); }
