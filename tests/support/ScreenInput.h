#pragma once
// What the user does to a screen before typing into it: the window made the
// one that has the keyboard, an edit's text replaced key by key.
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

#include <string>

namespace bvtest {

// Shows a window as the one that has the keyboard, so keys go where they go
// for the user.
inline void Activate(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    QCoreApplication::processEvents();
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
