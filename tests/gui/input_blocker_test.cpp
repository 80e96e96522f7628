// What passes the input blocker while a command runs. Real input reaches a
// top-level widget's native window object first, so the events here are
// sent to the windows' QWindow as the platform sends them, not to widgets.
#include "gui/input_blocker.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "gui_test_support.h"

using namespace velmora;

class input_blocker_test : public QObject {
    Q_OBJECT

  private slots:
    void keys_reach_the_dialog_and_its_popups_only();
    void escape_and_the_stop_button_ask_the_command_to_stop();
};

namespace {

void press_key(QWindow* window, Qt::Key key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &release);
}

void click_at(QWidget* widget) {
    QWindow* window = widget->window()->windowHandle();
    const QPointF at = widget->mapTo(widget->window(), widget->rect().center());
    const QPointF global = widget->mapToGlobal(widget->rect().center());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }
}

// A top-level window with a text box that has the focus.
struct typing_window {
    explicit typing_window(Qt::WindowFlags flags = Qt::Window) : window(nullptr, flags) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        window.show();
        window.activateWindow();
        edit->setFocus();
        QCoreApplication::processEvents();
    }
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
};

}  // namespace

void input_blocker_test::keys_reach_the_dialog_and_its_popups_only() {
    input_blocker blocker;
    typing_window main_window;
    // A popup without a parent, as the file name completer's list is.
    typing_window popup(Qt::Popup);
    popup.window.hide();
    input_blocker::command_scope scope(blocker);

    press_key(main_window.window.windowHandle(), Qt::Key_A, "a");
    QCOMPARE(main_window.edit->text(), QString());

    bool typed = false;
    when_modal_appears([&](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>();
        press_key(modal->windowHandle(), Qt::Key_B, "b");
        popup.window.show();
        popup.edit->setFocus();
        press_key(popup.window.windowHandle(), Qt::Key_C, "c");
        typed = edit->text() == "b" && popup.edit->text() == "c";
        popup.window.hide();
        press_key(main_window.window.windowHandle(), Qt::Key_D, "d");
        static_cast<QDialog*>(modal)->accept();
    });
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLineEdit(&dialog));
    dialog.exec();
    QVERIFY(typed);
    QCOMPARE(main_window.edit->text(), QString());

    // With no dialog up, a popup takes nothing either.
    popup.window.show();
    popup.edit->setFocus();
    press_key(popup.window.windowHandle(), Qt::Key_E, "e");
    QCOMPARE(popup.edit->text(), QStringLiteral("c"));
}

void input_blocker_test::escape_and_the_stop_button_ask_the_command_to_stop() {
    input_blocker blocker;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* stop = new QPushButton(QStringLiteral("Cancel"), &window);
    auto* other = new QPushButton(QStringLiteral("Run"), &window);
    layout->addWidget(stop);
    layout->addWidget(other);
    blocker.set_stop_button(stop);
    connect(stop, &QPushButton::clicked, &blocker, &input_blocker::request_stop);
    int other_clicks = 0;
    connect(other, &QPushButton::clicked, [&] { ++other_clicks; });
    window.show();
    QCoreApplication::processEvents();

    // Outside a command neither key nor button asks anything.
    press_key(window.windowHandle(), Qt::Key_Escape);
    QVERIFY(!blocker.take_stop_request());
    {
        input_blocker::command_scope scope(blocker);
        click_at(other);
        QCOMPARE(other_clicks, 0);
        QVERIFY(!blocker.take_stop_request());
        press_key(window.windowHandle(), Qt::Key_Escape);
        QVERIFY(blocker.take_stop_request());
        QVERIFY(!blocker.take_stop_request());  // taken once
        click_at(stop);
        QVERIFY(blocker.take_stop_request());
        press_key(window.windowHandle(), Qt::Key_Escape);
    }
    // A request the command did not take is gone with it.
    input_blocker::command_scope next(blocker);
    QVERIFY(!blocker.take_stop_request());
}

QTEST_MAIN(input_blocker_test)
#include "input_blocker_test.moc"
