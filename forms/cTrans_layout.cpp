// The screen cover as laid out: no components, only the frame and the show event.

#include "forms/cTrans.h"

using namespace vcl;

TFrmTrans::TFrmTrans(TComponent* Owner) : TForm(Owner) {
  SetName("FrmTrans");
  SetCaption("FrmTrans");
  SetBorderStyle(bsNone);
  SetWindowState(wsMaximized);
  // Only the restored state uses this place, and the cover is never restored.
  SetBounds(375, 126, 153, 65);
  OnShow = Bind(this, &TFrmTrans::FormShow);
}
