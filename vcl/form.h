#pragma once
// A top-level window: frame, placement, events, show, hide, close and modal show.

#include <functional>

#include "vcl/control.h"

namespace vcl {

class TButton;
class TApplication;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

template <class Form>
TCloseEvent Bind(Form* form, void (Form::*handler)(TObject*, TCloseAction&)) {
  return
      [form, handler](TObject* sender, TCloseAction& action) { (form->*handler)(sender, action); };
}

class TBrush {
 public:
  TColor Color() const { return color_; }
  TBrushStyle Style() const { return style_; }

 private:
  friend class TForm;
  TColor color_ = clBtnFace;
  TBrushStyle style_ = TBrushStyle::bsSolid;
};

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // Left and Top place the outer frame on the screen; the client size is the
  // control's Width and Height.
  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientSize(int width, int height);

  TFormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TFormBorderStyle style);
  TFormStyle FormStyle() const { return form_style_; }
  void SetFormStyle(TFormStyle style);
  TWindowState WindowState() const { return window_state_; }
  void SetWindowState(TWindowState state);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }
  TColor Color() const { return brush_.color_; }
  void SetColor(TColor color);
  const TBrush& Brush() const { return brush_; }
  void SetBrushStyle(TBrushStyle style);
  // A form with a clear brush is a screen cover: it shows what lies beneath and
  // takes every click, never the focus.
  bool IsScreenCover() const { return brush_.style_ == TBrushStyle::bsClear; }
  // Where a window of `outer` size (its frame included) stands centred on `screen`.
  static TRect CentredOn(const TRect& screen, TSize outer) {
    return {screen.Left + (screen.Width - outer.Width) / 2,
            screen.Top + (screen.Height - outer.Height) / 2, outer.Width, outer.Height};
  }

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TCloseEvent OnClose;

  // Showing runs OnShow before the window reaches the screen; Show also brings it
  // to the front, unless it is a screen cover.
  void SetVisible(bool visible) override;
  void Show();
  // A close request: on a modal form it sets mrCancel and the modal loop decides;
  // otherwise OnClose decides (caNone refuses). The main form's accepted close
  // ends the application; any other form is hidden.
  void Close();
  // Shows the form, blocks input to every other window, dispatches events until
  // the modal result is set and the close is not refused, hides the form and
  // returns the result. Ends at once with mrCancel when the application quits.
  TModalResult ShowModal();
  bool Modal() const { return modal_; }
  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult result) { modal_result_ = result; }

  // The control with the keyboard focus, or null.
  TWinControl* ActiveControl() const { return active_control_; }
  // The showing, enabled button marked as the default one, or null.
  TButton* DefaultButton() const;
  // The showing, enabled cancel button, which Escape presses, or null.
  TButton* CancelButton() const;
  // The button Enter presses and the one drawn as the default: the focused
  // button, or with the focus elsewhere the default button.
  TButton* ButtonThatLooksDefault() const;

  // Runs OnCreate once the form has been built and stored in its reference.
  void DoCreate();
  // Handles a key that reached this form; false when the native control should have it.
  bool KeyDown(int key, TShiftState shift);
  // Input may reach this form: showing, and not behind another form's modal show.
  bool AcceptsInput() const;

 private:
  friend class TControl;
  friend class TWinControl;
  friend class TApplication;
  friend class TButton;
  friend void input::Focused(TWinControl&);
  // Brings the shown form to the front with the keyboard focus.
  void Activate();
  void SetActiveControl(TWinControl* control);
  void FocusFirstControl();
  void KeepFocusValid();
  // Tells the buttons that stop and start looking like the default one.
  void UpdateDefaultLook();
  void SelectNext(bool forward);
  bool PressMnemonic(char letter);
  void CloseModal();

  TFormBorderStyle border_style_ = bsSizeable;
  TFormStyle form_style_ = fsNormal;
  TWindowState window_state_ = wsNormal;
  TPosition position_ = poDesigned;
  TBrush brush_;
  bool shown_before_ = false;
  bool modal_ = false;
  TModalResult modal_result_ = mrNone;
  TWinControl* active_control_ = nullptr;
  TButton* looks_default_ = nullptr;
};

}  // namespace vcl
