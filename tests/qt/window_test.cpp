// What only the Qt side shows: frames, placement, the screen cover and native
// modality, checked on the native windows.

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <csignal>
#include <vector>

#include "tests/contract/contract_test.h"
#include "vcl/qt/native.h"

namespace contract {
namespace {

using namespace vcl;

// The whole primary screen, including its offset, which need not be zero. It is the reference for
// centring and for the cover's size.
QRect Screen() {
  return QGuiApplication::primaryScreen()->geometry();
}

using WindowTest = ContractTest;

TEST_F(WindowTest, ADialogFrameHasACloseBoxAndNoSizingAtItsDesignedPlace) {
  TForm* form = NewForm("Format - [C:]");
  form->SetFormStyle(fsStayOnTop);
  form->SetBounds(73, 25, 334, 327);
  form->Show();
  // Runs the event loop for a moment so that the native window is set up and placed before it is
  // inspected.
  RunFor(50);

  ASSERT_NE(qt::NativeWidget(*form), nullptr);
  QWidget& window = *qt::NativeWidget(*form);
  EXPECT_EQ(window.windowTitle(), "Format - [C:]");
  EXPECT_EQ(window.size(), QSize(334, 327));
  // Equal minimum and maximum sizes are how a fixed size shows in Qt: there is nothing left to
  // drag.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_EQ(window.pos(), QPoint(73, 25));
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(WindowTest, AScreenCentredFormIsCentredAndKeepsItsPlaceWhenShownAgain) {
  TForm* form = NewForm("Setup");
  form->SetClientSize(365, 93);
  form->SetPosition(poScreenCenter);
  form->Show();
  RunFor(50);
  // Integer division rounds down: on a screen of 800 x 600 at the origin the place is (217, 253).
  const QPoint centre(Screen().x() + (Screen().width() - 365) / 2,
                      Screen().y() + (Screen().height() - 93) / 2);
  ASSERT_NE(qt::NativeWidget(*form), nullptr);
  EXPECT_EQ(qt::NativeWidget(*form)->pos(), centre);
  // The form's own Left and Top must follow the computed place, not just the native window.
  EXPECT_EQ(QPoint(form->Left(), form->Top()), centre);

  form->Hide();
  // Moved while hidden: the next show must take the new left edge and keep the old top. Centring
  // again would undo the move.
  form->SetLeft(10);
  form->Show();
  RunFor(50);
  EXPECT_EQ(qt::NativeWidget(*form)->pos(), QPoint(10, centre.y())) << "centred again";
}

// Peers made ahead of the first show (as for a form made at start-up) set up their
// widgets without a native window: that comes with the first show.
TEST_F(WindowTest, AFormGetsItsNativeWindowOnlyWhenFirstShown) {
  TForm* form = NewForm("Format - [C:]");
  form->SetFormStyle(fsStayOnTop);
  form->SetPosition(poScreenCenter);
  NewButton(form, "Button1", 8, 8)->SetCaption("&Start");
  form->CreatePeers();
  RunFor(50);
  ASSERT_NE(qt::NativeWidget(*form), nullptr);
  // The same widget is checked before and after the show, so the peer has to keep it and give it a
  // native window later, not replace it.
  const QWidget& window = *qt::NativeWidget(*form);
  // Qt sets this attribute once a widget has its native window, so it must be clear here although
  // the peers exist.
  EXPECT_FALSE(window.testAttribute(Qt::WA_WState_Created));
  EXPECT_EQ(window.windowHandle(), nullptr);

  form->Show();
  RunFor(50);
  EXPECT_TRUE(window.testAttribute(Qt::WA_WState_Created));
  EXPECT_NE(window.windowHandle(), nullptr);
}

// The visible top-level windows titled `title`.
std::vector<QWidget*> ShownWindows(const QString& title) {
  std::vector<QWidget*> shown;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowTitle() == title) shown.push_back(window);
  return shown;
}

// The cover stands in for the form's own window, which is never shown.
TEST_F(WindowTest, AClearBrushedMaximisedFormCoversTheScreenWithoutTakingTheFocus) {
  NewForm("Main")->Show();
  TForm* form = NewForm("FrmTrans");
  form->SetBorderStyle(bsNone);
  form->SetWindowState(wsMaximized);
  // The brush turns clear only inside the show event, so the choice between the plain window and
  // the cover has to wait until this handler has run.
  form->OnShow = [form](TObject*) { form->SetBrushStyle(TBrushStyle::bsClear); };
  form->Show();
  RunFor(50);

  ASSERT_NE(qt::NativeWidget(*form), nullptr);
  // The form counts as shown, yet its own widget stays hidden; the cover is a separate window,
  // found by its title.
  EXPECT_FALSE(qt::NativeWidget(*form)->isVisible());
  const std::vector<QWidget*> shown = ShownWindows("FrmTrans");
  ASSERT_EQ(shown.size(), 1u);
  const QWidget& cover = *shown.front();
  EXPECT_EQ(cover.size(), Screen().size());
  EXPECT_TRUE(cover.testAttribute(Qt::WA_TranslucentBackground));
  // Two separate guards: this one stops the show from activating the window, and the flag below
  // stops the window from taking the focus later.
  EXPECT_TRUE(cover.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(cover.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(cover.windowFlags().testFlag(Qt::FramelessWindowHint));

  // Closing has to remove the cover and must not bring up the form's own window in its place.
  form->Close();
  RunFor(50);
  EXPECT_TRUE(ShownWindows("FrmTrans").empty());
  EXPECT_FALSE(qt::NativeWidget(*form)->isVisible());
}

TEST_F(WindowTest, AModalShowBlocksTheOtherWindowsNativelyWithoutGreyingThem) {
  TForm* main = NewForm("Main");
  main->Show();
  TForm* dialog = NewForm("Dialog");
  // Both flags start at the failing value, so the test also fails if the delayed action never
  // runs.
  bool blocking = false;
  bool main_greyed = true;
  // ShowModal blocks until the dialog ends, so the look at the windows has to be set up beforehand
  // and run from within its loop.
  driver_->After(100, [&] {
    blocking = QApplication::activeModalWidget() == qt::NativeWidget(*dialog);
    main_greyed = !qt::NativeWidget(*main)->isEnabled();
    // Setting a result ends the modal loop; without it ShowModal would not return.
    dialog->SetModalResult(mrOk);
  });

  dialog->ShowModal();

  EXPECT_TRUE(blocking);
  EXPECT_FALSE(main_greyed);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WindowTest, ATerminationSignalEndsEveryLoop) {
  NewForm("Main")->Show();
  TForm* dialog = NewForm("Dialog");
  // Raised while the modal loop runs. Without a handler in place SIGTERM would kill the test
  // process, so reaching the checks below already shows that it was caught.
  driver_->After(100, [] { std::raise(SIGTERM); });

  // The signal has to end the inner loop with a cancel as well as mark the application as
  // terminated.
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_TRUE(app_->Terminated());
}

}  // namespace
}  // namespace contract
