#pragma once
// The screen cover: a borderless, maximised window that paints nothing.

#include "vcl/vcl.h"

class TFrmTrans : public vcl::TForm {
 public:
  explicit TFrmTrans(vcl::TComponent* Owner);

  void FormShow(vcl::TObject* Sender);
};

extern TFrmTrans* FrmTrans;
