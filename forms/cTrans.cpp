#include "forms/cTrans.h"

using namespace vcl;

TFrmTrans* FrmTrans = nullptr;

// Cleared before the window reaches the screen, so no background is ever erased.
void TFrmTrans::FormShow(TObject* /*Sender*/) {
  SetBrushStyle(TBrushStyle::bsClear);
}
