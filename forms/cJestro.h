#pragma once
// The imitation of the disk-format dialog.

#include "vcl/vcl.h"

class TFrmFormat : public vcl::TForm {
 public:
  explicit TFrmFormat(vcl::TComponent* Owner);

  void FormShow(vcl::TObject* Sender);
};

extern TFrmFormat* FrmFormat;
