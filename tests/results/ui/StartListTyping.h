#pragma once
// A row typed into the start list as the secretary types it: the name into
// the empty second target, Enter, the first club of "N", Shift+Enter to
// store the row.
#include "GridDriver.h"

#include "results/screens/entries/EntryColumns.h"
#include "results/ui/forms/FormStart.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace bvtest {

inline void TypeNewShooterOnSecondTarget(results::CFormStart& form)
{
    QWidget* editor = OpenGridEditor(form.Grid(), 1, results::kColName);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "Nils Berg");
    QTest::keyClick(editor, Qt::Key_Return);
    if (QWidget* club = QApplication::focusWidget()) {
        QTest::keyClicks(club, "N");
        QTest::keyClick(club, Qt::Key_Return, Qt::ShiftModifier);
    }
    QApplication::processEvents();
}

}  // namespace bvtest
