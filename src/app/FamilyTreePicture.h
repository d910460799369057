#pragma once

#include "form/ScreenClass.h"

#include <QFrame>

#include <functional>

struct PatientRecord;

// The framed white area of the patient form that shows the current patient's family tree,
// drawn with the form picture's geometry for the screen class. It reads the record only while
// painting; RedrawFamilyTree on the view schedules a repaint.
class FamilyTreePicture : public QFrame {
    Q_OBJECT
public:
    // record returns the patient to draw; it is called on every paint.
    FamilyTreePicture(std::function<const PatientRecord&()> record, ScreenClass screenClass, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<const PatientRecord&()> m_record;
    ScreenClass m_screenClass;
};
