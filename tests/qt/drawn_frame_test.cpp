// The dialog frame drawn inside a frameless window: the client area keeps its
// coordinates and the close box asks the window to close.

#include "vcl/qt/drawn_frame.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QTest>
#include <QWidget>

#include "tests/contract/contract_test.h"

namespace contract {
namespace {

using DrawnFrameTest = ContractTest;

// A top-level window without a system frame that counts the close events it gets. It refuses them
// until a test clears refuse, so a test can tell a close that was asked for from one that
// happened.
class CountingWindow : public QWidget {
 public:
  CountingWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {}
  int closes = 0;
  bool refuse = true;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++closes;
    // Qt hides the widget when the event is accepted; an ignored event leaves it open.
    event->setAccepted(!refuse);
  }
};

TEST_F(DrawnFrameTest, ChildrenKeepTheirClientPlacesInsideAndWithoutTheFrame) {
  CountingWindow window;
  // These two exist before the frame does, so the frame has to move them into its client area. One
  // is hidden on purpose, to show that the move does not reveal it.
  auto* before = new QWidget(&window);
  before->setGeometry(8, 5, 40, 20);
  auto* hidden = new QWidget(&window);
  hidden->hide();
  // Held by pointer so that the test can destroy the frame while the window lives on.
  auto frame = std::make_unique<vcl::qt::DrawnFrame>(window);
  auto* after = new QWidget(frame->Client());
  after->setGeometry(0, 0, 10, 10);
  const QSize client(334, 327);
  window.setFixedSize(vcl::qt::DrawnFrame::Around(client));
  window.show();
  RunFor(50);

  EXPECT_EQ(frame->Client()->size(), client);
  const QPoint origin = frame->Client()->mapTo(&window, QPoint());
  // The left, right and bottom borders are all origin.x() thick and the top is origin.y(). With an
  // origin of (3, 22), a client of 334 x 327 would need a window of 340 x 352.
  EXPECT_EQ(window.size(), client + QSize(2 * origin.x(), origin.y() + origin.x()));
  EXPECT_EQ(before->parentWidget(), frame->Client());
  EXPECT_EQ(before->geometry(), QRect(8, 5, 40, 20));
  // Qt hides a widget when its parent changes, so a visible child must have been shown again after
  // the move.
  EXPECT_TRUE(before->isVisible());
  EXPECT_TRUE(hidden->isHidden());
  EXPECT_EQ(after->mapTo(&window, QPoint()), origin);

  // Destroying the frame hands the children back to the window at the same coordinates, now
  // counted from the window's own corner.
  frame.reset();
  EXPECT_EQ(before->parentWidget(), &window);
  EXPECT_EQ(before->geometry(), QRect(8, 5, 40, 20));
  EXPECT_TRUE(before->isVisible());
  EXPECT_TRUE(hidden->isHidden());
}

TEST_F(DrawnFrameTest, TheCloseBoxSendsTheWindowACloseItMayRefuse) {
  CountingWindow window;
  vcl::qt::DrawnFrame frame(window);
  window.setFixedSize(vcl::qt::DrawnFrame::Around(QSize(200, 100)));
  window.show();
  RunFor(50);
  auto* close_box = window.findChild<QAbstractButton*>();
  ASSERT_NE(close_box, nullptr);
  // Clicking the box must not take the keyboard focus from a control of the dialog.
  EXPECT_EQ(close_box->focusPolicy(), Qt::NoFocus);

  QTest::mouseClick(close_box, Qt::LeftButton);
  EXPECT_EQ(window.closes, 1);
  EXPECT_TRUE(window.isVisible());

  window.refuse = false;
  QTest::mouseClick(close_box, Qt::LeftButton);
  EXPECT_EQ(window.closes, 2);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace contract
