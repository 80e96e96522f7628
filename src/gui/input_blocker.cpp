#include "input_blocker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace velmora {

namespace {

[[nodiscard]] bool is_user_input(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
    }
}

// The window an object lives in: the top-level widget of the nearest widget
// among the object and its parents (actions belong to their widget's window).
QWidget* window_of(QObject* object) {
    for (QObject* o = object; o != nullptr; o = o->parent())
        if (o->isWidgetType()) return static_cast<QWidget*>(o)->window();
    return nullptr;
}

// Popups of a dialog (a combo box's list, a context menu) are windows of
// their own whose parents lead back to the dialog.
[[nodiscard]] bool inside(const QWidget* window, const QWidget* dialog) {
    for (const QWidget* w = window; w != nullptr; w = w->parentWidget())
        if (w == dialog) return true;
    return false;
}

}  // namespace

input_blocker::input_blocker(QObject* parent) : QObject(parent) {
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->installEventFilter(this);
}

input_blocker::~input_blocker() {
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool input_blocker::eventFilter(QObject* target, QEvent* event) {
    if (!active()) return false;
    QWidget* window = window_of(target);
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && inside(window, modal)) return false;
    if (event->type() == QEvent::Close && event->spontaneous() && target->isWidgetType()) {
        event->ignore();
        return true;
    }
    return is_user_input(event->type());
}

input_blocker::command_scope::command_scope(input_blocker& blocker) : blocker_(blocker) {
    ++blocker_.depth_;
}

input_blocker::command_scope::~command_scope() {
    // Input that arrived while the command ran is delivered now, to the
    // blocker, before the window takes input again.
    if (blocker_.depth_ == 1) QCoreApplication::processEvents(QEventLoop::AllEvents);
    --blocker_.depth_;
}

}  // namespace velmora
