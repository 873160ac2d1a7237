#pragma once
// What the user does to a screen before typing into it: the window made the
// one that has the keyboard, an edit's text replaced key by key.
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace bvtest {

// Shows a window as the one that has the keyboard, so keys go where they go
// for the user. A window manager hands the keyboard over a moment later, and
// may first give it back to the window under one that closed just before:
// the user types once the window has kept it.
inline void Activate(QWidget* w)
{
    w->show();
    const bool managed = QGuiApplication::platformName() != QLatin1String("offscreen");
    for (int tries = 0; tries < 20; ++tries) {
        QApplication::setActiveWindow(w);
        w->activateWindow();
        QCoreApplication::processEvents();
        if (!managed)
            return;
        if (!QTest::qWaitForWindowActive(w))
            continue;
        QTest::qWait(20);  // what the manager does next
        if (QApplication::activeWindow() == w)
            return;
    }
    ADD_FAILURE() << "the window never kept the keyboard";
}

// Replaces an edit's text by typing, as the user does (Windows-1252).
inline void Retype(QWidget* edit, const std::string& text)
{
    auto* line = static_cast<QLineEdit*>(edit);
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, QString::fromLatin1(text.c_str()));
}

}  // namespace bvtest
