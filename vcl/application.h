#pragma once
// The application object: title, the forms in creation order, the main loop.

#include <exception>
#include <string>
#include <vector>

#include "vcl/component.h"
#include "vcl/form.h"
#include "vcl/platform.h"

namespace vcl {

class TApplication : public TComponent {
 public:
  // Makes itself the global Application for its lifetime.
  explicit TApplication(vcl::Platform& platform);
  ~TApplication() override;

  void Initialize() {}
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);
  const TPicture& Icon() const { return icon_; }
  void SetIcon(TPicture icon);

  // Builds the form from its resource, stores it in the reference, runs its
  // OnCreate; the first form created is the main form.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(this);
    Register(reference);
    reference->DoCreate();
  }
  TForm* MainForm() const { return main_form_; }
  const std::vector<TForm*>& Forms() const { return forms_; }
  // The form whose modal show is innermost, or null.
  TForm* ModalForm() const { return modal_stack_.empty() ? nullptr : modal_stack_.back(); }
  // The form keys go to: the modal form, else the last shown visible form.
  TForm* ActiveForm() const;

  // Shows the main form, then dispatches events until Terminate.
  void Run();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  // Shows an error in the standard error box; the loop goes on.
  void ShowException(const std::exception& error);
  // Runs an event handler; an exception it raises ends it and is shown.
  template <class F>
  void Guard(F&& handler) {
    try {
      handler();
    } catch (const std::exception& error) {
      ShowException(error);
    }
  }

  vcl::Platform& Platform() { return platform_; }

 private:
  friend class TForm;
  void Register(TForm* form);
  void Activated(TForm* form);

  vcl::Platform& platform_;
  std::string title_;
  TPicture icon_;
  TForm* main_form_ = nullptr;
  std::vector<TForm*> forms_;
  std::vector<TForm*> modal_stack_;
  std::vector<TForm*> activation_;  // most recently shown last
  bool terminated_ = false;
};

extern TApplication* Application;

}  // namespace vcl
