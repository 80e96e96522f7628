#pragma once
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

// Finding the main window's controls by the names the program gives them.
template <class T>
T* named(QObject& root, const char* name) {
    return root.findChild<T*>(QString::fromLatin1(name));
}

// The option button of a group: the buttons share the group's name and carry
// their index.
inline QRadioButton* option(QObject& root, const char* group, int index) {
    for (QRadioButton* b : root.findChildren<QRadioButton*>(QString::fromLatin1(group)))
        if (b->property("index").toInt() == index) return b;
    return nullptr;
}

// Runs check on the modal window that the next action puts up, then lets the
// action go on. check receives the modal widget (or nullptr when none came).
inline void when_modal_appears(std::function<void(QWidget*)> check, int tries = 100) {
    QTimer::singleShot(20, [check, tries]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr && tries > 0) {
            when_modal_appears(check, tries - 1);
            return;
        }
        check(modal);
    });
}
