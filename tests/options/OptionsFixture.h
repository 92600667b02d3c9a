#pragma once
// The real board and options dialog with a stand-in console, and a way to answer the
// modal choosers the dialog opens.
#include "TestConsole.h"

#include "settings/OptionSettings.h"
#include "options/frmOption.h"
#include "panel/Form1.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <functional>

struct OptionsFixture {
    OptionSettings settings;
    Form1 board;
    TestConsole console;
    frmOption dialog{settings, board};

    OptionsFixture()
    {
        dialog.setConsole(&console);
        dialog.buildPages();
    }
};

// Runs act on the next modal dialog once it is up; whatever act leaves open is
// rejected, so a failed step never leaves the test waiting. A dialog that does not
// come within five seconds is given up.
template <class Dialog>
void whenModal(std::function<void(Dialog*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, tries = 500]() mutable {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal) {
            if (--tries == 0) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (auto* dialog = qobject_cast<Dialog*>(modal))
            act(dialog);
        if (modal->isVisible())
            modal->reject();
    });
    timer->start();
}

// Types the path into the chooser's name box, as a user would.
inline void pickFile(QFileDialog* chooser, const QString& path)
{
    chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
}

template <class T>
T* control(QObject* parent, const QString& name)
{
    return parent->findChild<T*>(name);
}
