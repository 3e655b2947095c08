/*
 * Runs the event loop and keeps track of the forms. TForm reports each showing through Activated
 * and fills modal_stack_ itself; ActiveForm reads both. Forms reach this object through the global
 * pointer, so it must exist before them.
 */
#include "vcl/application.h"

#include <algorithm>

namespace vcl {

TApplication* Application = nullptr;

TApplication::TApplication(vcl::Platform& platform) : TComponent(nullptr), platform_(platform) {
  Application = this;
}

TApplication::~TApplication() {
  // The forms' timers and native objects still need the platform while they go.
  DestroyComponents();
  Application = nullptr;
}

void TApplication::SetTitle(std::string title) {
  title_ = std::move(title);
  platform_.SetTitle(title_);
}

void TApplication::SetIcon(TPicture icon) {
  icon_ = std::move(icon);
  platform_.SetIcon(icon_);
}

void TApplication::Register(TForm* form) {
  forms_.push_back(form);
  if (!main_form_) main_form_ = form;
}

TForm* TApplication::ActiveForm() const {
  if (TForm* modal = ModalForm()) return modal;
  for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
    if ((*it)->Visible()) return *it;
  return nullptr;
}

void TApplication::Activated(TForm* form) {
  // Taken out first, so a form is listed once and moves to the end.
  std::erase(activation_, form);
  activation_.push_back(form);
}

void TApplication::Run() {
  // Without a form the loop still runs until Terminate.
  if (main_form_) main_form_->Show();
  while (!terminated_) platform_.ProcessEvents();
}

void TApplication::ShowException(const std::exception& error) {
  platform_.ShowErrorBox(title_, error.what());
}

}  // namespace vcl
