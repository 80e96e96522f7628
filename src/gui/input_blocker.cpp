#include "input_blocker.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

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

// The top-level widget an object belongs to. Qt hands a real click or key
// first to the native window object of a top-level widget, which has no
// parent widget: it is matched to its widget by its window handle. Other
// objects (actions, the widgets themselves) belong to the window of the
// nearest widget among them and their parents.
[[nodiscard]] QWidget* window_of(QObject* object) {
    if (object != nullptr && object->isWindowType()) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == object) return top;
        return nullptr;
    }
    for (QObject* o = object; o != nullptr; o = o->parent())
        if (o->isWidgetType()) return static_cast<QWidget*>(o)->window();
    return nullptr;
}

// True for a window a command's dialog is made of: the topmost modal dialog
// itself, the windows it owns, and any popup (a combo box's list, the file
// name completer, a context menu). The completer's popup has no parent
// leading back to its dialog, but no popup can open outside the dialog
// while the rest of the program is blocked.
[[nodiscard]] bool part_of_modal_dialog(const QWidget* window) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || window == nullptr) return false;
    if (window == QApplication::activePopupWidget() || window->windowType() == Qt::Popup)
        return true;
    for (const QWidget* w = window; w != nullptr; w = w->parentWidget())
        if (w == modal) return true;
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

bool input_blocker::meant_for_stop_button(QObject* target, QEvent* event) const {
    if (stop_button_.isNull() || !stop_button_->isVisible()) return false;
    if (target == stop_button_) return true;
    // A real click reaches the native window first, which hands it to the
    // widget under the pointer.
    const auto type = event->type();
    if (target->isWindowType() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick)) {
        QWidget* window = window_of(target);
        if (window != stop_button_->window()) return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        return window->childAt(at) == stop_button_;
    }
    return false;
}

bool input_blocker::eventFilter(QObject* target, QEvent* event) {
    if (!active()) return false;
    if (part_of_modal_dialog(window_of(target))) return false;
    if (event->type() == QEvent::Close && event->spontaneous() && target->isWidgetType()) {
        event->ignore();
        return true;
    }
    if (!is_user_input(event->type())) return false;
    if (meant_for_stop_button(target, event)) return false;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        QApplication::activeModalWidget() == nullptr)
        request_stop();
    return true;
}

input_blocker::command_scope::command_scope(input_blocker& blocker) : blocker_(blocker) {
    if (blocker_.depth_ == 0) blocker_.stop_requested_ = false;
    ++blocker_.depth_;
}

input_blocker::command_scope::~command_scope() {
    // Input that arrived while the command ran is delivered now, to the
    // blocker, before the window takes input again.
    if (blocker_.depth_ == 1) QCoreApplication::processEvents(QEventLoop::AllEvents);
    --blocker_.depth_;
    if (blocker_.depth_ == 0) blocker_.stop_requested_ = false;
}

}  // namespace velmora
