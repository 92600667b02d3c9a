#pragma once
// Drives a modal dialog from inside its own event loop: once a modal widget is active,
// act() runs with it. A dialog that act() leaves open is rejected, so that a failing
// step can never leave a test waiting for a dialog forever.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

inline void whenModal(std::function<void(QDialog*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

// A child that must exist; a missing one is remembered in failure for the test to report.
template <class T>
T* child(QObject* parent, const char* name, QString& failure)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found && failure.isEmpty())
        failure = QStringLiteral("no child '%1'").arg(QLatin1String(name));
    return found;
}
